// The shared part of the fault-injection tests: the dialogues they run, a run
// with a preloaded library that faults its k-th call of one kind, and the
// promises every such run is held to, whichever call was faulted.
#ifndef FAULT_RUNS_H
#define FAULT_RUNS_H

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "program_case.h"
#include "run_program.h"

namespace e2e {

// A dialogue, with exactly what its fault-free run leaves.
struct FaultCase {
    std::string name;
    std::string program = kConsolemenu;
    std::string input;
    Files before = {};
    Files saved = {};  // the files that the dialogue writes, with what they then hold
    std::string out;
    std::string err = {};
    int status = 0;
};

inline std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

// Together they pass through every console read and option of consolemenu, a
// save, the listing of a good file and of a file with junk, an error of each
// program's own, and every kind of token of tokenecho.
const std::vector<FaultCase>& fault_cases();

// How the calls are faulted: the library preloaded, the FAULT_MODE it is given.
struct Injection {
    std::string library;
    std::string mode = "once";
    bool input_by_lines = false;  // standard input at a terminal, a line a read
};

struct FaultRun {
    ProgramRun run;
    Files files;  // the working directory afterwards
    bool reported = false;  // whether the library wrote its report
    unsigned long calls = 0;  // counted by the library from main on
    std::string faulted = {};  // the first call faulted, "malloc" or "write 1" say, or ""
};

// Why a preloaded library would not fault the program's calls here, or "":
// its instruments would own them.
std::string preloading_bypassed();

// The fixture of both fault tests, whose parameter is a case of
// fault_cases(): skipped, with the reason, where preloading is bypassed.
class FaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        if (const std::string why = preloading_bypassed(); !why.empty())
            GTEST_SKIP() << why;
    }
};

// The first promise that a faulted run broke, or "" if it ended soundly: the
// fault-free run's end, or an error that can end the run at that point, the
// message of the read or open pending there, or one of `anywhere`.
std::string broken_promise(
    const FaultCase& c, const FaultRun& clean, const FaultRun& run, const std::set<std::string>& anywhere);

// "" if the run is, byte for byte, the fault-free one.
std::string unlike_clean(const FaultRun& clean, const FaultRun& run);

// Runs the case fault-free, checks it against what the case expects, then
// once with each of its counted calls faulted in turn, judged by `judge`
// ("" if sound). When `each_faulted`, the library must report a call faulted
// at every count; else at one at least. As the fault moves later, a run that
// ends on an error never shows less output than one that ended on an error
// at an earlier call.
void expect_sound_at_each_call(const FaultCase& c, const Injection& how, bool each_faulted,
    const std::function<std::string(const FaultRun& clean, const FaultRun& run)>& judge);

}  // namespace e2e

#endif
