# Reproducible builds: the same source gives the same package, byte for byte,
# whatever folder it is built in, when, under which umask, time zone or locale.
#
# - File times: every file in the package carries SOURCE_DATE_EPOCH. A value
#   the packager sets wins (at configure time or when cpack runs); otherwise it
#   is the last commit's time where the source is a git checkout, or the
#   release date set in the top-level CMakeLists.txt (QUORVANE_RELEASE_DATE,
#   midnight UTC), which is what a source release has. CPack reads it from the
#   environment: cmake/CPackProjectConfig.cmake.in puts it there.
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

set(QUORVANE_SOURCE_DATE_EPOCH "")
set(_epoch_from "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUORVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(_epoch_from "the environment")
else()
    find_program(QUORVANE_GIT git)
    mark_as_advanced(QUORVANE_GIT)
    if(QUORVANE_GIT)
        # Only the source's own history: a source release unpacked inside
        # another checkout must not take that one's time.
        execute_process(COMMAND ${QUORVANE_GIT} rev-parse --show-toplevel
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE _top RESULT_VARIABLE _status
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(_status EQUAL 0 AND _top STREQUAL PROJECT_SOURCE_DIR)
            execute_process(COMMAND ${QUORVANE_GIT} log -1 --format=%ct
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE _commit_time RESULT_VARIABLE _status
                            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(_status EQUAL 0 AND _commit_time MATCHES "^[0-9]+$")
                set(QUORVANE_SOURCE_DATE_EPOCH ${_commit_time})
                set(_epoch_from "the last commit")
            endif()
        endif()
    endif()
endif()
if(QUORVANE_SOURCE_DATE_EPOCH STREQUAL "")
    set(QUORVANE_SOURCE_DATE_EPOCH ${QUORVANE_RELEASE_EPOCH})
    set(_epoch_from "the release date ${QUORVANE_RELEASE_DATE}")
endif()
message(STATUS "SOURCE_DATE_EPOCH: ${QUORVANE_SOURCE_DATE_EPOCH} (from ${_epoch_from})")

add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
# Folders that `cmake --install` creates get these modes, not the umask's;
# CPack installs through the same script, so the package's folders have them
# too.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
unset(_epoch_from)
unset(_release_days)
