# A Debian package of the guide: `cpack -G DEB` in the build tree. It holds what
# `cmake --install` puts in place but the release notes, with the Debian-only
# files (data/CMakeLists.txt), under /usr, with the executables and libraries
# stripped, and depends on the packages of the libraries the executable links,
# as dpkg-shlibdeps finds them, and on the interface font; it recommends the
# toolkit's Wayland platform plugin. Two builds of one source give the same bytes
# (cmake/Reproducible.cmake).
#
# The source release: `cpack --config CPackSourceConfig.cmake` makes
# quorvane-guide-VERSION.tar.xz of the source tree alone, rooted at
# quorvane-guide-VERSION/, with the version and SOURCE_DATE_EPOCH this build
# has recorded in source-release.cmake (cmake/Reproducible.cmake).
#
# Both are made in this build tree, wherever cpack runs, unless -B names
# another folder: CPack stages them there too (_CPack_Packages), so that a
# release made from the source top holds neither its staging folder nor an
# earlier release.
set(CPACK_PACKAGE_NAME "quorvane-guide")
set(CPACK_PACKAGE_VERSION "${QUORVANE_VERSION}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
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
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The main window's layout is measured in DejaVu Sans. The toolkit loads its
# platform plugin at run time, so dpkg-shlibdeps does not see it: the X11 one
# is in libqt6gui6, which the private library links; the Wayland one, for a
# session with no X server, is recommended, as Debian's Qt applications do.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# What cpack -G DEB runs besides CMake (cmake/Needs.cmake hands them to the
# lists test): it looks at each file with file and readelf, strips with
# objcopy, asks dpkg the architecture and dpkg-shlibdeps the Depends;
# cmake/DebArHeaders.cmake writes with dd.
set(QUORVANE_PACKAGE_PROGRAMS file readelf objcopy dpkg dpkg-shlibdeps dd)

# Generator-specific settings, and the file times, are given when cpack runs.
# The Installed-Size is set again after packaging, with tar and gzip
# (cmake/DebInstalledSize.cmake).
find_program(QUORVANE_TAR tar REQUIRED)
mark_as_advanced(QUORVANE_TAR)
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

set(CPACK_SOURCE_GENERATOR "TXZ")
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${QUORVANE_VERSION}")
# Everything under the source folder but version control, build trees (this
# one wherever it is, and build*/ and out/ as .gitignore has them),
# flatpak-builder's state, what cpack leaves where it is told to make the
# packages elsewhere (its staging folders and the packages themselves), a
# recorded version other than this build's (cmake/SourceRelease.cmake writes
# that), editor files and Python's caches. The patterns are regular
# expressions matched against absolute paths; CPack writes them into its
# configuration file as they are, so they hold no backslash: a literal
# character is a class of one.
string(REGEX REPLACE "([.+*?()$|])" "[\\1]" _source_re "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([.+*?()$|])" "[\\1]" _binary_re "${PROJECT_BINARY_DIR}")
string(REGEX REPLACE "([.+*?()$|])" "[\\1]" _record_re "${QUORVANE_SOURCE_RELEASE_FILE}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${_binary_re}(/|$)"
    "^${_source_re}/[.](git|flatpak-builder)(/|$)"
    "^${_source_re}/(build[^/]*|out)(/|$)"
    "/_CPack_Packages(/|$)"
    "/${CPACK_PACKAGE_NAME}-[^/]*[.]tar[.](xz|gz|bz2|zst)$"
    "/${CPACK_PACKAGE_NAME}_[^/]*[.]deb$"
    "^${_source_re}/${_record_re}$"
    "/__pycache__(/|$)"
    "[.](swp|pyc|orig|rej)$"
    "~$")
unset(_source_re)
unset(_binary_re)
unset(_record_re)

include(CPack)
