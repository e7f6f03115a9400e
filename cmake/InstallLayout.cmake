# Install layout. Every path is a GNUInstallDirs variable that a packager can
# set; this file only gives two of them the project's own defaults, and must be
# included before anything includes GNUInstallDirs (finding the toolkit does).
#
# - CMAKE_INSTALL_BINDIR: games. The guide goes with the games: its package's
#   section is "games" and its manual page is in section 6.
# - CMAKE_INSTALL_LIBDIR: the multiarch folder where the system has one
#   (Debian: lib/x86_64-linux-gnu), for every prefix. The private library
#   goes to <libdir>/quorvane-guide, as Debian places a package's private
#   libraries; one directly in /usr/lib/<package> would have CPack's package
#   run ldconfig for it on install, which a private folder does not need.

# Sets VAR to VALUE unless the packager has set it. GNUInstallDirs caches its
# own default (GNU_DEFAULT) the first time it runs, and a build tree that was
# configured before this file existed holds that one: it is replaced, once.
# A value given on the command line is kept, relative paths staying relative
# to the prefix.
function(quorvane_install_dir var value gnu_default description)
    if(QUORVANE_${var}_DEFAULTED)
        return()
    endif()
    get_property(type CACHE ${var} PROPERTY TYPE)
    if(NOT DEFINED CACHE{${var}})
        set(${var} "${value}" CACHE PATH "${description}")
    elseif(type STREQUAL "PATH" AND "$CACHE{${var}}" STREQUAL "${gnu_default}")
        set(${var} "${value}" CACHE PATH "${description}" FORCE)
    endif()
    set(QUORVANE_${var}_DEFAULTED ON CACHE INTERNAL "${var} has had the project's default")
endfunction()

quorvane_install_dir(CMAKE_INSTALL_BINDIR games bin "User executables (games)")
if(CMAKE_LIBRARY_ARCHITECTURE)
    quorvane_install_dir(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} lib
                         "Object code libraries (lib/${CMAKE_LIBRARY_ARCHITECTURE})")
endif()
include(GNUInstallDirs)
