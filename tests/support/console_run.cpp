// A program at a pseudo-terminal or on pipes: start, read what it shows, type lines.
#include "console_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <utmp.h>

#include <algorithm>
#include <thread>

#include "run_program.h"

namespace e2e {
namespace {

// Runs in the child, on the terminal's slave side, before the program starts,
// so that no byte the program writes passes through the default settings.
void set_up_terminal()
{
    termios t{};
    if (tcgetattr(0, &t) != 0)
        _exit(126);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (tcsetattr(0, TCSANOW, &t) != 0)
        _exit(126);
}

}  // namespace

ConsoleRun::ConsoleRun(Console console, const std::string& program, const std::filesystem::path& dir)
    : console_(console)
{
    std::string name = program;
    char* const argv[] = {name.data(), nullptr};
    if (console == Console::terminal) {
        PseudoTerminal terminal = open_pseudo_terminal();
        pid_ = fork();
        if (pid_ < 0)
            throw_call_failure("fork");
        if (pid_ == 0) {
            // A session of its own, whose controlling terminal this is, on
            // every standard stream: as a program started at a real terminal.
            if (login_tty(terminal.slave.get()) != 0)
                _exit(126);
            set_up_terminal();
            exec_in(dir, argv);
        }
        terminal.slave.close();
        typed_ = Fd(fcntl(terminal.master.get(), F_DUPFD_CLOEXEC, 0));
        if (!typed_.is_open())
            throw_call_failure("fcntl");
        shown_ = std::move(terminal.master);
        return;
    }
    signal(SIGPIPE, SIG_IGN);  // typing at a program that has ended must not kill the test
    Pipe typed;
    Pipe shown;
    pid_ = fork();
    if (pid_ < 0)
        throw_call_failure("fork");
    if (pid_ == 0) {
        dup2(typed.read.get(), 0);
        dup2(shown.write.get(), 1);
        dup2(shown.write.get(), 2);
        exec_in(dir, argv);
    }
    // Only the child keeps these ends: the program's exit then closes the last
    // writer of what it shows, and shown_ comes to its end.
    typed.read.close();
    shown.write.close();
    typed_ = std::move(typed.write);
    shown_ = std::move(shown.read);
}

ConsoleRun::~ConsoleRun()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int ignored = 0;
        while (waitpid(pid_, &ignored, 0) < 0 && errno == EINTR) {}
    }
}

bool ConsoleRun::read_until(std::chrono::steady_clock::time_point deadline)
{
    while (!closed_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{shown_.get(), POLLIN, 0};
        int ready = poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            throw_call_failure("poll");
        if (ready <= 0)
            continue;
        char buf[4096];
        ssize_t n = read(shown_.get(), buf, sizeof buf);
        if (n > 0) {
            pending_.append(buf, static_cast<size_t>(n));
            // A program that shows more than any dialogue does is ended, and
            // its dialogue fails at what it showed last.
            if (pending_.size() > kOutputCap) {
                kill(pid_, SIGKILL);
                closed_ = true;
            }
            return true;
        }
        // Linux reports a terminal whose slave side every process has closed
        // as EIO; anything unread was delivered before it.
        if (n == 0 || errno == EIO)
            closed_ = true;
        else if (errno != EINTR && errno != EAGAIN)
            throw_call_failure("read from the program");
    }
    return false;
}

bool ConsoleRun::wait_for(const std::string& text, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        size_t n = std::min(pending_.size(), text.size());
        if (pending_.compare(0, n, text, 0, n) != 0)
            return false;
        if (n == text.size()) {
            pending_.erase(0, n);
            return true;
        }
        if (!read_until(deadline))
            return false;
    }
}

bool ConsoleRun::quiet(std::chrono::milliseconds period)
{
    const size_t before = pending_.size();
    auto deadline = std::chrono::steady_clock::now() + period;
    while (read_until(deadline)) {}
    return !closed_ && pending_.size() == before;
}

void ConsoleRun::type(const std::string& line) { press(line + "\n"); }

void ConsoleRun::type_without_enter(const std::string& text)
{
    press(console_ == Console::terminal ? text + "\x04" : text);
}

void ConsoleRun::end_input()
{
    if (console_ == Console::terminal)
        press("\x04");
    else
        typed_.close();
}

void ConsoleRun::press(const std::string& keys)
{
    size_t written = 0;
    while (written < keys.size()) {
        ssize_t n = write(typed_.get(), keys.data() + written, keys.size() - written);
        if (n < 0 && errno != EINTR)
            throw_call_failure("write to the program");
        if (n > 0)
            written += static_cast<size_t>(n);
    }
}

int ConsoleRun::wait_exit(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (read_until(deadline)) {}
    while (pid_ > 0) {
        int wait_status = 0;
        pid_t done = waitpid(pid_, &wait_status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return decode_status(wait_status);
        }
        if (done < 0 && errno != EINTR)
            throw_call_failure("waitpid");
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

}  // namespace e2e
