// The test of every ProgramCase: the program run in a fresh directory that
// holds the case's files, its output, errors, status and files compared.
#include "instrumented.h"
#include "program_case.h"
#include "run_program.h"

namespace e2e {

TEST_P(ProgramTest, Run)
{
    const ProgramCase& c = GetParam();
    if (c.address_space != 0 && wrapped())
        GTEST_SKIP() << "the address-space limit would bind the wrapper, not the program";
    if (c.address_space != 0 && kAddressSanitizer)
        GTEST_SKIP() << "a program built with AddressSanitizer reserves far more address space than the limit";
    ScratchDir dir;
    dir.write(c.before);
    const RunOptions options{.args = c.args,
        .input = c.input,
        .close_stdin = c.close_stdin,
        .read_error_after_input = c.read_error_after_input,
        .stdout_file = c.stdout_file.empty() ? c.stdout_file : dir.path() / c.stdout_file,
        .close_stdout = c.close_stdout,
        .stdout_reader_gone = c.stdout_reader_gone,
        .dir = dir.path(),
        .address_space = c.address_space,
        .file_size = c.file_size};
    const ProgramRun run = run_program(c.program, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(dir.files(), c.after.value_or(c.before));
}

}  // namespace e2e
