#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Page codes, the map display that follows them and the Goto pages.
// Nothing here touches a widget: the main window reads these tables.
namespace guide {

using PageCode = std::int16_t;

inline constexpr PageCode PageIntro = 0;
inline constexpr PageCode PageChap1 = 1;
inline constexpr PageCode PageChap2 = 2;
inline constexpr PageCode PageChap3 = 3;
inline constexpr PageCode PageChap4 = 4;
inline constexpr PageCode PageChap5 = 5;
inline constexpr PageCode PageChap3Boss = 6;
inline constexpr PageCode PageFinChap = 7;
inline constexpr PageCode PageCheat = 8; // shared by every cheat page

// The seven map pictures stacked in the map frame.
inline constexpr std::array<std::string_view, 7> kMapPictures{
    "PicChap1", "PicChap2", "PicChap3", "PicChap4", "PicChap5", "PicBoss1", "PicBlank"};

// What a page code shows: the one visible map picture and the Goto item that
// carries the check mark (empty when none does).
struct PageView {
    std::string_view picture;
    std::string_view checkedItem;
};

// The view of a page code, or nothing for a value that names no page.
std::optional<PageView> viewFor(PageCode code);

// One row per Goto item, in menu order.
struct PageRow {
    std::string_view item;
    PageCode code;
    std::string_view frameCaption;
    std::string_view text;
};

extern const std::array<PageRow, 8> kGotoPages;

} // namespace guide
