# Run by cpack after it has made the .deb (CPACK_POST_BUILD_SCRIPTS): sets the
# mode in each ar member header to 100644, as dpkg-deb writes it. CPack takes
# the modes from the member files it has just written, so they follow the
# umask (100664 under umask 002) and the package's bytes with it. The header
# is plain text; the field is rewritten in place with dd.
#
# Each header: name (16 bytes), mtime (12), uid (6), gid (6), mode (8),
# size (10), "`\n" (2); the member follows, padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    file(SIZE "${package}" total)
    set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
    file(WRITE "${mode_file}" "100644  ")
    set(offset 8)
    while(offset LESS total)
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 size)
        string(SUBSTRING "${header}" 58 2 end)
        string(STRIP "${size}" size)
        if(NOT end STREQUAL "`\n" OR NOT size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
        endif()
        math(EXPR field "${offset} + 40")
        execute_process(COMMAND dd "of=${package}" bs=1 seek=${field} conv=notrunc status=none
                        INPUT_FILE "${mode_file}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${package}: cannot rewrite the header at byte ${offset}")
        endif()
        math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
    endwhile()
    file(REMOVE "${mode_file}")
endforeach()
