// One end-to-end row of either program: how it runs (input, files there
// before) and exactly what its run must leave (output, errors, status, files);
// what every way of running a row shares; and ProgramTest, the plain run that
// the tables of rows instantiate.
#ifndef PROGRAM_CASE_H
#define PROGRAM_CASE_H

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_dir.h"
#include "texts.h"

namespace e2e {

// The programs under test, where the build put them: e2e_support passes the
// paths to every target that links it.
inline constexpr const char kConsolemenu[] = CONSOLEMENU_PATH;
inline constexpr const char kTokenecho[] = TOKENECHO_PATH;

// Every row runs in a fresh directory of its own. Its name, unique in the
// whole suite, names each test that runs it.
struct ProgramCase {
    std::string name;
    // Also run with each allocation, and each input/output call, of the run
    // faulted in turn (alloc_faults_test.cpp, io_faults_test.cpp), with its
    // standard input as those tests say.
    bool each_call_faulted = false;
    std::string program = kConsolemenu;
    std::vector<std::string> args = {};  // on the command line, after the program's name
    Files before = {};  // the files in the directory at the start
    std::string input = {};  // standard input, all of it
    Input input_from = Input::pipe;
    // A file's relative name is taken in the row's directory.
    OutputTo output_to = Output::pipe;
    // RLIMIT_AS in bytes, 0 none; skipped for an instrumented program, on
    // which the limit would bind the instruments.
    rlim_t address_space = 0;
    // RLIMIT_FSIZE in bytes, 0 none; skipped in a coverage build, whose
    // counters the limit would stop at exit.
    rlim_t file_size = 0;
    PastFileSize past_file_size = PastFileSize::fails;  // what a write past file_size does
    // Added to the environment that the program starts with.
    std::map<std::string, std::string> environment = {};
    std::string out = {};
    std::string err = {};
    int status = 0;
    std::optional<Files> after = {};  // the whole directory at the end; unset: as before
};

// A row prints as its name, which also names its tests.
inline std::ostream& operator<<(std::ostream& os, const ProgramCase& row) { return os << row.name; }

// A limit on the size of the file that takes standard output: everything
// before `shown` goes through, the next write fails.
inline rlim_t filled_after(const std::string& shown) { return shown.size(); }

// Why this build cannot run the row, if it cannot: a limit that would bind
// the instruments rather than the program.
std::optional<std::string> why_skipped(const ProgramCase& row);

// How the runner runs the row in `dir`, which holds its files.
RunOptions run_options(const ProgramCase& row, const std::filesystem::path& dir);

// The whole directory that the row's run must leave.
inline Files files_after(const ProgramCase& row) { return row.after.value_or(row.before); }

// Success if the run left exactly what the row expects; else the first
// difference, with the row's name.
testing::AssertionResult leaves_what_row_expects(const ProgramCase& row, const ProgramRun& run, const Files& files);

// A plain run of each row, or under E2E_WRAPPER (valgrind's memcheck); its one
// test, Run, is defined in program_test.cpp. Instantiated with
// testing::PrintToStringParamName().
class ProgramTest : public testing::TestWithParam<ProgramCase> {};

}  // namespace e2e

#endif
