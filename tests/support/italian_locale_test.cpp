// The plain run of a row under it_IT.UTF-8: what it leaves must be byte for
// byte what the row expects, as under the C locale.
#include "italian_locale.h"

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
    run_and_compare(row);
}

}  // namespace e2e
