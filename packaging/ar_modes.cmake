# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on the Debian package that it has
# just made, before it copies it out: the modes of the package's ar members.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# cpack gives each member (debian-binary, control.tar.gz, data.tar.gz) the mode
# of the file that it wrote, which follows the builder's umask; dpkg-deb gives
# them 0644, as here, so that the same sources give the same bytes. An ar
# header is 60 bytes of text after the 8 of "!<arch>\n": the mode is the 8 at
# 40, the size the 10 at 48, and a member of odd size is padded to even.
set(mode_field ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_field} "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE ${deb} deb_size)
    set(header 8)
    while(header LESS deb_size)
        file(READ ${deb} fields OFFSET ${header} LIMIT 60)
        string(SUBSTRING "${fields}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        math(EXPR mode_offset "${header} + 40")
        execute_process(COMMAND dd of=${deb} bs=1 seek=${mode_offset} conv=notrunc status=none
            INPUT_FILE ${mode_field} COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
