# Reproducible builds: the same source gives the same package, byte for byte,
# whatever folder it is built in, when, under which umask, time zone or locale.
#
# - File times: every file in the package carries SOURCE_DATE_EPOCH. A value
#   the packager sets wins (at configure time or when cpack runs); otherwise it
#   is the source's time, found below with its version: the last commit's in a
#   git checkout, the one a source release records, or the release date set in
#   the top-level CMakeLists.txt (QUORVANE_RELEASE_DATE, midnight UTC). CPack
#   reads it from the environment: cmake/CPackProjectConfig.cmake.in puts it
#   there.
# - Folders: the compiler writes the source and build folders into the debug
#   information, over which the linker hashes the build ID that stays in the
#   stripped binary; both are mapped to ".".
# - The umask: installed folders get fixed permissions, and the .deb's ar
#   member headers, which CPack writes with the umask's modes, are rewritten
#   after packaging (cmake/DebArHeaders.cmake).

# Days since 1970-01-01 of a date from 1970 on (H. Hinnant's days_from_civil).
function(quorvane_days_from_civil out year month day)
    set(y ${year})
    if(month LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR mp "(${month} + 9) % 12")
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    set(${out} ${days} PARENT_SCOPE)
endfunction()

if(NOT QUORVANE_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-0*([1-9][0-9]*)-0*([1-9][0-9]*)$")
    message(FATAL_ERROR "QUORVANE_RELEASE_DATE is not a YYYY-MM-DD date: ${QUORVANE_RELEASE_DATE}")
endif()
quorvane_days_from_civil(_release_days ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
math(EXPR QUORVANE_RELEASE_EPOCH "${_release_days} * 86400")

# What this source is: its version and its time, from one of three places.
# - A git checkout of the project (its own history only: a source release
#   unpacked inside another checkout must not take that one's): the time of
#   the last commit, and the version with the commits since the release, as
#   1.1.0+git.N.HASH (HASH the last commit's, N the commits after the release's
#   commit: its tag vVERSION where there is one, otherwise the last commit that
#   changed the version in CMakeLists.txt); the release's commit itself is
#   plain 1.1.0. The build configures again when a commit moves HEAD.
# - A source release (cmake/SourceRelease.cmake), which records both in
#   source-release.cmake at its top, as the build it was made from had them:
#   the release and a checkout of the same commit build the same package.
# - Neither: the version alone, and the release date.
set(QUORVANE_VERSION "${PROJECT_VERSION}")
set(QUORVANE_SOURCE_DATE_EPOCH "")
set(_epoch_from "")
set(_version_from "")
set(QUORVANE_SOURCE_RELEASE_FILE "source-release.cmake")
find_program(QUORVANE_GIT git)
mark_as_advanced(QUORVANE_GIT)
set(_top "")
if(QUORVANE_GIT)
    execute_process(COMMAND ${QUORVANE_GIT} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE _top RESULT_VARIABLE _status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT _status EQUAL 0)
        set(_top "")
    endif()
endif()
if(_top STREQUAL PROJECT_SOURCE_DIR)
    macro(_quorvane_git out)
        execute_process(COMMAND ${QUORVANE_GIT} ${ARGN} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE ${out} RESULT_VARIABLE _status
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT _status EQUAL 0)
            set(${out} "")
        endif()
    endmacro()
    _quorvane_git(_commit_time log -1 --format=%ct)
    if(_commit_time MATCHES "^[0-9]+$")
        set(QUORVANE_SOURCE_DATE_EPOCH ${_commit_time})
        set(_epoch_from "the last commit")
    endif()
    _quorvane_git(_head rev-parse --short=12 HEAD)
    _quorvane_git(_release_commit rev-parse -q --verify "refs/tags/v${PROJECT_VERSION}^{commit}")
    set(_release_is "tag v${PROJECT_VERSION}")
    if(_release_commit STREQUAL "")
        _quorvane_git(_release_commit log -1 --format=%H
                      "-G^project[(]${PROJECT_NAME} VERSION " -- CMakeLists.txt)
        set(_release_is "the commit that set version ${PROJECT_VERSION}")
    endif()
    _quorvane_git(_shallow rev-parse --is-shallow-repository)
    if(_head STREQUAL "")
        # No commit yet: the version alone.
    elseif(_shallow STREQUAL "true")
        # A shallow clone may not reach the release's commit: the count is
        # unknown, the commit is not.
        set(QUORVANE_VERSION "${PROJECT_VERSION}+git.${_head}")
        set(_version_from "commit ${_head} of a shallow clone")
    elseif(NOT _release_commit STREQUAL "")
        _quorvane_git(_since rev-list --count "${_release_commit}..HEAD")
        if(_since MATCHES "^[1-9][0-9]*$")
            set(QUORVANE_VERSION "${PROJECT_VERSION}+git.${_since}.${_head}")
            set(_version_from "${_since} commits after ${_release_is}")
        elseif(_since STREQUAL "0")
            set(_version_from "${_release_is}")
        endif()
    endif()
    # Configure again when HEAD moves: a commit, a checkout, a reset. A
    # branch's commit is in its own file or in packed-refs, and git writes the
    # file by renaming a new one into its folder, which the folder's time
    # shows even when the file was not there before.
    set(_refs HEAD packed-refs)
    _quorvane_git(_branch symbolic-ref -q HEAD)
    if(NOT _branch STREQUAL "")
        get_filename_component(_branch_folder "${_branch}" DIRECTORY)
        list(APPEND _refs "${_branch}" "${_branch_folder}")
    endif()
    foreach(_ref IN LISTS _refs)
        _quorvane_git(_path rev-parse --path-format=absolute --git-path ${_ref})
        if(NOT _path STREQUAL "" AND EXISTS "${_path}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_path}")
        endif()
    endforeach()
elseif(EXISTS "${PROJECT_SOURCE_DIR}/${QUORVANE_SOURCE_RELEASE_FILE}")
    set(QUORVANE_RELEASED_VERSION "")
    set(QUORVANE_RELEASED_SOURCE_DATE_EPOCH "")
    include("${PROJECT_SOURCE_DIR}/${QUORVANE_SOURCE_RELEASE_FILE}")
    if(NOT QUORVANE_RELEASED_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$"
       OR NOT QUORVANE_RELEASED_VERSION MATCHES "^${PROJECT_VERSION}([+]git[.][0-9a-z.]+)?$")
        message(FATAL_ERROR "${QUORVANE_SOURCE_RELEASE_FILE} records version "
                            "'${QUORVANE_RELEASED_VERSION}' and time "
                            "'${QUORVANE_RELEASED_SOURCE_DATE_EPOCH}', not version "
                            "${PROJECT_VERSION} (or a later commit of it) and a time; "
                            "without it, this tree builds as version ${PROJECT_VERSION}")
    endif()
    set(QUORVANE_VERSION "${QUORVANE_RELEASED_VERSION}")
    set(QUORVANE_SOURCE_DATE_EPOCH "${QUORVANE_RELEASED_SOURCE_DATE_EPOCH}")
    set(_version_from "the source release")
    set(_epoch_from "the source release")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUORVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(_epoch_from "the environment")
endif()
if(QUORVANE_SOURCE_DATE_EPOCH STREQUAL "")
    set(QUORVANE_SOURCE_DATE_EPOCH ${QUORVANE_RELEASE_EPOCH})
    set(_epoch_from "the release date ${QUORVANE_RELEASE_DATE}")
endif()
message(STATUS "SOURCE_DATE_EPOCH: ${QUORVANE_SOURCE_DATE_EPOCH} (from ${_epoch_from})")
if(_version_from STREQUAL "")
    set(_version_from "CMakeLists.txt")
endif()
message(STATUS "Version: ${QUORVANE_VERSION} (from ${_version_from})")

add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
# Folders that `cmake --install` creates get these modes, not the umask's;
# CPack installs through the same script, so the package's folders have them
# too.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
unset(_epoch_from)
unset(_version_from)
unset(_release_days)
