#pragma once

class QStyle;

// Mends for faults of Qt 6.4 that make memory grow every time a menu opens.
// Each one names what it works around; they can go once Qt is fixed.
namespace ui {

// The style, wrapped so that a menu's submenu arrow is drawn with one shared
// palette per set of colours. Takes ownership of style.
QStyle *withMenuArrowMend(QStyle *style);

// Keeps the application connected to the focus window's focusObjectChanged
// once, and to no other window's. Installed once per application; later
// calls do nothing.
void mendFocusWindowConnections();

} // namespace ui
