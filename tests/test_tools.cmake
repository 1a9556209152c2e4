# Finding the tools that groups of tests need. A missing tool leaves its tests
# out, with one line for the tool, which names all of them; under
# REQUIRE_ALL_TESTS it fails the configure.
include_guard(GLOBAL)

# A tree may leave out the tests of some labels, and then looks for none of
# their tools: the preset quick's tree holds only the tests that it runs.
set(TEST_LABELS_LEFT_OUT "" CACHE STRING "Labels whose tests the tree leaves out, their tools not looked for")

# Sets VAR true unless one of the labels that follow is left out of the tree:
# ctest too leaves out a test that carries any label it excludes.
function(labels_kept var)
    foreach(label IN LISTS ARGN)
        if(label IN_LIST TEST_LABELS_LEFT_OUT)
            set(${var} FALSE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${var} TRUE PARENT_SCOPE)
endfunction()

# Reports TOOL (from the Debian package PACKAGE) as missing, and so TESTS as
# left out, unless FOUND is true. A tool that tests in several directories
# need is reported once, with all of them, when the directory that includes
# this file ends.
function(check_test_tool found tool package tests)
    if(found)
        return()
    endif()
    get_property(missing GLOBAL PROPERTY missing_test_tools)
    if(NOT tool IN_LIST missing)
        set_property(GLOBAL APPEND PROPERTY missing_test_tools ${tool})
        set_property(GLOBAL PROPERTY missing_test_tool_package_${tool} ${package})
    endif()
    set_property(GLOBAL APPEND PROPERTY missing_test_tool_tests_${tool} "${tests}")
endfunction()

# find_program(VAR PROGRAM) for TESTS, reported as above when PROGRAM is missing.
function(find_test_program var program package tests)
    find_program(${var} ${program})
    check_test_tool("${${var}}" ${program} ${package} "${tests}")
endfunction()

# One line for each missing tool, its tests joined as "A, B, and C": a group
# of tests is often named with an "and" of its own.
function(report_missing_test_tools)
    get_property(missing GLOBAL PROPERTY missing_test_tools)
    foreach(tool IN LISTS missing)
        get_property(package GLOBAL PROPERTY missing_test_tool_package_${tool})
        get_property(groups GLOBAL PROPERTY missing_test_tool_tests_${tool})
        list(POP_BACK groups last)
        list(JOIN groups ", " tests)
        list(LENGTH groups others)
        if(others GREATER 0)
            string(APPEND tests ", and ")
        endif()
        string(APPEND tests "${last}")
        if(REQUIRE_ALL_TESTS)
            # Every missing tool is named before the configure stops.
            message(SEND_ERROR "${tool} not found (Debian package ${package}): it is needed by "
                "${tests}. REQUIRE_ALL_TESTS is ON, so no test may be left out.")
        else()
            message(STATUS "Tests left out: ${tests}, as ${tool} was not found (Debian package ${package})")
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL report_missing_test_tools)
