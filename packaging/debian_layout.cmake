# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of the Debian
# package before it is packed: the layout that Debian asks of a package.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(GZIP gzip REQUIRED)
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})

# Best compression, and neither the file's name nor a time in the gzip header,
# so that two builds of the same sources give the same bytes.
function(compress source target)
    execute_process(COMMAND ${GZIP} -9nc ${source} OUTPUT_FILE ${target} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The pages of every language: share/man/man1 and share/man/it/man1.
file(GLOB_RECURSE pages ${root}/share/man/*.1)
foreach(page IN LISTS pages)
    compress(${page} ${page}.gz)
    file(REMOVE ${page})
endforeach()

# The machine-readable copyright, and the changelog: a native package's is
# named changelog.gz.
file(COPY ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${doc}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
compress(${CMAKE_CURRENT_LIST_DIR}/changelog ${doc}/changelog.gz)
