// Both programs run out of memory: under a limit on their address space, a
// run that asks for too much ends as each program reports an exhausted memory.
#include "support/program_case.h"
#include "tables.h"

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

}  // namespace

// The same limit for every case: those that fit show it leaves room to run.
const std::vector<ProgramCase> kMemoryRows = {
    {.name = "ConsolemenuCountTooLarge",
        .input = "3\n2147483647\n1 2 3\n0\n",
        .address_space = kAddressSpace,
        .out = from_banner(kInt),
        .err = "crash!"},
    {.name = "ConsolemenuCountThatFits",
        .input = "3\n3\n1 2 3\n0\n",
        .address_space = kAddressSpace,
        .out = from_banner(kInt + sequence_prompt(3) + "1 2 3 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "TokenechoExpressionTooLong",
        .beyond_texts = {Beyond::after_output, Departure::open_choice,
            "how tokenecho ends when its tokens outgrow memory: what it writes after the prompt, on which stream, and "
            "its exit status, so long as neither the heading nor the echo follows"},
        .program = Program::tokenecho,
        .input = kTooManyTokens,
        .address_space = kAddressSpace,
        .out = kEchoPrompt,
        .err = "crash!\n",
        .status = 1,
        // However many tokens were read, their echo would begin so.
        .never_after_out = never_after_prompt("+ + ")},
    {.name = "TokenechoExpressionThatFits",
        .program = Program::tokenecho,
        .input = "0 2.5 + x1 ;\n",
        .address_space = kAddressSpace,
        .out = echoed("2.5 + x1 ; ")},
};

INSTANTIATE_TEST_SUITE_P(Memory, ProgramTest, testing::ValuesIn(kMemoryRows), testing::PrintToStringParamName());

}  // namespace e2e
