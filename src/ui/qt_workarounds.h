#pragma once

class QObject;
class QString;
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

// Qt 6.4's bridge to the Linux accessibility bus leaves out two events a
// screen reader acts on: the active descendant's change (it drops
// QAccessible::ActiveDescendantChanged) and a name change that carries the new
// name (it sends the object instead). These send them on the bridge's own
// connection, as the bridge would. Without a bridge they do nothing and
// return false.
//
// Tells the reader that child, a descendant of source, is now active.
bool tellActiveDescendant(QObject *source, QObject *child);
// Tells the reader that object is now named name, with the name itself.
bool tellNameChange(QObject *object, const QString &name);

} // namespace ui
