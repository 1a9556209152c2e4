# Finding the tools that groups of tests need. A missing tool leaves its tests
# out, with one line saying so; under REQUIRE_ALL_TESTS it fails the configure.

# Reports TOOL (from the Debian package PACKAGE) as missing, and so TESTS as
# left out, unless FOUND is true.
function(check_test_tool found tool package tests)
    if(found)
        return()
    endif()
    if(REQUIRE_ALL_TESTS)
        # Every missing tool is named before the configure stops.
        message(SEND_ERROR "${tool} not found (Debian package ${package}): it is needed by "
            "${tests}. REQUIRE_ALL_TESTS is ON, so no test may be left out.")
    else()
        message(STATUS "Tests left out: ${tests}, as ${tool} was not found (Debian package ${package})")
    endif()
endfunction()

# find_program(VAR PROGRAM) for TESTS, reported as above when PROGRAM is missing.
function(find_test_program var program package tests)
    find_program(${var} ${program})
    check_test_tool("${${var}}" ${program} ${package} "${tests}")
endfunction()
