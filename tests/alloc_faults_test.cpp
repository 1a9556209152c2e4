// The rows of both programs marked each_call_faulted, their standard input a
// pipe, with each memory allocation of a run made to fail in turn, counted
// from the first statement of main (support/fail_alloc.c), and with every
// allocation failing from that one on, memory that stays exhausted: whichever
// fails, the run must end as the program promises, with a text that can end
// it at that point and its own exit status, never with an abort, a hang or a
// silent failure.
#include <gtest/gtest.h>

#include <string>

#include "support/fault_injection.h"
#include "tables.h"

namespace e2e {
namespace {

class AllocFailureTest : public FaultTest {
protected:
    // An exhausted memory can interrupt anything: its own text, "crash!", may
    // end the run anywhere.
    static Injection injection(const std::string& mode)
    {
        return {.library = FAIL_ALLOC_PATH,
            .mode = mode,
            .fault = CallFault::fails,
            .own_message = "crash!",
            .input = Input::pipe};
    }
};

TEST_P(AllocFailureTest, EachAllocationInTurn) { expect_sound_at_each_call(GetParam(), injection("once")); }

TEST_P(AllocFailureTest, EveryAllocationFromEachOn) { expect_sound_at_each_call(GetParam(), injection("from")); }

INSTANTIATE_TEST_SUITE_P(
    AllocationFailures, AllocFailureTest, testing::ValuesIn(fault_test_rows()), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
