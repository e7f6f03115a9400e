#!/usr/bin/env python3
"""The web edition's accessibility tree as Chromium gives it to a screen
reader (DevTools' Accessibility.getFullAXTree): the menubar and its items with
their states, the page's region and its heading, the map's name, and the
polite live region's words after a page change.

    web_accessibility.py SITE [TREE_FILE]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
import web_site  # noqa: E402

failures = []

# The page text's tooltip, and the first words of chapter 2's text.
TOOLTIP = "A Discription of a currently selected map"
CAVE_TEXT = "Get to level 3 or higher"


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL", what, flush=True)


class Tree:
    def __init__(self, session):
        every = session.cdp("Accessibility.getFullAXTree")["nodes"]
        self.every = {n["nodeId"]: n for n in every}
        self.nodes = [n for n in every if not n.get("ignored")]
        self.by_id = {n["nodeId"]: n for n in self.nodes}

    @staticmethod
    def role(node):
        return node.get("role", {}).get("value", "")

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    @staticmethod
    def prop(node, key):
        for p in node.get("properties", []):
            if p["name"] == key:
                return p["value"].get("value")
        return None

    def find(self, role, name=None):
        return [n for n in self.nodes if self.role(n) == role
                and (name is None or self.name(n) == name)]

    def below(self, node):
        """The nodes under NODE that a reader meets, through ignored ones."""
        found = []
        for child in node.get("childIds", []):
            if child in self.every:
                if child in self.by_id:
                    found.append(self.by_id[child])
                found += self.below(self.every[child])
        return found

    def dump(self):
        """The tree as indented lines: role, name, states."""
        lines = []

        def walk(node, depth):
            states = [f"{p['name']}={p['value'].get('value')}" for p in node.get("properties", [])
                      if p["name"] in ("checked", "disabled", "expanded", "hasPopup", "level",
                                       "live", "atomic", "modal", "focusable")]
            role, name = self.role(node), self.name(node)
            if role == "InlineTextBox":
                return
            if not node.get("ignored") and (role not in ("none", "generic") or name or states):
                lines.append("  " * depth + f"{role} {name!r} {' '.join(states)}".rstrip())
                depth += 1
            for child in node.get("childIds", []):
                if child in self.every:
                    walk(self.every[child], depth)

        roots = [n for n in self.nodes if self.role(n) == "RootWebArea"]
        for root in roots:
            walk(root, 0)
        return "\n".join(lines)


def main(site, tree_file):
    server = web_site.Server(site)
    b = browsers.start("chromium")
    try:
        b.get(server.url)
        b.wait("document.getElementById('FrmMain')", 15, "the main window")
        b.cdp("Accessibility.enable")
        # Chapter 2 from the keyboard, then the Goto menu opened again.
        b.keys("F10", "ArrowRight", "ArrowDown", "ArrowRight", "ArrowDown", "ArrowDown", "Enter")
        tree = Tree(b)
        if tree_file:
            with open(tree_file, "w") as out:
                out.write(tree.dump() + "\n")
        bars = tree.find("menubar", "Quorvane Strategy Guide")
        check(len(bars) == 1, f"menubars: {[tree.name(n) for n in tree.find('menubar')]}")
        top = [tree.name(n) for n in tree.find("menuitem") if n.get("parentId") and
               tree.by_id.get(n["parentId"]) in bars]
        items = [tree.name(n) for n in tree.find("menuitem")]
        check(items[:3] == ["File", "Edit", "Cheats"], f"menu bar items {items}")
        for node in tree.find("menuitem")[:3]:
            check(tree.prop(node, "hasPopup") == "menu" and tree.prop(node, "expanded") is False,
                  f"{tree.name(node)}: haspopup {tree.prop(node, 'hasPopup')},"
                  f" expanded {tree.prop(node, 'expanded')}")
        check(top == [] or top == ["File", "Edit", "Cheats"], f"bar children {top}")
        headings = tree.find("heading", "The Cave")
        check(len(headings) == 1 and tree.prop(headings[0], "level") == 2,
              f"headings: {[(tree.name(n), tree.prop(n, 'level')) for n in tree.find('heading')]}")
        check(len(tree.find("region", "The Cave")) == 1,
              f"regions: {[tree.name(n) for n in tree.find('region')]}")
        images = [tree.name(n) for n in tree.find("image")]
        check("The Cave: map of chapter 2" in images and "Map not selected" not in images,
              f"images: {images}")
        live = [n for n in tree.nodes if tree.prop(n, "live") == "polite"
                and tree.prop(n, "atomic") is True]
        spoken = [" ".join(tree.name(c) for c in tree.nodes if c.get("parentId") == n["nodeId"])
                  for n in live]
        check(any(s.startswith("The Cave") and "level 3" in s for s in spoken),
              f"live region says {spoken}")
        # The page text on show is what a reader reads: named by its words,
        # its tooltip its description, its words in the tree beneath it.
        shown = [n for n in tree.nodes if n.get("description", {}).get("value", "")
                 .startswith(TOOLTIP)]
        check(len(shown) == 1 and tree.name(shown[0]).startswith(CAVE_TEXT),
              f"page text: {[(tree.name(n)[:30], tree.role(n)) for n in shown]}")
        words = [tree.name(c) for n in shown for c in tree.below(n)
                 if tree.role(c) == "StaticText"]
        check(any(w.startswith(CAVE_TEXT) for w in words), f"page text's words: {words}")
        check(len(tree.find("group", "Legend")) == 1 and len(tree.find("group", "Discription")) == 1,
              f"groups: {[tree.name(n) for n in tree.find('group')]}")

        # The Goto menu: eight radio items, chapter 2 checked alone.
        b.keys("F10", "ArrowRight", "ArrowDown", "ArrowRight")
        tree = Tree(b)
        menus = [tree.name(n) for n in tree.find("menu")]
        check("Edit" in menus and "Goto to" in menus, f"open menus: {menus}")
        radios = [(tree.name(n), tree.prop(n, "checked")) for n in tree.find("menuitemradio")]
        check(len(radios) == 8 and [c for _, c in radios].count("true") == 1
              and ("Chapter 2: The Cave", "true") in radios, f"radio items: {radios}")
        goto = [n for n in tree.find("menuitem", "Goto to")]
        check(goto and tree.prop(goto[0], "expanded") is True, "Goto to is not expanded")
        b.keys("Escape", "Escape", "Escape")

        # The movies item disabled after its cheat.
        b.keys("F10", "ArrowLeft", "ArrowUp", "Enter")  # Cheats, its last item
        b.wait("document.getElementById('CheatWarning').open", 5, "the warning")
        tree = Tree(b)
        dialogs = tree.find("alertdialog", "Cheater!")
        check(len(dialogs) == 1 and tree.prop(dialogs[0], "modal") is True,
              f"dialogs: {[(tree.role(n), tree.name(n)) for n in tree.nodes if 'dialog' in tree.role(n)]}")
        b.keys("Enter")
        b.keys("F10", "ArrowLeft", "ArrowDown")
        tree = Tree(b)
        movies = tree.find("menuitem", "Unlock movies")
        check(movies and tree.prop(movies[0], "disabled") is True, "Unlock movies is not disabled")
        errors = b.console_errors()
        check(not errors, f"console errors: {errors}")
    finally:
        b.quit()
        server.stop()
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    if not os.path.exists(os.path.join(sys.argv[1], "index.html")):
        print("skip: the web edition is not built (web_build)")
        sys.exit(77)
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None))
