#pragma once

#include "controls/main_layout.h"

#include <QRect>

// The control and menu tables (src/controls) as the toolkit's window reads
// them: the same rows, and their rectangles in the toolkit's pixels.
namespace ui {

using controls::ControlRow;
using controls::kClientHeight;
using controls::kClientWidth;
using controls::Kind;
using controls::kMainControls;
using controls::kMenus;
using controls::MenuRow;
using controls::toPixels;

constexpr QRect toPixels(const ControlRow &row) {
    return {toPixels(row.left), toPixels(row.top), toPixels(row.width), toPixels(row.height)};
}

} // namespace ui
