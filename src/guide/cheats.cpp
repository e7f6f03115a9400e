/*
 * Builds the six cheat rows on first use and keeps them for the rest of the run. The three magic
 * pages share one template that differs only in the list name; the gate keeps no state beyond the
 * caller's flag.
 */
#include "cheats.h"

#include "texts.h"

namespace guide {

namespace {

// Every character's list gets 1 in the odd elements first, then the amounts.
struct Assignment {
    int value;
    int element;
};
constexpr std::array<Assignment, 8> kMagicAssignments{
    {{1, 17}, {1, 19}, {1, 21}, {1, 23}, {10, 18}, {20, 20}, {30, 22}, {40, 24}}};

} // namespace

std::string magicPage(std::string_view list) {
    std::string page;
    page += texts::kMagicHeaderBefore;
    page += list;
    page += texts::kMagicHeaderAfter;
    // With GAME2 the first line reads 1->GAME2(17) and the last 40->GAME2(24).
    for (const Assignment &a : kMagicAssignments) {
        page += "\r\n";
        page += std::to_string(a.value);
        page += "->";
        page += list;
        page += '(' + std::to_string(a.element) + ')';
    }
    page += "\r\n";
    page += texts::kMagicNote;
    return page;
}

const std::array<CheatRow, 6> &cheatPages() {
    static const std::array<CheatRow, 6> rows{{
        {"mnuLevel", std::string(texts::kLevels), true, false},
        {"mnuOrinMagic", magicPage("GAME"), false, false},
        {"mnuDaskmag", magicPage("GAME2"), false, false},
        {"mnuWistellaMagic", magicPage("GAME3"), true, false},
        {"mnuMoola", std::string(texts::kMoney), true, false},
        {"mnuMovies", std::string(texts::kMovies), true, true},
    }};
    return rows;
}

bool passCheatGate(bool &warned, const std::function<bool()> &askYes) {
    if (warned)
        return true;
    // After a No this click returns false, but the next one returns true without asking.
    warned = true;
    return askYes();
}

} // namespace guide
