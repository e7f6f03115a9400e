# What this build needs from the system, as configure found it, for the lists
# test (tests/packaging/lists_complete.py) to map to Debian packages and look
# up in scripts/packages/. Included at the end of tests/CMakeLists.txt, once
# every find_* has run. It writes quorvane-needs.txt in the build tree, one
# need a line, tab-separated:
#
#   LISTS  KIND  NAME  [VALUE]
#
# LISTS says which lists must bring the need in: "build" (build.txt: configure,
# the build and `cpack -G DEB`), "run" (run.txt: the built program), or "all"
# (any of the three). KIND is one of
#   pkg-config  a module pkg_check_modules found (VALUE empty: pkg-config --path)
#   cmake       a package find_package found in config mode (VALUE its file)
#   program     a program (VALUE an absolute path, or a name on PATH)
#   binary      an ELF file of this build, whose shared libraries (ldd) are needs
#   plugin      one of the toolkit's platform plugins, and its shared libraries
#   package     a package the .deb names itself (Depends, Recommends)
# The test adds what each test declares (NEEDS, from ctest --show-only).

set(_needs "")
macro(_quorvane_need lists kind name value)
    string(APPEND _needs "${lists}\t${kind}\t${name}\t${value}\n")
endmacro()

# pkg-config modules: those asked for REQUIRED are the build's, the optional
# ones (the benchmark's xcb-damage) any list's.
get_cmake_property(_cache_vars CACHE_VARIABLES)
set(_pkg_keywords REQUIRED QUIET NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH IMPORTED_TARGET GLOBAL)
foreach(_var IN LISTS _cache_vars)
    if(NOT _var MATCHES "^__pkg_config_arguments_(.+)$")
        continue()
    endif()
    set(_prefix ${CMAKE_MATCH_1})
    if(NOT ${_prefix}_FOUND)
        continue()
    endif()
    set(_args ${${_var}})
    set(_lists all)
    if(REQUIRED IN_LIST _args)
        set(_lists build)
    endif()
    foreach(_arg IN LISTS _args)
        if(NOT _arg IN_LIST _pkg_keywords)
            string(REGEX REPLACE "[<>=].*" "" _module "${_arg}")
            _quorvane_need(${_lists} pkg-config ${_module} "")
        endif()
    endforeach()
endforeach()

# CMake packages: a config-mode package by its file; a module-mode one (FindX
# in CMake or the toolkit) by its program where it names one (Python3, which
# the tests need at configure time). The others (Threads, the toolkit's
# OpenGL and Vulkan wrappers) come with the compiler or the toolkit's package.
get_property(_packages GLOBAL PROPERTY PACKAGES_FOUND)
foreach(_package IN LISTS _packages)
    set(_config "")
    if(${_package}_CONFIG)
        set(_config ${${_package}_CONFIG})
    elseif(${_package}_DIR)
        string(TOLOWER ${_package} _lower)
        foreach(_candidate ${_package}Config.cmake ${_lower}-config.cmake)
            if(EXISTS ${${_package}_DIR}/${_candidate})
                set(_config ${${_package}_DIR}/${_candidate})
            endif()
        endforeach()
    endif()
    if(_config)
        _quorvane_need(build cmake ${_package} ${_config})
    elseif(IS_ABSOLUTE "${${_package}_EXECUTABLE}")
        _quorvane_need(build program ${_package} ${${_package}_EXECUTABLE})
    endif()
endforeach()

# The tool chain and the programs the build runs, as the cache has them (what
# else configure looks for, git, valgrind or the libraries the toolkit's find
# modules try, is optional and no need of the build).
foreach(_var IN LISTS _cache_vars)
    get_property(_type CACHE ${_var} PROPERTY TYPE)
    if(_type STREQUAL "FILEPATH" AND _var MATCHES "^(CMAKE_.*|PKG_CONFIG_EXECUTABLE|QUORVANE_GZIP)$"
       AND IS_ABSOLUTE "${${_var}}" AND EXISTS "${${_var}}")
        _quorvane_need(build program ${_var} ${${_var}})
    endif()
endforeach()
foreach(_var CMAKE_COMMAND CMAKE_CPACK_COMMAND CMAKE_CTEST_COMMAND)
    _quorvane_need(build program ${_var} ${${_var}})
endforeach()
foreach(_program IN LISTS QUORVANE_PACKAGE_PROGRAMS)
    _quorvane_need(build program cpack ${_program})
endforeach()

# The two binaries: run.txt brings in what they load. Built with the
# sanitizers they also load the compiler's sanitizer runtimes.
if(QUORVANE_SANITIZE)
    set(_run_lists build,run)
else()
    set(_run_lists run)
endif()
foreach(_target quorvane-guide guide_app)
    _quorvane_need(${_run_lists} binary $<TARGET_FILE_NAME:${_target}> $<TARGET_FILE:${_target}>)
endforeach()
# The toolkit's platform plugins, loaded at run time: xcb for the program on
# X11 (the .deb's Depends), wayland (its Recommends) and offscreen for the tests.
set(_platforms ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms)
_quorvane_need(run plugin xcb ${_platforms}/libqxcb.so)
_quorvane_need(all plugin wayland ${_platforms}/libqwayland-generic.so)
_quorvane_need(all plugin offscreen ${_platforms}/libqoffscreen.so)

# What the .deb names itself, beside what dpkg-shlibdeps finds.
foreach(_field DEPENDS RECOMMENDS)
    string(REPLACE "," ";" _names "${CPACK_DEBIAN_PACKAGE_${_field}}")
    if(_field STREQUAL "DEPENDS")
        set(_lists run)
    else()
        set(_lists all)
    endif()
    foreach(_name IN LISTS _names)
        string(REGEX REPLACE "^ *([^ (]+).*$" "\\1" _name "${_name}")
        _quorvane_need(${_lists} package ${_name} "")
    endforeach()
endforeach()

file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/quorvane-needs.txt CONTENT "${_needs}")
unset(_needs)
