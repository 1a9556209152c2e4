# The coverage of the programs' code by the tests, in a tree compiled with
# --coverage (the preset coverage). Each build clears the counters that earlier
# runs left, so that a report counts one run of the tests; the target
# coverage-report, built after the tests, writes gcovr's report of them to
# coverage-report/ in the build tree.
find_test_program(GCOVR gcovr gcovr "the coverage report")
# gcov reads only the counters of its own compiler's version.
string(REGEX MATCH "^[0-9]+" compiler_major ${CMAKE_CXX_COMPILER_VERSION})
get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
find_program(GCOV NAMES gcov-${compiler_major} gcov HINTS ${compiler_dir} REQUIRED)

add_custom_target(coverage-reset ALL
    COMMAND find ${PROJECT_BINARY_DIR} -name *.gcda -delete
    COMMENT "Clearing the coverage counters"
    VERBATIM)
if(GCOVR)
    add_custom_target(coverage-report
        COMMAND ${CMAKE_COMMAND} -D GCOVR=${GCOVR} -D GCOV=${GCOV} -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -D BINARY_DIR=${PROJECT_BINARY_DIR} -D REPORT_DIR=${PROJECT_BINARY_DIR}/coverage-report
            -P ${CMAKE_CURRENT_SOURCE_DIR}/coverage_report.cmake
        COMMENT "Writing the coverage report"
        VERBATIM)
endif()
