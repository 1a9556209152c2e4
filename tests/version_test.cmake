# The version stands in every place that gives it as CMakeLists.txt has it:
# the latest entry of debian/changelog, the head line of each manual page and
# the package's file name in the READMEs.
# Usage: cmake -DSOURCE=DIR -DVERSION=X.Y.Z -P version_test.cmake
cmake_minimum_required(VERSION 3.25)

set(wrong "")
# Appends to `wrong` a line for FILE unless it gives VERSION where REGEX's
# first group matches, at least once and nowhere another.
function(expect_version file regex)
    file(STRINGS "${SOURCE}/${file}" lines REGEX "${regex}")
    if(lines STREQUAL "")
        list(APPEND wrong "${file}: no line gives the version")
    endif()
    foreach(line IN LISTS lines)
        string(REGEX MATCH "${regex}" found "${line}")
        if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
            list(APPEND wrong "${file}: ${CMAKE_MATCH_1} in \"${line}\"")
        endif()
    endforeach()
    set(wrong "${wrong}" PARENT_SCOPE)
endfunction()

file(STRINGS "${SOURCE}/debian/changelog" latest LIMIT_COUNT 1)
string(REGEX MATCH "^[^ ]+ \\(([^)]+)\\)" found "${latest}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    list(APPEND wrong "debian/changelog: its latest entry is \"${latest}\"")
endif()
foreach(page IN ITEMS consolemenu tokenecho it/consolemenu it/tokenecho)
    get_filename_component(program ${page} NAME)
    expect_version(man/${page}.1 "^\\.TH .* \"${program} ([^\"]*)\"")
endforeach()
foreach(readme IN ITEMS README.md README.it.md)
    expect_version(${readme} "consolemenu-tokenecho_([^_]*)_")
endforeach()

if(NOT wrong STREQUAL "")
    list(JOIN wrong "\n  " lines)
    message(FATAL_ERROR "CMakeLists.txt gives the version ${VERSION}, but:\n  ${lines}\n"
        "A release changes them all (HACKING.md, Releasing).")
endif()
