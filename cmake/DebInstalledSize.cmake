# Run by cpack after it has made the .deb (CPACK_POST_BUILD_SCRIPTS), before
# cmake/DebArHeaders.cmake: sets the control file's Installed-Size from the
# sizes of the files in the package, as dpkg-gencontrol computes it: each
# regular file's size in KiB, rounded up, and 1 KiB for every other entry
# (folders, links). CPack adds the sizes that stat gives the staged files and
# folders, and a folder's size is the file system's own (4096 on ext4, a few
# dozen bytes a name on tmpfs), so its figure followed the build folder's file
# system.
#
# The package's data archive is unpacked to count its entries; the control
# archive is unpacked, its control file corrected, and packed again with what
# CPack gives its members (owner root, SOURCE_DATE_EPOCH, mode 644, in the same
# order); the .deb is then written again from its three members, each with its
# ar header as CPack wrote it but the control archive's new size.
#
# Each ar header: name (16 bytes), mtime (12), uid (6), gid (6), mode (8),
# size (10), "`\n" (2); the member follows, padded to an even length.
foreach(tool QUORVANE_TAR QUORVANE_GZIP)
    if(NOT EXISTS "${${tool}}")
        message(FATAL_ERROR "${tool} is '${${tool}}', not a program")
    endif()
endforeach()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a time in seconds")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(work "${CPACK_TOPLEVEL_DIRECTORY}/installed-size")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}/members" "${work}/data" "${work}/control")

    # The members' headers, in order.
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    file(SIZE "${package}" total)
    set(names)
    set(offset 8)
    while(offset LESS total)
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 0 16 name)
        string(SUBSTRING "${header}" 48 10 size)
        string(SUBSTRING "${header}" 58 2 end)
        string(STRIP "${name}" name)
        string(STRIP "${size}" size)
        if(NOT end STREQUAL "`\n" OR NOT size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
        endif()
        list(APPEND names "${name}")
        set(header_${name} "${header}")
        math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
    endwhile()
    list(GET names -1 data_member)
    if(NOT names MATCHES "^debian-binary;control[.]tar[.]gz;data[.]tar[.][a-z]+$")
        message(FATAL_ERROR "${package}: members ${names}, not debian-binary, "
                            "control.tar.gz and a data archive")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}"
                    WORKING_DIRECTORY "${work}/members" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package}: cannot unpack its members")
    endif()

    # The size, from the data archive's entries.
    file(ARCHIVE_EXTRACT INPUT "${work}/members/${data_member}" DESTINATION "${work}/data")
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${work}/data/*")
    set(kib 0)
    foreach(entry IN LISTS entries)
        if(IS_SYMLINK "${entry}" OR IS_DIRECTORY "${entry}")
            math(EXPR kib "${kib} + 1")
        else()
            file(SIZE "${entry}" bytes)
            math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()

    # The control file, with that size.
    execute_process(COMMAND "${QUORVANE_TAR}" -tzf "${work}/members/control.tar.gz"
                    OUTPUT_VARIABLE listed RESULT_VARIABLE status)
    string(REGEX REPLACE "\n$" "" listed "${listed}")
    string(REPLACE "\n" ";" listed "${listed}")
    # CPack's control archive holds these two, each with mode 644 (no
    # maintainer scripts here).
    set(expected ${listed})
    list(SORT expected)
    if(NOT status EQUAL 0 OR NOT expected STREQUAL "./control;./md5sums")
        message(FATAL_ERROR "${package}: its control archive holds '${listed}', "
                            "not ./control and ./md5sums")
    endif()
    file(ARCHIVE_EXTRACT INPUT "${work}/members/control.tar.gz" DESTINATION "${work}/control")
    file(READ "${work}/control/control" control)
    string(REGEX MATCHALL "(^|\n)Installed-Size: [0-9]+\n" fields "${control}")
    list(LENGTH fields count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${package}: the control file has ${count} Installed-Size fields")
    endif()
    string(REGEX REPLACE "(^|\n)Installed-Size: [0-9]+\n" "\\1Installed-Size: ${kib}\n" control
                         "${control}")
    file(WRITE "${work}/control/control" "${control}")
    execute_process(
        COMMAND "${QUORVANE_TAR}" --create --file "${work}/control.tar" --format=gnu
                --owner=root:0 --group=root:0 --mode=0644 --mtime=@$ENV{SOURCE_DATE_EPOCH}
                --no-recursion ${listed}
        WORKING_DIRECTORY "${work}/control" RESULT_VARIABLE status)
    if(status EQUAL 0)
        execute_process(COMMAND "${QUORVANE_GZIP}" -9nf "${work}/control.tar"
                        RESULT_VARIABLE status)
    endif()
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package}: cannot pack its control archive again")
    endif()

    # The package, from its members.
    file(SIZE "${work}/control.tar.gz" control_size)
    string(SUBSTRING "${header_control.tar.gz}" 0 48 head)
    string(LENGTH "${control_size}" digits)
    math(EXPR pad "10 - ${digits}")
    string(REPEAT " " ${pad} spaces)
    set(control_header "${head}${control_size}${spaces}`\n")
    file(READ "${work}/members/debian-binary" debian_binary)
    file(SIZE "${work}/members/${data_member}" data_size)
    set(control_pad "")
    if(control_size MATCHES "[13579]$")
        set(control_pad "\n")
    endif()
    set(data_pad "")
    if(data_size MATCHES "[13579]$")
        set(data_pad "\n")
    endif()
    file(WRITE "${work}/part1" "!<arch>\n${header_debian-binary}${debian_binary}${control_header}")
    file(WRITE "${work}/part2" "${control_pad}${header_${data_member}}")
    file(WRITE "${work}/part3" "${data_pad}")
    execute_process(COMMAND cat "${work}/part1" "${work}/control.tar.gz" "${work}/part2"
                            "${work}/members/${data_member}" "${work}/part3"
                    OUTPUT_FILE "${package}.new" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package}: cannot write it again")
    endif()
    file(RENAME "${package}.new" "${package}")
    file(REMOVE_RECURSE "${work}")
    message(STATUS "${package}: Installed-Size ${kib}")
endforeach()
