# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on the Debian package that it has
# just made, before it copies it out: the package written again by dpkg-deb.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(DPKG_DEB dpkg-deb REQUIRED)

# cpack writes the archive's members, and the directories and files in them
# that the install and the layout script made, with the modes that the
# builder's umask gives them; dpkg-deb unpacks them as they are. Debian's are
# given to the unpacked tree, directories and programs 0755, every other file
# 0644 (dpkg-deb also refuses a control directory that others cannot read),
# and dpkg-deb writes it again: members 0644, root as owner, and
# SOURCE_DATE_EPOCH (set by the layout script) as the time of its members
# and, at the latest, of its files.
set(mode_0644 OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(mode_0755 ${mode_0644} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
set(tree ${CPACK_TOPLEVEL_DIRECTORY}/repacked)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD_RECURSE ${tree} FILE_PERMISSIONS ${mode_0644} DIRECTORY_PERMISSIONS ${mode_0755})
    file(GLOB programs ${tree}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
    file(CHMOD ${programs} PERMISSIONS ${mode_0755})
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zgzip --build ${tree} ${deb}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
