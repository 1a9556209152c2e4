// A program run at a console, a pseudo-terminal or plain pipes, so that a test
// can type at its prompts as a user does and see exactly what it shows.
#ifndef CONSOLE_RUN_H
#define CONSOLE_RUN_H

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "descriptors.h"

namespace e2e {

// The terminal reads whole lines (the program gets a line once Enter is
// typed), but it neither echoes what is typed nor turns "\n" into "\r\n": what
// it shows is then, byte for byte, what the program wrote on its standard
// output and standard error, and compares with the very texts that the runs
// on pipes expect, without splicing every typed line into them.
// On pipes, standard output and standard error share one pipe, as they share
// the terminal, and what is typed goes down another.
enum class Console { terminal, pipes };

inline std::ostream& operator<<(std::ostream& os, Console console)
{
    return os << (console == Console::terminal ? "Terminal" : "Pipes");
}

class ConsoleRun {
public:
    ConsoleRun(Console console, const std::string& program, const std::filesystem::path& dir);
    ~ConsoleRun();
    ConsoleRun(const ConsoleRun&) = delete;
    ConsoleRun& operator=(const ConsoleRun&) = delete;

    // Waits until the terminal has shown exactly `text` after what earlier
    // waits took, and takes it. False as soon as it shows something else, or
    // if the program ends or the time runs out first.
    bool wait_for(const std::string& text, std::chrono::milliseconds timeout);
    // True if the terminal shows nothing new for the whole period and the
    // program is still running.
    bool quiet(std::chrono::milliseconds period);
    // Types the line, then Enter.
    void type(const std::string& line);
    // Types the text and hands it over without Enter: at a terminal by the
    // end-of-input key, which in the middle of a line ends no input; on pipes
    // by writing it.
    void type_without_enter(const std::string& text);
    // Types the end-of-input key (Ctrl-D) at the start of a line; on pipes,
    // closes the program's standard input.
    void end_input();
    // Waits for the program to end and returns its exit status (128 + signal
    // number if a signal ended it), or -1 if it still runs at the timeout.
    int wait_exit(std::chrono::milliseconds timeout);
    // What the terminal has shown that no wait has taken.
    const std::string& unmatched() const { return pending_; }

private:
    void press(const std::string& keys);
    // Reads what the terminal shows until the deadline; false if nothing
    // came because the time ran out or the program closed the terminal.
    bool read_until(std::chrono::steady_clock::time_point deadline);

    Console console_;
    Fd shown_;  // what the program shows is read here
    // What is typed is written here: a pipe to the program's standard input,
    // or at a terminal a second descriptor of the one shown_ reads.
    Fd typed_;
    pid_t pid_ = -1;
    bool closed_ = false;
    std::string pending_;
};

}  // namespace e2e

#endif
