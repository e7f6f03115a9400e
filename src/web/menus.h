#pragma once

#include "dom.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace web {

struct MenuItemRow {
    int level; // 1: the menu bar; deeper levels sit in the submenu above them
    std::string_view name;
    std::string_view caption; // "&" before the access key
    std::string_view shortcut;
    bool radio; // a menuitemradio with a check mark
};

// The menu bar and the context menu, as the ARIA menubar pattern: a menubar
// of menuitems, each opening a menu; radio items carry aria-checked, disabled
// ones aria-disabled. The keyboard model is the Authoring Practices' one
// (arrows, Home, End, Enter, Space, Escape, Tab), with the captions' access
// keys as the letters that choose an item.
class Menus {
public:
    using Chosen = std::function<void(const std::string &name)>;

    // Builds the bar from ENTRIES (in menu order) into BAR, and a context menu
    // of the children of the item named CONTEXT into LAYER.
    Menus(val bar, val layer, const std::vector<MenuItemRow> &entries, std::string_view context,
          Chosen chosen);
    ~Menus();
    Menus(const Menus &) = delete;
    Menus &operator=(const Menus &) = delete;

    void setChecked(std::string_view name, bool checked);
    void setEnabled(std::string_view name, bool enabled);

    // The context menu with its top-left corner at X, Y (viewport pixels);
    // FOCUSFIRST puts the focus on its first item, as from the keyboard.
    void popUpContext(double x, double y, bool focusFirst);
    // The bar's first item focused (F10), or the menu with access key KEY
    // opened with its first item focused (Alt+letter). False if none has it.
    void focusBar();
    bool openByKey(char key);
    void closeAll();
    bool anyOpen() const;

private:
    struct Menu;
    struct Item {
        std::string name;
        Caption caption;
        bool radio = false;
        bool enabled = true;
        val element = val::undefined();
        Menu *in = nullptr;
        Menu *sub = nullptr;
    };
    struct Menu {
        val list = val::undefined();
        Item *owner = nullptr; // none for the bar and the context menu
        bool isBar = false;
        std::vector<Item *> items;
    };

    Item *makeItem(Menu *in, const MenuItemRow &entry, bool inBar);
    Menu *makeMenu(Item *owner, std::string_view label);
    void open(Menu *menu);
    void closeDeeperThan(Menu *menu);
    void focus(Item *item);
    void activate(Item *item);
    void keyDown(Item *item, val event);
    void moveInBar(Item *from, int step, bool openIt, bool focusFirst);
    Item *barItemOf(Item *item) const;
    void restoreFocus();
    void listenToList(Menu *menu);

    Menu *m_bar = nullptr;
    Menu *m_context = nullptr;
    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<std::unique_ptr<Menu>> m_menus;
    std::vector<Menu *> m_open; // open menus, outermost first
    val m_layer;
    val m_returnFocus = val::null();
    Chosen m_chosen;
    double m_pointerX = -1;
    double m_pointerY = -1;
};

} // namespace web
