// Rows of the end-to-end tables run with a preloaded library that faults the
// k-th call of one kind, for every k of the run, and the promises that each
// such run is held to, whichever call was faulted.
#ifndef FAULT_INJECTION_H
#define FAULT_INJECTION_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_case.h"

namespace e2e {

// What the faulted call does to the run.
enum class CallFault {
    // It fails: the run must end as the program promises at that point. Every
    // call counted can fail.
    fails,
    // It transfers part of its bytes, or is interrupted before any: the run
    // must be byte for byte the fault-free one. Not every call can be so
    // faulted (one of a single byte, or an fclose).
    is_partial,
};

// How the calls are faulted: the library preloaded and the FAULT_MODE it is
// given.
struct Injection {
    std::filesystem::path library;
    std::string mode;
    CallFault fault = CallFault::fails;
    // What the program writes for the failure of such a call, which may then
    // end the run at any point ("crash!" when memory runs out).
    std::string own_message = {};
    // The standard input of every row run; a row that sets another is refused.
    Input input = Input::pipe;
};

// The fixture of the fault tests, whose parameter is a row: skipped, with the
// reason, where preloading is bypassed or the build cannot run the row.
class FaultTest : public testing::TestWithParam<ProgramCase> {
protected:
    void SetUp() override;
};

// Runs the row fault-free, which must write the library's report, leave what
// the row expects and count some calls; then once with each counted call faulted in turn, each run
// judged by the rules of `how.fault`. As the fault moves later, a run that
// ends on an error never shows less output than one that ended on an error
// at an earlier call.
void expect_sound_at_each_call(const ProgramCase& row, const Injection& how);

}  // namespace e2e

#endif
