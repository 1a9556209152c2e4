// Child-process runner for the end-to-end tests.
#include "run_program.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "descriptors.h"
#include "instrumented.h"

namespace e2e {
namespace {

std::vector<std::string> wrapper_words()
{
    std::vector<std::string> words;
    if (const char* w = std::getenv("E2E_WRAPPER")) {
        std::istringstream in(w);
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    return words;
}

// A socket pair in place of a pipe, `read` the child's end. The byte left
// unread at `write` makes the kernel reset the child's end when `write` closes.
Pipe resetting_socket()
{
    int fd[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd) != 0)
        fail("socketpair");
    Pipe ends{Fd(fd[0]), Fd(fd[1])};
    if (::write(ends.read.get(), "", 1) != 1)
        fail("write");
    return ends;
}

void set_limit(int resource, rlim_t bytes)
{
    rlimit limit{bytes, bytes};
    if (setrlimit(resource, &limit) != 0)
        _exit(126);
}

[[noreturn]] void exec_child(const std::vector<char*>& argv, const RunOptions& options, Pipe& in, Pipe& out, Pipe& err)
{
    if (options.close_stdin)
        close(0);
    else
        dup2(in.read.get(), 0);
    if (options.close_stdout) {
        close(1);
    } else if (options.stdout_file.empty()) {
        dup2(out.write.get(), 1);
    } else {
        int fd = open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            _exit(126);
        dup2(fd, 1);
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
        fail("tcgetattr");
    t.c_iflag = 0;
    t.c_lflag = ICANON;
    if (tcsetattr(terminal.slave.get(), TCSANOW, &t) != 0)
        fail("tcsetattr");
    return Pipe(std::move(terminal.slave), std::move(terminal.master));
}

void set_nonblocking(const Fd& fd)
{
    if (fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) | O_NONBLOCK) != 0)
        fail("fcntl");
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
            fail("write");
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
            fail("read");
        if (n > 0)
            all.append(buf, static_cast<size_t>(n));
    }
    return all;
}

Pipe standard_input(const RunOptions& options)
{
    if (options.read_error_after_input)
        return resetting_socket();
    if (options.input_by_lines)
        return line_terminal();
    if (options.stdin_nonblocking)
        return holding(options.input);
    return Pipe();
}

// The input as typed at the terminal: the end-of-input key ends it at the
// start of a line, and first ends a last line that has no line feed.
std::string typed(const std::string& input)
{
    const bool whole_lines = input.empty() || input.back() == '\n';
    return input + (whole_lines ? "\x04" : "\x04\x04");
}

}  // namespace

int decode_status(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    return 128 + WTERMSIG(wait_status);
}

bool wrapped() { return !wrapper_words().empty(); }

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

    Pipe in = standard_input(options);
    Pipe out, err;
    const std::string input = options.input_by_lines ? typed(options.input) : options.input;
    if (options.stdout_reader_gone)
        out.read.close();
    const size_t filler = options.stdout_full ? fill(out) : 0;
    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
        exec_child(argv, options, in, out, err);
    in.read.close();
    out.write.close();
    err.write.close();
    fcntl(in.write.get(), F_SETFL, O_NONBLOCK);
    // A terminal stays open until the program ends: closing it would hang it
    // up and drop the lines that it still holds. So does a pipe whose reads
    // must find nothing waiting rather than its end.
    const bool held_open = options.input_by_lines || options.stdin_nonblocking;
    bool typing = !options.close_stdin && !options.stdin_nonblocking && !input.empty();
    if (!typing && !held_open)
        in.write.close();
    // A full output is read only once the program has ended.
    const bool collecting_out = !options.stdout_full;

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
            {typing ? in.write.get() : -1, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
            fail("poll");
        if (fds[2].revents != 0) {
            ssize_t n = write(in.write.get(), input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            if (n < 0 || written == input.size()) {
                typing = false;
                if (!held_open)
                    in.write.close();
            }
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
    }
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0)
        if (errno != EINTR)
            fail("waitpid");
    run.status = decode_status(wait_status);
    if (!collecting_out && !run.timed_out)
        run.out = drain(out.read).substr(filler);
    return run;
}

}  // namespace e2e
