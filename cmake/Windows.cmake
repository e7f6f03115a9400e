# The Windows edition (src/win32), cross-compiled with mingw-w64 in a build
# folder of its own, windows/ in this one. This build's tools write what it
# takes: every picture's bytes (art-embed) and the icon file (art-ico). On by
# default wherever x86_64-w64-mingw32-g++ is found, except in the sanitizer
# build (the cross build has no sanitizers, and one build of it is enough).
find_program(QUORVANE_MINGW_CXX x86_64-w64-mingw32-g++)
mark_as_advanced(QUORVANE_MINGW_CXX)
if(QUORVANE_MINGW_CXX AND NOT QUORVANE_SANITIZE)
    set(_windows_default ON)
else()
    set(_windows_default OFF)
endif()
option(QUORVANE_WINDOWS "Cross-compile the Windows edition (needs g++-mingw-w64-x86-64)"
       ${_windows_default})
unset(_windows_default)

if(QUORVANE_WINDOWS)
    if(NOT QUORVANE_MINGW_CXX)
        message(FATAL_ERROR "QUORVANE_WINDOWS needs x86_64-w64-mingw32-g++ (g++-mingw-w64-x86-64)")
    endif()
    # Debian's own interpreter, as the tests take it (tests/CMakeLists.txt).
    if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
        set(Python3_EXECUTABLE /usr/bin/python3)
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    include(ExternalProject)
    set(QUORVANE_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)
    ExternalProject_Add(windows
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/win32
        BINARY_DIR ${QUORVANE_WINDOWS_DIR}
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
            -DCMAKE_BUILD_TYPE=Release
            -DQUORVANE_VERSION=${PROJECT_VERSION}
            -DQUORVANE_FULL_VERSION=${QUORVANE_VERSION}
            -DQUORVANE_SOURCE_DATE_EPOCH=${QUORVANE_SOURCE_DATE_EPOCH}
            -DQUORVANE_EMBEDDED_PICTURES=${QUORVANE_EMBEDDED_PICTURES}
            -DQUORVANE_EMBEDDED_SPLASH=${QUORVANE_EMBEDDED_SPLASH}
            -DQUORVANE_ICON_FILE=${QUORVANE_WINDOWS_ICON}
            -DQUORVANE_PYTHON=${Python3_EXECUTABLE}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        DEPENDS art_for_windows)
    set(QUORVANE_WINDOWS_EXE ${QUORVANE_WINDOWS_DIR}/quorvane-guide.exe)
    set(QUORVANE_WINDOWS_ZIP
        ${QUORVANE_WINDOWS_DIR}/quorvane-guide-${QUORVANE_VERSION}-windows-x86_64.zip)
    set(QUORVANE_WINDOWS_PROBE ${QUORVANE_WINDOWS_DIR}/probe/probe.exe)
endif()
