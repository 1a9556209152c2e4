# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of the Debian
# package before it is packed: the layout that Debian asks of a package, and
# the time of its files.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
# This script's dpkg-parsechangelog and cpack's dpkg-shlibdeps, which runs
# after it, come with dpkg-dev: said in one line rather than by the failures
# that follow without it.
include(${CMAKE_CURRENT_LIST_DIR}/dpkg_dev.cmake)
find_program(GZIP gzip REQUIRED)
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})

# The ar and tar headers take their times from SOURCE_DATE_EPOCH, which cpack
# and then dpkg-deb (packaging/repack_deb.cmake) read when they pack, after
# this script: the time of the latest changelog entry, as Debian's own tools
# take it, so that two builds give the same bytes.
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${CMAKE_CURRENT_LIST_DIR}/changelog -STimestamp
    OUTPUT_VARIABLE timestamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} ${timestamp})

# cpack's strip leaves the .comment section (the compiler's and the C
# runtime's version strings), which Debian's packages do without.
file(GLOB programs ${root}/bin/*)
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_OBJCOPY} --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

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
file(COPY ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${doc})
compress(${CMAKE_CURRENT_LIST_DIR}/changelog ${doc}/changelog.gz)
