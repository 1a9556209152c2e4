// The plain run of a row under it_IT.UTF-8: what it leaves must be byte for
// byte what the row expects, as under the C locale.
#include "italian_locale.h"
#include "run_program.h"

namespace e2e {

TEST_P(ItalianLocaleTest, Run)
{
    ProgramCase row = GetParam();
    if (const std::optional<std::string> why = why_skipped(row))
        GTEST_SKIP() << *why;
    const ItalianLocale& locale = italian_locale();
    if (const std::optional<std::string>& missing = locale.missing())
        GTEST_SKIP() << *missing;
    for (auto& [name, value] : locale.environment())
        row.environment[name] = value;
    ScratchDir dir;
    dir.write(row.before);
    const ProgramRun run = run_program(path_of(row.program), run_options(row, dir.path()));
    const Files files = dir.files();
    if (const std::optional<std::string> difference = first_difference(row, run, files))
        record_failure(*difference, reproduction(row));
    EXPECT_TRUE(leaves_what_row_expects(row, run, files));
}

}  // namespace e2e
