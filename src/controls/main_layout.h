#pragma once

#include "art/picture.h"

#include <array>
#include <string_view>

// The main window's controls and menus as tables: one row per control, one
// row per menu item, in layout order. No toolkit type here: the toolkit's
// window (src/ui) and the Windows window (src/win32) both build themselves
// from these rows, so no caption, position or item is written twice.
namespace controls {

enum class Kind {
    Frame,   // a group box with its caption in the top edge
    Picture, // artwork at its natural size
    Legend,  // a one-line label sized to its caption, transparent
    Text,    // the fixed-size, word-wrapped, opaque page text
};

struct ControlRow {
    std::string_view name;
    Kind kind;
    std::string_view container;   // empty: the window's client area
    int left, top, width, height; // twips, from the container's top-left corner
    std::string_view caption;     // frames and labels
    std::string_view tooltip;
    std::string_view shows; // what a picture shows, for screen readers
    art::Picture picture;   // pictures only
    bool visibleAtStart;
    bool opensGotoMenu; // carries the right-button rule
};

extern const std::array<ControlRow, 19> kMainControls;

// Client area of the main window below the menu bar, in twips.
inline constexpr int kClientWidth = 6030;
inline constexpr int kClientHeight = 4275;

// Layout is measured in twips, 1/1440 inch: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPixel = kTwipsPerInch / 96;

// Twips to whole pixels at 96 dots per inch (the layout's own figures divide
// exactly).
constexpr int toPixels(int twips) {
    return twips / kTwipsPerPixel;
}

// Twips to whole pixels at another resolution, rounded down.
constexpr int toPixels(int twips, int dotsPerInch) {
    return twips * dotsPerInch / kTwipsPerInch;
}

struct MenuRow {
    int level; // 1: the menu bar; deeper levels sit in the submenu above them
    std::string_view name;
    std::string_view caption; // "&" marks the access key
    std::string_view shortcut;
    bool checkable;      // carries a check mark that follows the page
    bool checkedAtStart; // the check mark of the window as first shown
    bool enabledAtStart;
};

extern const std::array<MenuRow, 20> kMenus;

// Whether the row at `index` opens a submenu: the next row sits below it.
inline bool opensSubmenu(std::size_t index) {
    return index + 1 < kMenus.size() && kMenus[index + 1].level > kMenus[index].level;
}

// The splash window FrmIntro: its client area and its picture Image1, which is
// two pixels taller, so that the picture's bottom rows are never shown.
inline constexpr int kSplashWidth = 2820;
inline constexpr int kSplashHeight = 3555;
inline constexpr int kSplashIntervalMs = 2000; // Timewait

} // namespace controls
