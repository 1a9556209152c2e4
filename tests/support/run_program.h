// Runs a built program as a child process, with given standard input and in a
// given directory, and collects its standard output, standard error and exit
// status, so end-to-end tests can compare them byte for byte.
#ifndef RUN_PROGRAM_H
#define RUN_PROGRAM_H

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "programs.h"

namespace e2e {

// What a write past RunOptions::file_size does.
enum class PastFileSize {
    fails,  // fails (EFBIG), as on a disk that has just filled up: SIGXFSZ is ignored
    kills,  // kills the program: SIGXFSZ at its default action, as a shell leaves it
};

// Where a run's standard input comes from. Each hands over all of
// RunOptions::input, but `closed`, which takes none.
enum class Input {
    pipe,  // a pipe, closed once all of `input` is in it
    closed,  // no standard input at all
    // A terminal that hands the input over one line a read, as typed lines
    // reach a program, then ends it with the end-of-input key.
    terminal_lines,
    // A socket that the other end resets: once `input` is consumed, the next
    // read fails (ECONNRESET), the ones after it find the end.
    read_error_after_input,
    // A non-blocking pipe that holds all of `input` from the start and stays
    // open: once `input` is consumed, a read finds nothing waiting (EAGAIN).
    // `input` must fit in the pipe.
    nonblocking,
};

// Where a run's standard output goes, when not to a file.
enum class Output {
    pipe,  // a pipe, read into ProgramRun::out
    closed,  // no standard output at all
    reader_gone,  // a pipe that nobody reads any more
    // A non-blocking pipe that is full from the start, read only once the
    // program has ended: every write fails (EAGAIN).
    full_pipe,
};

// Standard output sent to a file, created or emptied first; ProgramRun::out
// then sees none of it. A relative name is taken in RunOptions::dir.
struct OutputFile {
    std::filesystem::path name;
};

using OutputTo = std::variant<Output, OutputFile>;

struct RunOptions {
    std::vector<std::string> args = {};  // given to the program after its name
    std::string input = {};
    Input input_from = Input::pipe;
    OutputTo output_to = Output::pipe;
    std::filesystem::path dir = {};  // working directory, current if empty
    // Added to the child's environment, each replacing a variable of that name.
    std::map<std::string, std::string> environment = {};
    rlim_t address_space = 0;  // RLIMIT_AS of the child in bytes, 0 none
    rlim_t file_size = 0;  // RLIMIT_FSIZE of the child in bytes, 0 none
    PastFileSize past_file_size = PastFileSize::fails;
    std::chrono::seconds timeout = run_time_limit();  // the child is killed after this
};

// What a run's standard output, or its standard error, may hold: a program
// that writes on past it is killed, so that it cannot fill the suite's memory.
inline constexpr size_t kOutputCap = size_t{64} << 20;

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or 128 + signal number
    bool timed_out = false;
    bool output_capped = false;  // killed past kOutputCap
};

// The command named by E2E_WRAPPER (blank-separated words, valgrind for
// instance) is put before the program when the variable is set.
ProgramRun run_program(const std::string& program, const RunOptions& options);

// The exit status of a status that waitpid gave, or 128 + signal number.
int decode_status(int wait_status);

}  // namespace e2e

#endif
