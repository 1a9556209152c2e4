// One end-to-end row of either program: how it runs (input, files there
// before) and exactly what its run must leave (output, errors, status, files);
// what every way of running a row shares; and ProgramTest, the plain run that
// the tables of rows instantiate.
#ifndef PROGRAM_CASE_H
#define PROGRAM_CASE_H

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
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
    // All that follows the start of its output that the row gives (a prompt),
    // its standard error and its exit status; what follows must still hold
    // none of the row's `never_after_out`.
    after_output,
};

// Why a row holds more than the dialogue's texts.
enum class Departure {
    mend,  // this tree mends an obvious fault, where the texts say otherwise
    open_choice,  // the texts leave it to the implementer
};

// A row that holds more than the dialogue's texts: a mend of an obvious fault,
// or a choice that the texts leave open, and why, in a few words. The check of
// another implementation leaves that out, and says so with the reason.
// The reason is a literal, which lives as long as the program: a view of it
// keeps the tables' rows free of strings to build and copy.
struct BeyondTexts {
    Beyond what = Beyond::nothing;
    Departure kind = Departure::mend;
    std::string_view why = {};
};

// The reason as the check prints it: "a mend: ..." or "left open: ...".
std::string reason_of(const BeyondTexts& beyond);

// The properties that a row records in GoogleTest's report, which
// tests/reports.py reads (HACKING.md lists them).
namespace property {
inline constexpr const char* program = "program";  // consolemenu or tokenecho
inline constexpr const char* left_out = "left_out";  // row, ending or after_output
inline constexpr const char* left_out_kind = "left_out_kind";  // mend or open_choice
inline constexpr const char* left_out_why = "left_out_why";  // the reason's words
inline constexpr const char* first_difference = "first_difference";
inline constexpr const char* reproduction = "reproduction";
// In the check of a student's tree, a row that did not run: the student's
// time was spent. Its value is the reason.
inline constexpr const char* not_run = "check_not_run";
}  // namespace property

// In the check of another implementation, why a row of the program with
// `beyond` is left out, if it is: its program is not under check, all of
// its run is beyond the texts, or the student's time is spent. Also records, as properties of the test, the
// program that runs and what of its run is left out.
std::optional<std::string> why_left_out_of_check(Program program, const BeyondTexts& beyond);

// Whether the check of another implementation leaves out `what` of a row:
// its ending, or what follows the start of its output.
bool left_out_in_check(const BeyondTexts& beyond, Beyond what);

// The bytes as a C string literal spells them, the first `limit` of them
// only, and how many there are: "4\n0\n" (4 bytes).
std::string shown_bytes(std::string_view bytes, std::size_t limit = 300);

// Where two texts part, if they do: the expected and the actual text around
// that point, after `where` ("standard output"). No byte offset, which varies
// from row to row: rows that part alike read alike.
std::optional<std::string> where_texts_part(
    const std::string& where, const std::string& expected, const std::string& actual);

// The first file that differs between two directories, if one does, as
// where_texts_part gives it.
std::optional<std::string> where_files_part(const Files& expected, const Files& actual);

// Records the first difference of a failing test and what reproduces it.
void record_failure(const std::string& first_difference, const std::string& reproduction);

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
    // With beyond_texts after_output, in the check of another implementation:
    // texts that must not follow `out` (tokenecho's heading and the echo of
    // the tokens read before its error).
    std::vector<std::string> never_after_out = {};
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

// What reproduces the row by hand: the program and its arguments, its
// standard input, how its standard streams are set up where not as pipes, its
// limits, the environment added and the files there before.
std::string reproduction(const ProgramCase& row);

// The first thing the run left that the row does not expect, if any, as
// where_texts_part gives it.
std::optional<std::string> first_difference(const ProgramCase& row, const ProgramRun& run, const Files& files);

// Success if the run left exactly what the row expects; else every
// difference, with the row's name.
testing::AssertionResult leaves_what_row_expects(const ProgramCase& row, const ProgramRun& run, const Files& files);

// Runs the row in a fresh directory that holds its files, and fails the test
// unless the run left what the row expects; a failure records its first
// difference and what reproduces it.
void run_and_compare(const ProgramCase& row);

// A plain run of each row, or under E2E_WRAPPER (valgrind's memcheck); its one
// test, Run, is defined in program_test.cpp. Instantiated with
// testing::PrintToStringParamName().
class ProgramTest : public testing::TestWithParam<ProgramCase> {};

}  // namespace e2e

#endif
