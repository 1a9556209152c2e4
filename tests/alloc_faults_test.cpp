// Both programs with each memory allocation of a run made to fail in turn,
// counted from the first statement of main (support/fail_alloc.c), and with
// every allocation failing from that one on, memory that stays exhausted:
// whichever fails, the run must end as the program promises, with a text that
// can end it at that point and its own exit status, never with an abort, a
// hang or a silent failure.
#include <gtest/gtest.h>

#include <string>

#include "support/fault_runs.h"

namespace e2e {
namespace {

class AllocFailureTest : public FaultTest {
protected:
    // An exhausted memory can interrupt anything: its own text, "crash!", may
    // end the run anywhere.
    static void expect_sound(const std::string& mode)
    {
        const FaultCase& c = GetParam();
        expect_sound_at_each_call(c, {.library = FAIL_ALLOC_PATH, .mode = mode}, true,
            [&](const FaultRun& clean, const FaultRun& run) { return broken_promise(c, clean, run, {"crash!"}); });
    }
};

TEST_P(AllocFailureTest, EachAllocationInTurn) { expect_sound("once"); }

TEST_P(AllocFailureTest, EveryAllocationFromEachOn) { expect_sound("from"); }

INSTANTIATE_TEST_SUITE_P(
    AllocationFailures, AllocFailureTest, testing::ValuesIn(fault_cases()), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
