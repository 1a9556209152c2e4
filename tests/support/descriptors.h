// Internal to the support code: a failed system call as an exception,
// descriptors, pipes and pseudo-terminals that close themselves, and the start
// of a child.
#ifndef DESCRIPTORS_H
#define DESCRIPTORS_H

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace e2e {

// Throws the call's name and what errno says of its failure.
[[noreturn]] inline void throw_call_failure(const std::string& call)
{
    throw std::runtime_error(call + ": " + std::strerror(errno));
}

// Owns one descriptor, closed once, when it goes or when closed by hand.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Both ends close on exec: a child keeps only those it is given by dup2.
struct Pipe {
    Fd read;
    Fd write;
    Pipe(Fd read_end, Fd write_end) : read(std::move(read_end)), write(std::move(write_end)) {}
    Pipe()
    {
        int fd[2];
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw_call_failure("pipe2");
        read = Fd(fd[0]);
        write = Fd(fd[1]);
    }
};

// A new pseudo-terminal at the system's default modes, nobody's controlling
// terminal: a program is given `slave`, and `master` is where what is typed
// goes in and what the program writes comes out. Both close on exec; each
// user sets the modes it needs.
struct PseudoTerminal {
    Fd master;
    Fd slave;
};

inline PseudoTerminal open_pseudo_terminal()
{
    Fd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master.is_open() || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0)
        throw_call_failure("posix_openpt");
    char name[64];
    if (ptsname_r(master.get(), name, sizeof name) != 0)
        throw_call_failure("ptsname_r");
    Fd slave(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave.is_open())
        throw_call_failure("open the terminal");
    return {std::move(master), std::move(slave)};
}

// In the child, after its standard streams are set: runs argv (a program
// looked up as the shell would) in `dir`, or in the current directory if that
// is empty. Exit status 126 if the directory cannot be entered, 127 if the
// program cannot start. The program, and valgrind's memcheck that may run it,
// dump no core whatever the caller's limit: a core would be a file that the
// rows do not expect.
[[noreturn]] inline void exec_in(const std::filesystem::path& dir, char* const argv[])
{
    const rlimit no_core{0, 0};
    if (setrlimit(RLIMIT_CORE, &no_core) != 0)
        _exit(126);
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        _exit(126);
    execvp(argv[0], argv);
    _exit(127);
}

}  // namespace e2e

#endif
