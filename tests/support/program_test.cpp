// The plain run of every row: the program run in a fresh directory that holds
// the row's files, and what it left compared with what the row expects.
#include "program_case.h"
#include "run_program.h"

namespace e2e {

TEST_P(ProgramTest, Run)
{
    const ProgramCase& row = GetParam();
    if (const std::optional<std::string> why = why_skipped(row))
        GTEST_SKIP() << *why;
    ScratchDir dir;
    dir.write(row.before);
    const ProgramRun run = run_program(path_of(row.program), run_options(row, dir.path()));
    const Files files = dir.files();
    if (const std::optional<std::string> difference = first_difference(row, run, files))
        record_failure(*difference, reproduction(row));
    EXPECT_TRUE(leaves_what_row_expects(row, run, files));
}

}  // namespace e2e
