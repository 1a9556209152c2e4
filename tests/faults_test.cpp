// Both programs under faults: memory that runs out, standard input that ends
// at each kind of prompt, a device in place of an integer file.
#include <sys/resource.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/instrumented.h"
#include "support/menu_case.h"

namespace e2e {
namespace {

// Either program starts and runs a short session in about 6 MiB of address
// space; 32 MiB leaves it five times that, yet a count of 2147483647 asks for
// 8 GiB, and tokenecho's vector of 16-byte tokens cannot grow past about a
// million of them.
constexpr rlim_t kAddressSpace = rlim_t{32} << 20;
// Four times the tokens that exhaust kAddressSpace; without a ';' the run
// ends on "bad token" if memory lasts.
const std::string kTooManyTokens(std::size_t{4} << 20, '+');

struct FaultCase {
    std::string name;
    const char* program;
    std::string input;
    std::string out;
    std::string err;
    int status;
    Files before = {};
    std::optional<Files> after = {};  // unset: as before
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

std::string fault_name(const testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

void expect_run(const FaultCase& c, rlim_t address_space)
{
    RunOptions options;
    options.input = c.input;
    options.address_space = address_space;
    expect_scratch_run(c.program, options, c.before, c.after.value_or(c.before), c.out, c.err, c.status);
}

// The same limit for every case: those that fit show it leaves room to run.
const FaultCase kMemoryCases[] = {
    {"ConsolemenuCountTooLarge", CONSOLEMENU_PATH, "3\n2147483647\n1 2 3\n0\n", session(kInt), "crash!", 0},
    {"ConsolemenuCountThatFits", CONSOLEMENU_PATH, "3\n3\n1 2 3\n0\n",
        session(kInt + sequence_prompt(3) + "1 2 3 fine sequenza\n" + kFine), "", 0},
    {"TokenechoExpressionTooLong", TOKENECHO_PATH, kTooManyTokens, kEchoPrompt, "crash!\n", 1},
    {"TokenechoExpressionThatFits", TOKENECHO_PATH, "0 2.5 + x1 ;\n", kEchoPrompt + kEchoHeading + "2.5 + x1 ; ", "",
        0},
};

class MemoryTest : public testing::TestWithParam<FaultCase> {};

TEST_P(MemoryTest, Run)
{
    if (wrapped())
        GTEST_SKIP() << "the address-space limit would bind the wrapper, not the program";
    if (kAddressSanitizer)
        GTEST_SKIP() << "a program built with AddressSanitizer reserves far more address space than the limit";
    expect_run(GetParam(), kAddressSpace);
}

INSTANTIATE_TEST_SUITE_P(Memory, MemoryTest, testing::ValuesIn(kMemoryCases), fault_name);

const FaultCase kEndOfInputCases[] = {
    {"IntAfterChoiceWithoutLineFeed", CONSOLEMENU_PATH, "1", session(kInt), "non e' un intero", 0},
    {"IntAfterBlankLines", CONSOLEMENU_PATH, "1\n \n\n", session(kInt), "non e' un intero", 0},
    {"SequenceWithNoElement", CONSOLEMENU_PATH, "3\n2\n", session(kInt + sequence_prompt(2)),
        "non e' una sequenza di <n> interi", 0},
    {"EmptySequenceEchoedThenMenu", CONSOLEMENU_PATH, "3\n0\n",
        session(kInt + sequence_prompt(0) + "fine sequenza\n" + kMenu), "bad input", 0},
    {"WriterNameAfterChoiceWithoutLineFeed", CONSOLEMENU_PATH, "4", session(kName), "non e' una stringa", 0},
    {"WriterNameWithoutLineFeed", CONSOLEMENU_PATH, "4\nf", session(kName + kWritePrompt + kSaved + kMenu), "bad input",
        0, {}, Files{{"f", ""}}},
    {"WriterNoIntegerEmptiesFile", CONSOLEMENU_PATH, "4\nf\n", session(kName + kWritePrompt + kSaved + kMenu),
        "bad input", 0, {{"f", "1\t2\t"}}, Files{{"f", ""}}},
    {"ReaderNameAfterChoiceWithoutLineFeed", CONSOLEMENU_PATH, "5", session(kName), "non e' una stringa", 0,
        {{"f", "1\t"}}},
    {"ReaderNameWithoutLineFeed", CONSOLEMENU_PATH, "5\nf", session(kName + kListing + "4\t" + kComplete + kMenu),
        "bad input", 0, {{"f", "4\t"}}},
    {"TokenechoBlankLinesOnly", TOKENECHO_PATH, " \n\t\n\n", kEchoPrompt, "bad token\n", 1},
    {"TokenechoRightAfterX", TOKENECHO_PATH, "1 + x", kEchoPrompt, "bad token\n", 1},
    {"TokenechoZeroThenBlankLines", TOKENECHO_PATH, "1 + 0\n\n", kEchoPrompt, "bad token\n", 1},
    {"TokenechoXThenBlankLines", TOKENECHO_PATH, "x \n \n", kEchoPrompt, "bad token\n", 1},
};

class EndOfInputTest : public testing::TestWithParam<FaultCase> {};

TEST_P(EndOfInputTest, Run) { expect_run(GetParam(), 0); }

INSTANTIATE_TEST_SUITE_P(EndOfInput, EndOfInputTest, testing::ValuesIn(kEndOfInputCases), fault_name);

// /dev/full reads as an endless run of NUL bytes, none of them an integer.
TEST(FileFaultTest, ReaderOnFullDevice)
{
    expect_session({"ReaderOnFullDevice", "5\n/dev/full\n0\n", session(kName + kListing + kJunk + kFine), ""});
}

}  // namespace
}  // namespace e2e
