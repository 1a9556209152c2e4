// Both programs with each input/output call of a run faulted in turn, counted
// from the first statement of main (support/fail_io.c), their standard input
// at a terminal that hands it over a line a read, so that every console read
// is a call of its own. A failed call, or a descriptor that stays broken from
// it on, must end the run as the program promises; a call that transfers part
// of its bytes, or is interrupted once, must change nothing at all.
#include <gtest/gtest.h>

#include <string>

#include "support/fault_runs.h"

namespace e2e {
namespace {

class IoFailureTest : public FaultTest {
protected:
    static Injection injection(const std::string& mode)
    {
        return {.library = FAIL_IO_PATH, .mode = mode, .input_by_lines = true};
    }

    // A write that fails can be any write of standard output: its text, the
    // one of both programs for it, may end the run anywhere.
    static void expect_sound(const std::string& mode)
    {
        const FaultCase& c = GetParam();
        expect_sound_at_each_call(c, injection(mode), true, [&](const FaultRun& clean, const FaultRun& run) {
            return broken_promise(c, clean, run, {"write non riuscita"});
        });
    }

    // Not every call can be shortened or interrupted: one of a byte, or a
    // fclose, is left whole.
    static void expect_unchanged(const std::string& mode)
    {
        expect_sound_at_each_call(GetParam(), injection(mode), false, unlike_clean);
    }
};

TEST_P(IoFailureTest, EachCallFailing) { expect_sound("once"); }

TEST_P(IoFailureTest, EachDescriptorBrokenFromEachCallOn) { expect_sound("from"); }

TEST_P(IoFailureTest, EachCallShort) { expect_unchanged("short"); }

TEST_P(IoFailureTest, EachCallInterrupted) { expect_unchanged("eintr"); }

INSTANTIATE_TEST_SUITE_P(
    IoFailures, IoFailureTest, testing::ValuesIn(fault_cases()), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
