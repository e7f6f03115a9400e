# A Debian package of the guide: `cpack -G DEB` in the build tree. It holds what
# `cmake --install` puts in place (the executable, the desktop entry and the
# icon), under /usr, and depends on the packages of the libraries the
# executable links, as dpkg-shlibdeps finds them.
set(CPACK_PACKAGE_NAME "quorvane-guide")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Quorvane Strategy Guide developers")
set(CPACK_PACKAGE_CONTACT "Quorvane Strategy Guide developers <guide@quorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Strategy guide for the role-playing game Quorvane")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop reader of the walkthrough of Quorvane: a map of each chapter "
    "beside a page of advice, and how to edit the game's lists by hand.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
