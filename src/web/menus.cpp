/*
 * Turns a flat table of rows into a menu bar with nested submenus plus a context menu, and runs
 * them by mouse and keyboard. Handlers on the items and lists lead to open, closeDeeperThan and
 * focus, which share m_open, the chain of shown menus from outermost to innermost. The element
 * that had the focus before the menus took it is kept in m_returnFocus until restoreFocus gives it
 * back. A choice ends in activate, which closes the chain, restores the focus and only then calls
 * m_chosen with the item's name.
 */
#include "menus.h"

#include <algorithm>
#include <cctype>

namespace web {

namespace {

// The DOM's contains also counts a node as inside itself. A null or undefined INNER, as
// document.activeElement can be, gives false.
bool contains(const val &outer, const val &inner) {
    return !inner.isNull() && !inner.isUndefined() && outer.call<bool>("contains", inner);
}

} // namespace

// ENTRIES must hold at least one level 1 row, and a row may go at most one level deeper than the
// row before it, since its owner is the last item made one level up. Levels 1, 2, 2, 3 put the
// last row in a submenu of the second level 2 item. Levels run up to 7, the last index of the
// table below.
Menus::Menus(val bar, val layer, const std::vector<MenuItemRow> &entries, std::string_view context,
             Chosen chosen)
    : m_layer(std::move(layer)), m_chosen(std::move(chosen)) {
    m_menus.push_back(std::make_unique<Menu>());
    m_bar = m_menus.back().get();
    m_bar->list = bar;
    m_bar->isBar = true;
    setAttr(m_bar->list, "role", "menubar");

    // The last item made at each level: the owner of the next deeper one.
    std::vector<Item *> last(8, nullptr);
    for (const MenuItemRow &entry : entries) {
        Menu *in = m_bar;
        if (entry.level > 1) {
            Item *owner = last.at(static_cast<std::size_t>(entry.level - 1));
            // The submenu is made when its first child turns up, so an item with no deeper rows
            // after it keeps a null sub and acts as a plain choice.
            if (!owner->sub)
                owner->sub = makeMenu(owner, owner->caption.text);
            in = owner->sub;
        }
        last.at(static_cast<std::size_t>(entry.level)) = makeItem(in, entry, entry.level == 1);
    }
    // The first item of the bar is the one Tab reaches.
    setAttr(m_bar->items.front()->element, "tabindex", "0");

    // The context menu: the same items as the submenu named CONTEXT.
    m_menus.push_back(std::make_unique<Menu>());
    // Set before the context items are made, because makeItem compares its menu with m_context to
    // give them ids of their own.
    m_context = m_menus.back().get();
    m_context->list = element("ul", "menu context");
    setAttr(m_context->list, "role", "menu");
    m_context->list.set("hidden", true);
    listenToList(m_context);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        if (entries[n].name != context)
            continue;
        setAttr(m_context->list, "aria-label", parseCaption(entries[n].caption).text);
        // Walks the rows below the named one and stops at the first that is not deeper. Only
        // direct children are copied: with the named row at level 1 followed by 2, 3, 2, 1, the
        // two level 2 rows are made, the 3 is passed over and the 1 ends the walk.
        for (std::size_t k = n + 1; k < entries.size() && entries[k].level > entries[n].level; ++k)
            if (entries[k].level == entries[n].level + 1)
                makeItem(m_context, entries[k], false);
    }
    append(m_layer, m_context->list);

    // Where the pointer was at its last move, anywhere on the page (after the
    // items' own handlers have seen the move).
    listen(document(), "mousemove", [this](val event) {
        m_pointerX = event["screenX"].as<double>();
        m_pointerY = event["screenY"].as<double>();
    });
    // A press anywhere outside the open menus closes them, as a click beside
    // a desktop menu does.
    listen(document(), "pointerdown", [this](val event) {
        if (m_open.empty())
            return;
        val target = event["target"];
        // Submenus of the bar lie inside its list, so this covers them too. A press on a bar item
        // must not close its menu here: the click that follows would find nothing open and open it
        // again instead of closing it.
        if (contains(m_bar->list, target))
            return;
        for (Menu *menu : m_open)
            if (contains(menu->list, target))
                return;
        closeAll();
    });
}

Menus::~Menus() = default;

// The owner must already sit in its holder, whose parentNode is read here. The caller stores the
// result in the owner's sub.
Menus::Menu *Menus::makeMenu(Item *owner, std::string_view label) {
    m_menus.push_back(std::make_unique<Menu>());
    Menu *menu = m_menus.back().get();
    menu->owner = owner;
    menu->list = element("ul", "menu");
    setAttr(menu->list, "role", "menu");
    setAttr(menu->list, "aria-label", label);
    menu->list.set("hidden", true);
    listenToList(menu);
    setAttr(owner->element, "aria-haspopup", "menu");
    setAttr(owner->element, "aria-expanded", "false");
    val arrow = element("span", "arrow");
    setAttr(arrow, "aria-hidden", "true");
    if (!owner->in->isBar)
        append(owner->element, arrow);
    // The list goes beside the owner's element, not into it, so clicks and moves within the
    // submenu do not bubble to the owner's own handlers, while the bar's list still contains it.
    val holder = owner->element["parentNode"];
    append(holder, menu->list);
    return menu;
}

Menus::Item *Menus::makeItem(Menu *in, const MenuItemRow &entry, bool inBar) {
    // Each item has its own allocation, so the raw pointers held by menus and captured by the
    // handlers below stay valid as m_items grows.
    m_items.push_back(std::make_unique<Item>());
    Item *item = m_items.back().get();
    item->name = std::string(entry.name);
    item->caption = parseCaption(entry.caption);
    item->radio = entry.radio;
    item->in = in;

    val holder = element("li");
    setAttr(holder, "role", "none");
    item->element = element("span", inBar ? "baritem" : "item");
    setAttr(item->element, "role", entry.radio ? "menuitemradio" : "menuitem");
    setAttr(item->element, "tabindex", "-1");
    // A row copied to the context menu is made twice, and the suffix keeps the two ids apart.
    item->element.set("id", "item-" + item->name + (in == m_context ? "-context" : ""));
    if (entry.radio)
        setAttr(item->element, "aria-checked", "false");
    if (!inBar) {
        val mark = element("span", "mark");
        setAttr(mark, "aria-hidden", "true");
        append(item->element, mark);
    }
    val label = element("span", "label");
    appendCaption(label, item->caption);
    append(item->element, label);
    if (!entry.shortcut.empty()) {
        val shortcut = element("span", "shortcut");
        setAttr(shortcut, "aria-hidden", "true");
        setText(shortcut, entry.shortcut);
        append(item->element, shortcut);
        std::string keys(entry.shortcut);
        // aria-keyshortcuts names the modifier in full, so "Ctrl+G" becomes "Control+G". The
        // shortcut is only shown and announced here; no key is bound to it.
        if (keys.rfind("Ctrl+", 0) == 0)
            keys = "Control+" + keys.substr(5);
        setAttr(item->element, "aria-keyshortcuts", keys);
    }
    append(holder, item->element);
    append(in->list, holder);
    in->items.push_back(item);

    listen(item->element, "keydown", [this, item](val event) { keyDown(item, event); });
    listen(item->element, "click", [this, item](val event) {
        event.call<void>("preventDefault");
        if (item->in->isBar) {
            // Read before closeAll empties m_open. A click on the item whose menu is open thus
            // closes it, and a click on another one switches to that menu.
            const bool wasOpen = item->sub && !m_open.empty() && m_open.front() == item->sub;
            closeAll();
            if (!wasOpen && item->sub) {
                open(item->sub);
                focus(item);
            }
            return;
        }
        activate(item);
    });
    listen(item->element, "mousemove", [this, item](val event) {
        // Only a pointer that moves takes the focus along: a menu that opens
        // under a resting pointer leaves the keyboard's item as it is.
        const double x = event["screenX"].as<double>();
        const double y = event["screenY"].as<double>();
        if (x == m_pointerX && y == m_pointerY)
            return;
        if (document()["activeElement"] == item->element)
            return;
        // With nothing open, moving over the bar does nothing. An open context menu is also left
        // alone, though its null owner differs from any bar item.
        if (item->in->isBar) {
            // With a menu of the bar open, the pointer moves the opening along.
            if (!m_open.empty() && m_open.front()->owner != item && item->sub &&
                m_open.front() != m_context) {
                closeAll();
                open(item->sub);
                focus(item);
            }
            return;
        }
        // Closes a submenu opened from a sibling before this item takes over.
        closeDeeperThan(item->in);
        focus(item);
        if (item->sub && item->enabled)
            open(item->sub);
    });
    return item;
}

void Menus::listenToList(Menu *menu) {
    // A menu opened by the mouse holds the focus itself, with no item chosen
    // yet: Down and Up reach its first and last item, Escape closes it.
    setAttr(menu->list, "tabindex", "-1");
    listen(menu->list, "keydown", [this, menu](val event) {
        // Keys an item leaves unhandled bubble up to its list. Without this test Ctrl+ArrowDown on
        // an item, which keyDown ignores, would jump to the first item.
        if (!(event["target"] == menu->list))
            return;
        const std::string key = event["key"].as<std::string>();
        if (key == "ArrowDown" || key == "Home")
            focus(menu->items.front());
        else if (key == "ArrowUp" || key == "End")
            focus(menu->items.back());
        else if (key == "Escape" || key == "Tab") {
            closeAll();
            restoreFocus();
        } else
            return;
        event.call<void>("preventDefault");
        event.call<void>("stopPropagation");
    });
}

// Goes through every item, since a row copied to the context menu has a second item of the same
// name. Other radio items are not cleared; the caller has to uncheck them.
void Menus::setChecked(std::string_view name, bool checked) {
    for (auto &item : m_items)
        if (item->name == name && item->radio)
            setAttr(item->element, "aria-checked", checked ? "true" : "false");
}

// A disabled item can still take the focus; the flag makes activate ignore it.
void Menus::setEnabled(std::string_view name, bool enabled) {
    for (auto &item : m_items) {
        if (item->name != name)
            continue;
        item->enabled = enabled;
        if (enabled)
            item->element.call<void>("removeAttribute", std::string("aria-disabled"));
        else
            setAttr(item->element, "aria-disabled", "true");
    }
}

bool Menus::anyOpen() const {
    return !m_open.empty();
}

void Menus::open(Menu *menu) {
    if (std::find(m_open.begin(), m_open.end(), menu) != m_open.end())
        return;
    // Only the first menu of a chain records the focus, and only when it lies outside the menus.
    // Moving between menus therefore keeps the original element.
    if (m_open.empty()) {
        val active = document()["activeElement"];
        if (!contains(m_bar->list, active) && !contains(m_layer, active))
            m_returnFocus = active;
    }
    // Leaves one open path: siblings of MENU and their submenus close first. For a menu hanging
    // from the bar this closes everything.
    if (menu->owner)
        closeDeeperThan(menu->owner->in);
    menu->list.set("hidden", false);
    if (menu->owner)
        setAttr(menu->owner->element, "aria-expanded", "true");
    m_open.push_back(menu);
}

// With A, B and C open in that order, closing deeper than A hides B and C. A menu that is not open
// itself closes them all.
void Menus::closeDeeperThan(Menu *menu) {
    // Everything opened after MENU; the bar keeps every menu open only
    // through its own item.
    auto at = std::find(m_open.begin(), m_open.end(), menu);
    auto from = at == m_open.end() ? m_open.begin() : at + 1;
    if (menu->isBar)
        from = m_open.begin();
    for (auto it = from; it != m_open.end(); ++it) {
        (*it)->list.set("hidden", true);
        if ((*it)->owner)
            setAttr((*it)->owner->element, "aria-expanded", "false");
    }
    m_open.erase(from, m_open.end());
}

// Neither moves the focus nor clears m_returnFocus; callers leaving the menus by key follow it
// with restoreFocus.
void Menus::closeAll() {
    closeDeeperThan(m_bar);
}

// Keeps exactly one bar item in the Tab order, the one focused last. Items in menus stay at -1 and
// are reached by arrows or letters.
void Menus::focus(Item *item) {
    if (item->in->isBar) {
        for (Item *other : m_bar->items)
            setAttr(other->element, "tabindex", other == item ? "0" : "-1");
    }
    item->element.call<void>("focus");
}

// The remembered element may have left the page meanwhile; then, or when there is none, the active
// element just loses the focus. Clearing the memory keeps a later call from using an old element.
void Menus::restoreFocus() {
    if (!m_returnFocus.isNull() && !m_returnFocus.isUndefined() &&
        m_returnFocus["isConnected"].as<bool>()) {
        m_returnFocus.call<void>("focus");
    } else {
        document()["activeElement"].call<void>("blur");
    }
    m_returnFocus = val::null();
}

void Menus::activate(Item *item) {
    if (!item->enabled)
        return;
    if (item->sub) {
        open(item->sub);
        focus(item->sub->items.front());
        return;
    }
    // The menus close and the focus returns before the callback runs, so a focus change made by
    // the callback is not undone here.
    closeAll();
    restoreFocus();
    m_chosen(item->name);
}

// Climbs from owner to owner. Items of the context menu give null, as that menu has no owner.
Menus::Item *Menus::barItemOf(Item *item) const {
    while (item && !item->in->isBar)
        item = item->in->owner;
    return item;
}

void Menus::moveInBar(Item *from, int step, bool openIt, bool focusFirst) {
    auto &bar = m_bar->items;
    const auto at = std::find(bar.begin(), bar.end(), from) - bar.begin();
    const auto count = static_cast<long>(bar.size());
    // Adding count before the second remainder wraps a negative index: from item 0 of 5, step -1
    // gives -1, then 4.
    Item *next = bar[static_cast<std::size_t>(((at + step) % count + count) % count)];
    closeAll();
    // Focused before the next menu opens, so that open finds the focus in the bar and leaves
    // m_returnFocus as it was.
    focus(next);
    if (openIt && next->sub) {
        open(next->sub);
        if (focusFirst)
            focus(next->sub->items.front());
    }
}

void Menus::focusBar() {
    closeAll();
    // No menu opens here, so the element to return to is recorded by hand, before the focus moves.
    val active = document()["activeElement"];
    if (!contains(m_bar->list, active) && !contains(m_layer, active))
        m_returnFocus = active;
    focus(m_bar->items.front());
}

// KEY is compared as given; keyDown passes it in lower case. Bar items without a submenu are
// skipped, and the first match wins.
bool Menus::openByKey(char key) {
    for (Item *item : m_bar->items) {
        if (item->caption.key != key || !item->sub)
            continue;
        closeAll();
        open(item->sub);
        focus(item->sub->items.front());
        return true;
    }
    return false;
}

void Menus::popUpContext(double x, double y, bool focusFirst) {
    // The context menu has no owner, so open would not close a bar menu for it.
    closeAll();
    setStyle(m_context->list, "left", std::to_string(x) + "px");
    setStyle(m_context->list, "top", std::to_string(y) + "px");
    open(m_context);
    if (focusFirst)
        focus(m_context->items.front());
    else
        m_context->list.call<void>("focus");
}

void Menus::keyDown(Item *item, val event) {
    const std::string key = event["key"].as<std::string>();
    // Combinations with Alt, Ctrl or Meta pass on untouched to the handlers further up and the
    // browser.
    if (event["altKey"].as<bool>() || event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>())
        return;
    Menu *menu = item->in;
    auto &items = menu->items;
    const auto at = std::find(items.begin(), items.end(), item) - items.begin();
    const auto count = static_cast<long>(items.size());
    auto neighbour = [&](long step) {
        return items[static_cast<std::size_t>(((at + step) % count + count) % count)];
    };
    bool handled = true;

    if (menu->isBar) {
        const bool wasOpen = !m_open.empty();
        if (key == "ArrowRight")
            moveInBar(item, 1, wasOpen, false);
        else if (key == "ArrowLeft")
            moveInBar(item, -1, wasOpen, false);
        else if (key == "ArrowDown" || key == "Enter" || key == " ") {
            if (item->sub) {
                open(item->sub);
                focus(item->sub->items.front());
            }
        } else if (key == "ArrowUp") {
            if (item->sub) {
                open(item->sub);
                focus(item->sub->items.back());
            }
        } else if (key == "Home")
            focus(items.front());
        else if (key == "End")
            focus(items.back());
        else if (key == "Escape") {
            closeAll();
            restoreFocus();
        } else if (key == "Tab") {
            // Left unhandled so that the browser moves the focus on from the bar. In a menu Tab is
            // handled instead and returns the focus to where it was.
            closeAll();
            handled = false;
        } else if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
            handled =
                openByKey(static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
        } else
            handled = false;
    } else {
        Item *top = barItemOf(item);
        if (key == "ArrowDown")
            focus(neighbour(1));
        else if (key == "ArrowUp")
            focus(neighbour(-1));
        else if (key == "Home")
            focus(items.front());
        else if (key == "End")
            focus(items.back());
        else if (key == "Enter" || key == " ")
            activate(item);
        else if (key == "Escape") {
            // Escape goes back one level, to the item that opened this menu. From a first-level
            // menu that is the bar item, where a second Escape leaves the menus.
            if (menu->owner) {
                closeDeeperThan(menu->owner->in);
                focus(menu->owner);
            } else {
                closeAll();
                restoreFocus();
            }
        } else if (key == "ArrowRight") {
            // An item with no submenu, or a disabled one, moves on to the next menu of the bar
            // instead. In the context menu top is null and nothing moves.
            if (item->sub && item->enabled) {
                open(item->sub);
                focus(item->sub->items.front());
            } else if (top) {
                moveInBar(top, 1, true, true);
            }
        } else if (key == "ArrowLeft") {
            if (menu->owner && !menu->owner->in->isBar) {
                closeDeeperThan(menu->owner->in);
                focus(menu->owner);
            } else if (top) {
                moveInBar(top, -1, true, true);
            }
        } else if (key == "Tab") {
            closeAll();
            restoreFocus();
        } else if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
            // The access key: the one item that has it is chosen; where several
            // share it, each press moves to the next of them.
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
            std::vector<Item *> matching;
            for (Item *other : items)
                if (other->caption.key == letter)
                    matching.push_back(other);
            if (matching.size() == 1)
                activate(matching.front());
            else if (!matching.empty()) {
                Item *next = matching.front();
                // Searches onward from the focused item and wraps. With keys a, b, a, c and the
                // first item focused, "a" goes to the third; pressed again, it returns to the
                // first.
                for (long step = 1; step <= count; ++step)
                    if (neighbour(step)->caption.key == letter) {
                        next = neighbour(step);
                        break;
                    }
                focus(next);
            } else
                handled = false;
        } else
            handled = false;
    }
    if (handled) {
        // A handled key neither scrolls the page nor reaches the list's handler or those above it.
        event.call<void>("preventDefault");
        event.call<void>("stopPropagation");
    }
}

} // namespace web
