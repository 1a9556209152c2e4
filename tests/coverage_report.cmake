# Run by the target coverage-report: gcovr's report of the lines and branches
# of the programs' code (consolemenu/, tokenecho/, MyLib.h) that the tests ran,
# from the counters under BINARY_DIR, as pages in REPORT_DIR; its summary is
# printed and kept in REPORT_DIR/summary.txt. The branches that only a thrown
# exception takes, and those that the compiler finds unreachable, are no
# decision of the code and are left out.
file(REMOVE_RECURSE ${REPORT_DIR})
file(MAKE_DIRECTORY ${REPORT_DIR})
execute_process(
    COMMAND ${GCOVR} --root ${SOURCE_DIR} --gcov-executable ${GCOV}
        --filter consolemenu/ --filter tokenecho/ --filter MyLib\\.h$
        --exclude-throw-branches --exclude-unreachable-branches
        --html-details ${REPORT_DIR}/index.html --html-title "consolemenu and tokenecho: coverage by the tests"
        --print-summary ${BINARY_DIR}
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE summary
    COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${REPORT_DIR}/summary.txt "${summary}")
message("${summary}Coverage report: ${REPORT_DIR}/index.html")
