// The rows of both programs marked each_call_faulted, with each input/output
// call of a run faulted in turn, counted from the first statement of main
// (support/fail_io.c), their standard input at a terminal that hands it over
// a line a read, so that every console read is a call of its own. A failed
// call, or a descriptor that stays broken from it on, must end the run as the
// program promises; a call that transfers part of its bytes, or is
// interrupted once, must change nothing at all.
#include <gtest/gtest.h>

#include <string>

#include "support/fault_injection.h"
#include "tables.h"

namespace e2e {
namespace {

class IoFailureTest : public FaultTest {
protected:
    // A write that fails can be any write of standard output: its text, the
    // one of both programs for it, may end the run anywhere.
    static Injection injection(const std::string& mode, CallFault fault)
    {
        return {.library = FAIL_IO_PATH,
            .mode = mode,
            .fault = fault,
            .own_message = "write non riuscita",
            .input = Input::terminal_lines};
    }
};

TEST_P(IoFailureTest, EachCallFailing) { expect_sound_at_each_call(GetParam(), injection("once", CallFault::fails)); }

TEST_P(IoFailureTest, EachDescriptorBrokenFromEachCallOn)
{
    expect_sound_at_each_call(GetParam(), injection("from", CallFault::fails));
}

TEST_P(IoFailureTest, EachCallShort)
{
    expect_sound_at_each_call(GetParam(), injection("short", CallFault::is_partial));
}

TEST_P(IoFailureTest, EachCallInterrupted)
{
    expect_sound_at_each_call(GetParam(), injection("eintr", CallFault::is_partial));
}

INSTANTIATE_TEST_SUITE_P(
    IoFailures, IoFailureTest, testing::ValuesIn(fault_test_rows()), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
