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
#include <string_view>
#include <vector>

#include "programs.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "texts.h"

namespace e2e {

// What of a row's run holds more than the dialogue's texts require.
enum class Beyond {
    nothing,
    run,  // all of it
    ending,  // its standard error and its exit status; its output and files do not
};

// A row that holds more than the dialogue's texts: a mend of an obvious fault,
// or a choice that the texts leave open, and why, in a few words. The check of
// another implementation leaves that out, and says so with the reason.
// The reason is a literal, which lives as long as the program: a view of it
// keeps the tables' rows free of strings to build and copy.
struct BeyondTexts {
    Beyond what = Beyond::nothing;
    std::string_view why = {};
};

// In the check of another implementation, why a row of the program with
// `beyond` is left out, if it is: its program is not under check, or all of
// its run is beyond the texts. Also prints, for the check to count, the
// program that runs and an ending left out.
std::optional<std::string> why_left_out_of_check(Program program, const BeyondTexts& beyond);

// Whether the row's standard error and exit status are compared: not where
// the check of another implementation leaves its ending out.
bool ending_compared(const BeyondTexts& beyond);

// Every row runs in a fresh directory of its own. Its name, unique in the
// whole suite, names each test that runs it.
struct ProgramCase {
    std::string name;
    BeyondTexts beyond_texts = {};
    // Also run with each allocation, and each input/output call, of the run
    // faulted in turn (alloc_faults_test.cpp, io_faults_test.cpp), with its
    // standard input as those tests say.
    bool each_call_faulted = false;
    Program program = Program::consolemenu;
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

// Why this run does not run the row, if it does not: the check of another
// implementation leaves it out, or a limit would bind the instruments rather
// than the program.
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
