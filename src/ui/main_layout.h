#pragma once

#include "art/pictures.h"
#include "centre/centre.h"

#include <QRect>
#include <array>
#include <string_view>

// The main window's controls and menus as tables: one row per control, one
// row per menu item, in layout order.
namespace ui {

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

constexpr int toPixels(int twips) {
    return twips / centre::kTwipsPerPixel;
}
constexpr QRect toPixels(const ControlRow &row) {
    return {toPixels(row.left), toPixels(row.top), toPixels(row.width), toPixels(row.height)};
}

struct MenuRow {
    int level; // 1: the menu bar; deeper levels sit in the submenu above them
    std::string_view name;
    std::string_view caption;
    std::string_view shortcut;
};

extern const std::array<MenuRow, 20> kMenus;

} // namespace ui
