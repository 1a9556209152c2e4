// The plain run of every row: the program run in a fresh directory that holds
// the row's files, and what it left compared with what the row expects.
#include "program_case.h"

namespace e2e {

TEST_P(ProgramTest, Run)
{
    const ProgramCase& row = GetParam();
    if (const std::optional<std::string> why = why_skipped(row))
        GTEST_SKIP() << *why;
    run_and_compare(row);
}

}  // namespace e2e
