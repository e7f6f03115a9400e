/*
 * Two constant tables meet through the page code: a Goto row supplies the code, and viewFor turns
 * it into a picture and a checked item. Each Goto row's item equals the checkedItem stored at its
 * code, so a change to one table must be matched in the other.
 */
#include "pages.h"

#include "texts.h"

namespace guide {

namespace {

// Indexed by page code.
constexpr std::array<PageView, 9> kViews{{
    {"PicBlank", "mnuIntro"},
    {"PicChap1", "mnuChap1"},
    {"PicChap2", "mnuChap2"},
    {"PicChap3", "mnuChap3"},
    {"PicChap4", "mnuChap4"},
    {"PicChap5", "mnuChap5"},
    {"PicBoss1", "mnuChap3Boss"},
    {"PicBlank", "mnuFinChap"},
    {"PicBlank", ""},
}};

} // namespace

std::optional<PageView> viewFor(PageCode code) {
    // PageCode is signed, so -1 needs its own test; 8 is the last valid code.
    if (code < 0 || code >= static_cast<PageCode>(kViews.size()))
        return std::nullopt;
    return kViews[static_cast<std::size_t>(code)];
}

// The boss row stands fifth in the menu but has code 6, after chapter 5.
const std::array<PageRow, 8> kGotoPages{{
    {"mnuIntro", PageIntro, "Map", texts::kIntro},
    {"mnuChap1", PageChap1, "Forest Frontier", texts::kChap1},
    {"mnuChap2", PageChap2, "The Cave", texts::kChap2},
    {"mnuChap3", PageChap3, "Forever Plain", texts::kChap3},
    {"mnuChap3Boss", PageChap3Boss, "Chapter 3 Boss", texts::kChap3Boss},
    {"mnuChap4", PageChap4, "Into Kethmoor", texts::kChap4},
    {"mnuChap5", PageChap5, "Return to Plain", texts::kChap5},
    {"mnuFinChap", PageFinChap, "Morvax's Ambition", texts::kFinChap},
}};

} // namespace guide
