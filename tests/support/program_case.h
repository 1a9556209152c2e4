// One end-to-end case of either program: how it runs (input, files there
// before) and exactly what it must leave (output, errors, status, files); and
// ProgramTest, the one test that every table of cases instantiates.
#ifndef PROGRAM_CASE_H
#define PROGRAM_CASE_H

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "texts.h"

namespace e2e {

// The programs under test, where the build put them: e2e_support passes the
// paths to every target that links it.
inline constexpr const char kConsolemenu[] = CONSOLEMENU_PATH;
inline constexpr const char kTokenecho[] = TOKENECHO_PATH;

// Every case runs in a fresh directory of its own.
struct ProgramCase {
    std::string name;
    std::string program = kConsolemenu;
    std::vector<std::string> args = {};  // on the command line, after the program's name
    Files before = {};  // the files in the directory at the start
    std::string input = {};  // standard input, all of it
    bool close_stdin = false;  // no standard input at all instead
    bool read_error_after_input = false;  // a read fails once `input` is consumed
    // Standard output sent there, a relative name in the case's directory;
    // `out` then sees none of it.
    std::filesystem::path stdout_file = {};
    bool close_stdout = false;  // no standard output at all
    bool stdout_reader_gone = false;  // a pipe whose reader has closed
    // RLIMIT_AS in bytes, 0 none; skipped for an instrumented program, on
    // which the limit would bind the instruments.
    rlim_t address_space = 0;
    rlim_t file_size = 0;  // RLIMIT_FSIZE in bytes, 0 none: writes past it fail
    std::string out = {};
    std::string err = {};
    int status = 0;
    std::optional<Files> after = {};  // the whole directory at the end; unset: as before
};

// A case prints as its name, which also names its test.
inline std::ostream& operator<<(std::ostream& os, const ProgramCase& c) { return os << c.name; }

// Instantiated with testing::PrintToStringParamName(); its one test, Run, is
// defined in program_test.cpp.
class ProgramTest : public testing::TestWithParam<ProgramCase> {};

}  // namespace e2e

#endif
