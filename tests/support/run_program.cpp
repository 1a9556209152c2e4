// Child-process runner for the end-to-end tests.
#include "run_program.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "descriptors.h"

namespace e2e {
namespace {

// A socket pair in place of a pipe, `read` the child's end. The byte left
// unread at `write` makes the kernel reset the child's end when `write` closes.
Pipe resetting_socket()
{
    int fd[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd) != 0)
        throw_call_failure("socketpair");
    Pipe ends{Fd(fd[0]), Fd(fd[1])};
    if (::write(ends.read.get(), "", 1) != 1)
        throw_call_failure("write");
    return ends;
}

// Never above the limit that the suite was started with: a cap that the
// check sets binds a row's own limit too, and the lower one holds.
void set_limit(int resource, rlim_t bytes)
{
    rlimit started{};
    if (getrlimit(resource, &started) == 0)
        bytes = std::min(bytes, started.rlim_max);
    rlimit limit{bytes, bytes};
    if (setrlimit(resource, &limit) != 0)
        _exit(126);
}

[[noreturn]] void exec_child(const std::vector<char*>& argv, const RunOptions& options, Pipe& in, Pipe& out, Pipe& err)
{
    if (options.input_from == Input::closed)
        close(0);
    else
        dup2(in.read.get(), 0);
    if (const OutputFile* file = std::get_if<OutputFile>(&options.output_to)) {
        int fd = open((options.dir / file->name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            _exit(126);
        dup2(fd, 1);
    } else if (std::get<Output>(options.output_to) == Output::closed) {
        close(1);
    } else {
        dup2(out.write.get(), 1);
    }
    dup2(err.write.get(), 2);
    // As from a shell, and not as run_program itself has it.
    signal(SIGPIPE, SIG_DFL);
    for (const auto& [name, value] : options.environment)
        if (setenv(name.c_str(), value.c_str(), 1) != 0)
            _exit(126);
    if (options.address_space != 0)
        set_limit(RLIMIT_AS, options.address_space);
    if (options.file_size != 0) {
        signal(SIGXFSZ, options.past_file_size == PastFileSize::fails ? SIG_IGN : SIG_DFL);
        set_limit(RLIMIT_FSIZE, options.file_size);
    }
    exec_in(options.dir, argv.data());
}

// A terminal in place of a pipe: `read` its slave side, the child's, `write`
// its master side, to type on. In canonical mode each read takes one line;
// nothing is echoed, no key sends a signal and line ends pass untranslated.
Pipe line_terminal()
{
    PseudoTerminal terminal = open_pseudo_terminal();
    termios t{};
    if (tcgetattr(terminal.slave.get(), &t) != 0)
        throw_call_failure("tcgetattr");
    t.c_iflag = 0;
    t.c_lflag = ICANON;
    if (tcsetattr(terminal.slave.get(), TCSANOW, &t) != 0)
        throw_call_failure("tcsetattr");
    return Pipe(std::move(terminal.slave), std::move(terminal.master));
}

// Adds O_NONBLOCK to the flags that the descriptor has.
void set_nonblocking(const Fd& fd)
{
    const int flags = fcntl(fd.get(), F_GETFL);
    if (flags < 0 || fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0)
        throw_call_failure("fcntl");
}

// A non-blocking pipe that holds all of `input`: the child's reads take it,
// then find nothing waiting while the write end stays open.
Pipe holding(const std::string& input)
{
    Pipe in;
    set_nonblocking(in.write);
    if (!input.empty() && write(in.write.get(), input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("the input does not fit in a pipe");
    set_nonblocking(in.read);
    return in;
}

// Fills the pipe, which the child's writes then find full; the number of
// bytes it took.
size_t fill(const Pipe& out)
{
    set_nonblocking(out.write);
    size_t filled = 0;
    // Whole pages first, then single bytes into whatever room is left.
    for (const size_t chunk : {size_t{4096}, size_t{1}}) {
        const std::string filler(chunk, 'x');
        for (ssize_t n; (n = write(out.write.get(), filler.data(), chunk)) > 0;)
            filled += static_cast<size_t>(n);
        if (errno != EAGAIN)
            throw_call_failure("write");
    }
    return filled;
}

// Everything left to read, once its writers have all gone.
std::string drain(const Fd& fd)
{
    std::string all;
    char buf[65536];
    for (ssize_t n; (n = read(fd.get(), buf, sizeof buf)) != 0;) {
        if (n < 0 && errno != EINTR)
            throw_call_failure("read");
        if (n > 0)
            all.append(buf, static_cast<size_t>(n));
    }
    return all;
}

// The input as typed at the terminal: the end-of-input key ends it at the
// start of a line, and first ends a last line that has no line feed.
std::string typed(const std::string& input)
{
    const bool whole_lines = input.empty() || input.back() == '\n';
    return input + (whole_lines ? "\x04" : "\x04\x04");
}

// The child's standard input, and what the runner writes into it as the
// program runs.
struct InputSide {
    Pipe ends;
    std::string to_write;
    // Kept open until the program ends, rather than closed once written: a
    // terminal, which closing would hang up, dropping the lines that it still
    // holds; and a pipe whose reads must find nothing waiting, not its end.
    bool held_open;
};

InputSide input_side(const RunOptions& options)
{
    switch (options.input_from) {
    case Input::pipe:
        return {Pipe(), options.input, false};
    case Input::closed:
        if (!options.input.empty())
            throw std::runtime_error("input given to a standard input that is closed");
        return {Pipe(), "", false};
    case Input::terminal_lines:
        return {line_terminal(), typed(options.input), true};
    case Input::read_error_after_input:
        return {resetting_socket(), options.input, false};
    case Input::nonblocking:
        return {holding(options.input), "", true};
    }
    throw std::runtime_error("no such standard input");
}

bool output_is(const OutputTo& output, Output kind)
{
    const Output* o = std::get_if<Output>(&output);
    return o != nullptr && *o == kind;
}

// Writes what is left of `to_write` into the child's standard input, as much
// as it takes now; true once there is nothing more to write: all of it
// written, or the program closed its end (EPIPE). A full pipe (EAGAIN) or an
// interrupted write waits for the next poll.
bool type_some(const Fd& in, const std::string& to_write, size_t& written)
{
    const ssize_t n = write(in.get(), to_write.data() + written, to_write.size() - written);
    if (n >= 0) {
        written += static_cast<size_t>(n);
        return written == to_write.size();
    }
    if (errno == EINTR || errno == EAGAIN)
        return false;
    if (errno == EPIPE)
        return true;
    throw_call_failure("write the program's input");
}

}  // namespace

int decode_status(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    return 128 + WTERMSIG(wait_status);
}

ProgramRun run_program(const std::string& program, const RunOptions& options)
{
    signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not kill us
    std::vector<std::string> words = wrapper_words();
    words.push_back(program);
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    InputSide in = input_side(options);
    Pipe out, err;
    if (output_is(options.output_to, Output::reader_gone))
        out.read.close();
    const bool full = output_is(options.output_to, Output::full_pipe);
    const size_t filler = full ? fill(out) : 0;
    pid_t pid = fork();
    if (pid < 0)
        throw_call_failure("fork");
    if (pid == 0)
        exec_child(argv, options, in.ends, out, err);
    in.ends.read.close();
    out.write.close();
    err.write.close();
    Fd& typing_end = in.ends.write;
    set_nonblocking(typing_end);
    bool typing = !in.to_write.empty();
    if (!typing && !in.held_open)
        typing_end.close();
    // A full output is read only once the program has ended.
    const bool collecting_out = !full;

    ProgramRun run;
    size_t written = 0;
    auto deadline = std::chrono::steady_clock::now() + options.timeout;
    while ((collecting_out && out.read.is_open()) || err.read.is_open()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            run.timed_out = true;
            break;
        }
        pollfd fds[3] = {{collecting_out ? out.read.get() : -1, POLLIN, 0}, {err.read.get(), POLLIN, 0},
            {typing ? typing_end.get() : -1, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
            throw_call_failure("poll");
        if (fds[2].revents != 0 && type_some(typing_end, in.to_write, written)) {
            typing = false;
            if (!in.held_open)
                typing_end.close();
        }
        for (int k = 0; k < 2; ++k) {
            if (fds[k].revents == 0)
                continue;
            char buf[65536];
            ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n > 0)
                (k == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
            else
                (k == 0 ? out : err).read.close();
        }
        if (run.out.size() > kOutputCap || run.err.size() > kOutputCap) {
            kill(pid, SIGKILL);
            run.output_capped = true;
            break;
        }
    }
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0)
        if (errno != EINTR)
            throw_call_failure("waitpid");
    run.status = decode_status(wait_status);
    if (!collecting_out && !run.timed_out)
        run.out = drain(out.read).substr(filler);
    return run;
}

}  // namespace e2e
