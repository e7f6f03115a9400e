#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

// The Cheats menu's pages and the one-time warning.
namespace guide {

struct CheatRow {
    std::string_view item;
    std::string text;
    bool showsCheatPage; // sets the cheat page code and refreshes the map view
    bool disablesItself;
};

// One row per cheat item, in menu order.
const std::array<CheatRow, 6> &cheatPages();

// A magic page for one list: the header, eight assignment lines and the note,
// joined by CR LF.
std::string magicPage(std::string_view list);

inline constexpr std::string_view kWarningPrompt =
    "Are you sure you want to cheat? Fine! spoil the fun!";
inline constexpr std::string_view kWarningTitle = "Cheater!";

// The warning gate of a cheat click. The first time it is passed in a run it
// marks the user as warned before asking, so a No still counts as the one
// warning; it returns whether the click goes ahead.
bool passCheatGate(bool &warned, const std::function<bool()> &askYes);

} // namespace guide
