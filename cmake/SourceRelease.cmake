# Run by cpack after it has staged the source release and before it packs it
# (CPACK_PRE_BUILD_SCRIPTS): records at the release's top, in
# source-release.cmake, the version it is made as and its SOURCE_DATE_EPOCH
# (the packager's, when cpack runs with one, otherwise the one this build
# found), which cmake/Reproducible.cmake reads where the tree is no git
# checkout. A release then builds the same package as the checkout it was made
# from, with the same version, which says how far past its release that
# checkout was.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a time in seconds")
endif()
file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${QUORVANE_SOURCE_RELEASE_FILE}"
     "# Written when this source release was made: what it was made as.\n"
     "# cmake/Reproducible.cmake reads it where the tree is no git checkout.\n"
     "set(QUORVANE_RELEASED_VERSION \"${CPACK_PACKAGE_VERSION}\")\n"
     "set(QUORVANE_RELEASED_SOURCE_DATE_EPOCH \"$ENV{SOURCE_DATE_EPOCH}\")\n")
