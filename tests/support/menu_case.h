// One end-to-end case of consolemenu: the input typed, the files there
// before, and the exact output, errors and files expected.
#ifndef MENU_CASE_H
#define MENU_CASE_H

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "run_program.h"
#include "scratch_dir.h"
#include "texts.h"

namespace e2e {

struct MenuCase {
    std::string name;
    std::string input;
    std::string out;
    std::string err;
    Files before = {};  // files in the working directory at the start
    std::optional<Files> after = {};  // the whole directory at the end; unset: as before
};

inline std::ostream& operator<<(std::ostream& os, const MenuCase& c) { return os << c.name; }

inline std::string case_name(const testing::TestParamInfo<MenuCase>& info) { return info.param.name; }

// Runs the program in a fresh scratch directory that holds `before`, and
// compares its output, errors, exit status and the whole directory after.
inline void expect_scratch_run(const std::string& program, RunOptions options, const Files& before, const Files& after,
    const std::string& out, const std::string& err, int status)
{
    ScratchDir dir;
    for (const auto& [name, content] : before)
        dir.write(name, content);
    options.dir = dir.path();
    ProgramRun run = run_program(program, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(dir.files(), after);
}

// Runs consolemenu on the case; it exits with status 0 on every ending.
inline void expect_session(const MenuCase& c)
{
    RunOptions options;
    options.input = c.input;
    expect_scratch_run(CONSOLEMENU_PATH, options, c.before, c.after.value_or(c.before), c.out, c.err, 0);
}

}  // namespace e2e

#endif
