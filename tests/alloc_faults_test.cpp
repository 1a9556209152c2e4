// Both programs with each memory allocation of a run made to fail in turn,
// counted from the first statement of main (support/fail_alloc.c): whichever
// fails, the run must end as the program promises, with one of its own texts
// and its own exit status, never with an abort, a hang or a silent failure.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "support/instrumented.h"
#include "support/program_case.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/texts.h"

namespace e2e {
namespace {

struct AllocCase {
    std::string name;
    std::string program = kConsolemenu;
    std::string input;
    Files before = {};
    std::string saved = {};  // the file that the dialogue saves, if any
};

std::ostream& operator<<(std::ostream& os, const AllocCase& c) { return os << c.name; }

// Together they pass through every console read and option of consolemenu
// (a word too long to be held without allocating, a line longer than the
// discard), and through every kind of token, a bad one included, of tokenecho.
const std::string kBlanks(300, ' ');
const AllocCase kCases[] = {
    {.name = "ConsolemenuConsoleReads",
        .input = "1\n42" + kBlanks + "\n2\nuna_parola_troppo_lunga altra\n3\n3\n4 -5\n6\n9\n0\n"},
    {.name = "ConsolemenuSaveAndList",
        .input = "4\nnums.txt\n10 -20 30 !\n5\nnums.txt\n5\nold.txt\n0\n",
        .before = {{"old.txt", "1 2 abc"}},
        .saved = "nums.txt"},
    {.name = "ConsolemenuNegativeCount", .input = "3\n-1\n"},
    {.name = "ConsolemenuMissingFile", .input = "5\nnofile\n"},
    {.name = "TokenechoEveryKind", .program = kTokenecho, .input = "0 2.5 + x1 * ( 03 - x-2 ) / 01e6 ;\n"},
    {.name = "TokenechoOverSeveralLines", .program = kTokenecho, .input = "0 1\n+\nx2 ;\n"},
    {.name = "TokenechoBadToken", .program = kTokenecho, .input = "1 + xy;\n"},
};

struct FailedRun {
    ProgramRun run;
    Files files;  // the working directory afterwards
    std::string allocations = {};  // made from main on, as the library wrote them
};

// Runs the case with its `nth` allocation made to fail (0: none).
FailedRun run_failing(const AllocCase& c, unsigned long nth)
{
    ScratchDir dir;
    dir.write(c.before);
    const ScratchDir count_dir;  // apart, so that the count is no file of the program's
    const std::filesystem::path count = count_dir.path() / "count";
    const RunOptions options{.input = c.input,
        .dir = dir.path(),
        .environment
        = {{"LD_PRELOAD", FAIL_ALLOC_PATH}, {"FAIL_ALLOC_NTH", std::to_string(nth)}, {"FAIL_ALLOC_COUNT", count}},
        .timeout = std::chrono::seconds(10)};
    FailedRun failed{.run = run_program(c.program, options), .files = dir.files()};
    std::ifstream(count) >> failed.allocations;
    return failed;
}

// The first promise of consolemenu that the failed run broke, measured against
// the fault-free run, or "" if it ended soundly.
std::string menu_fault(const AllocCase& c, const FailedRun& clean, const FailedRun& failed)
{
    const ProgramRun& run = failed.run;
    if (run.status != 0)
        return "exit status " + std::to_string(run.status);
    if (!clean.run.out.starts_with(run.out))
        return "standard output not the fault-free one's start:\n" + run.out;
    if (run.err.empty() && !(run.out == clean.run.out && failed.files == clean.files && clean.run.err.empty()))
        return "nothing on standard error, yet the run did not go as the fault-free one";
    if (!run.err.empty() && kMenuErrors.count(run.err) == 0)
        return "standard error not the program's own: " + run.err;
    for (const auto& [name, content] : failed.files) {
        if (name != c.saved) {
            if (c.before.count(name) == 0 || c.before.at(name) != content)
                return name + " created or changed";
        } else if (run.out.find(kSaved) != std::string::npos) {
            if (content != clean.files.at(name))
                return "said saved, but " + name + " holds only " + content;
        } else if (!clean.files.at(name).starts_with(content)) {
            return name + " holds " + content;
        }
    }
    return "";
}

// The first promise of tokenecho that the failed run broke, or "": it either
// ends as the fault-free run or fails with one of its own texts.
std::string echo_fault(const AllocCase& c, const FailedRun& clean, const FailedRun& failed)
{
    const ProgramRun& run = failed.run;
    if (failed.files != c.before)
        return "files created or changed";
    if (run.out == clean.run.out && run.err == clean.run.err && run.status == clean.run.status)
        return "";
    if (run.status != 1)
        return "exit status " + std::to_string(run.status);
    if (kEchoErrors.count(run.err) == 0)
        return "standard error not the program's own: " + run.err;
    if (!clean.run.out.starts_with(run.out))
        return "standard output not the fault-free one's start:\n" + run.out;
    return "";
}

class AllocFailureTest : public testing::TestWithParam<AllocCase> {};

TEST_P(AllocFailureTest, EachAllocationInTurn)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer owns the allocator, and its runtime must come before any preloaded library";
    if (wrapped())
        GTEST_SKIP() << "valgrind owns the allocator, and a preloaded one would be bypassed";
    const AllocCase& c = GetParam();
    const FailedRun clean = run_failing(c, 0);
    ASSERT_FALSE(clean.run.timed_out);
    ASSERT_FALSE(clean.allocations.empty()) << "no count written: the library was not preloaded";
    const unsigned long allocations = std::stoul(clean.allocations);
    const bool menu = c.program == kConsolemenu;
    unsigned long broken = 0;
    for (unsigned long nth = 1; nth <= allocations; ++nth) {
        const FailedRun failed = run_failing(c, nth);
        const std::string fault = failed.run.timed_out ? "no ending within the time"
                                  : menu               ? menu_fault(c, clean, failed)
                                                       : echo_fault(c, clean, failed);
        if (fault.empty())
            continue;
        // The first few are enough to see what goes wrong.
        if (++broken <= 3)
            ADD_FAILURE() << "allocation " << nth << " failed: " << fault << "\nstandard error: " << failed.run.err;
    }
    EXPECT_EQ(broken, 0U) << "runs broke, of " << allocations;
}

INSTANTIATE_TEST_SUITE_P(
    AllocationFailures, AllocFailureTest, testing::ValuesIn(kCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
