// The two programs under test, as a row names them; where each one is (where
// the build put it, or another implementation named at run time); and what
// runs them.
#ifndef PROGRAMS_H
#define PROGRAMS_H

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

enum class Program { consolemenu, tokenecho };

// Its name, as a user types it.
std::string name_of(Program program);

inline std::ostream& operator<<(std::ostream& os, Program program) { return os << name_of(program); }

// The file that runs: the path in E2E_CONSOLEMENU or E2E_TOKENECHO where that
// is set and not empty, else the one that the build made.
std::string path_of(Program program);

// The command that E2E_WRAPPER names (blank-separated words, valgrind's
// memcheck say), which then runs each program; empty where it is unset.
std::vector<std::string> wrapper_words();

// Whether the programs run under that command, which runs them on its own
// allocator and in its own address space.
bool wrapped();

// Whether this run checks another implementation (E2E_CHECK set and not
// empty): then only the programs named by their variables run, and what a row
// holds beyond the dialogue's texts is left out.
bool checking_another_implementation();

// In the check of another implementation, whether the program is one of those
// under check: its variable is set.
bool under_check(Program program);

// How long one run may take before it is killed: E2E_TIME_LIMIT seconds where
// that is set, else 60.
std::chrono::seconds run_time_limit();

// Whether the check of a student's tree has spent the student's time:
// E2E_DEADLINE, in seconds since the epoch, is set and past.
bool past_check_deadline();

}  // namespace e2e

#endif
