# A Debian package of the guide: `cpack -G DEB` in the build tree. It holds what
# `cmake --install` puts in place, under /usr, with the executables and
# libraries stripped, and depends on the packages of the libraries the
# executable links, as dpkg-shlibdeps finds them, on the interface font and on
# the toolkit's platform plugins.
set(CPACK_PACKAGE_NAME "quorvane-guide")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Quorvane Strategy Guide developers")
set(CPACK_PACKAGE_CONTACT "${QUORVANE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "strategy guide for the role-playing game Quorvane")
# The long description, below the summary line: one line per line, as the
# package shows it (CPack indents them).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small desktop reader of the walkthrough of the role-playing game Quorvane:
pick a page from the Goto menu, and the guide shows that chapter's map, with
its entrance, exit, shops and treasures, beside a page of advice. A Cheats
menu explains how to edit the game's lists by hand.
.
Everything it shows is built into the program; it reads and writes no files.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The main window's layout is measured in DejaVu Sans; the toolkit reaches the
# display through its X11 platform plugin, or its Wayland one where there is
# no X server, which it loads at run time, so dpkg-shlibdeps does not see them
# (the toolkit's package only recommends the first).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-qpa-plugins, qt6-wayland")

include(CPack)
