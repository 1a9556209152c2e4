// consolemenu's menu loop: choices, the discard after a choice, the endings,
// and the console failing under it.
#include <csignal>

#include "support/program_case.h"

namespace e2e {
namespace {

const std::vector<ProgramCase> kMenuRows = {
    {.name = "ExitAtOnce", .input = "0\n", .out = session(kGoodbye)},
    {.name = "ArgumentsIgnored", .args = {"--help", "-5", "f.txt"}, .input = "0\n", .out = session(kGoodbye)},
    {.name = "ExitWithoutFinalLineFeed", .input = "0", .out = session(kGoodbye)},
    {.name = "EmptyLinesBeforeChoiceAreSkipped", .input = "\n\n  \t\n0\n", .out = session(kGoodbye)},
    {.name = "ZeroFollowedByLettersExits", .input = "0abc\n", .out = session(kGoodbye)},
    {.name = "PlusSignCounts", .input = "+1\n5\n0\n", .out = session(kInt + kRead + "5\n" + kMenuThenGoodbye)},
    {.name = "LeadingZerosCount", .input = "0002\nw\n0\n", .out = session(kWord + kRead + "w\n" + kMenuThenGoodbye)},
    {.name = "NegativeChoice", .input = "-1\n0\n", .out = session(kNoOption + kMenuThenGoodbye)},
    {.name = "ChoiceAboveFive", .input = "6\n0\n", .out = session(kNoOption + kMenuThenGoodbye)},
    {.name = "IntMaxIsNoOption", .input = "2147483647\n0\n", .out = session(kNoOption + kMenuThenGoodbye)},
    {.name = "RestOfChoiceLineNeverReachesOption",
        .input = "1 42\n7\n0\n",
        .out = session(kInt + kRead + "7\n" + kMenuThenGoodbye)},
    {.name = "WordAtMenu", .input = "abc\n0\n", .out = session(""), .err = "bad input"},
    {.name = "AboveIntRange", .input = "2147483648\n0\n", .out = session(""), .err = "bad input"},
    {.name = "BelowIntRange", .input = "-2147483649\n0\n", .out = session(""), .err = "bad input"},
    {.name = "LoneSign", .input = "-\n0\n", .out = session(""), .err = "bad input"},
    {.name = "EndOfInputAtMenu", .input = "", .out = session(""), .err = "bad input"},
    {.name = "EndOfInputAfterBlanks", .input = "\n  \n", .out = session(""), .err = "bad input"},
    {.name = "EndOfInputAfterOptions", .input = "6\n", .out = session(kNoOption + kMenu), .err = "bad input"},
    {.name = "StandardInputClosed", .close_stdin = true, .out = session(""), .err = "bad input"},
    // The discard takes 256 characters, the line feed included.
    {.name = "DiscardOfExactly256EndsTheLine",
        .input = "1" + kDiscardFillButOne + "\n8\n0\n",
        .out = session(kInt + kRead + "8\n" + kMenuThenGoodbye)},
    {.name = "DiscardLeavesWhatLiesBeyond256",
        .input = "1" + kDiscardFill + "7\n0\n",
        .out = session(kInt + kRead + "7\n" + kMenuThenGoodbye)},
    {.name = "RemainderFeedsNextMenuRead",
        .input = "6" + kDiscardFill + "0\n",
        .out = session(kNoOption + kMenu + kGoodbye)},
    {.name = "RemainderThatIsNoNumberEndsRun",
        .input = "6" + kDiscardFill + "zz\n0\n",
        .out = session(kNoOption + kMenu),
        .err = "bad input"},
};

// A read error on standard input (not its end), a read that finds nothing
// waiting, and an output that can no longer be written: a full device or
// pipe, a closed descriptor, or a file that reaches the size limit. A failed
// write shows in the flush before the next read, and the run ends there. The
// console failing during a save or a listing is in consolemenu_files_test.cpp.
const std::vector<ProgramCase> kConsoleFailureRows = {
    {.name = "ReadErrorAtMenu", .read_error_after_input = true, .out = session(""), .err = "bad input"},
    {.name = "ReadErrorInDiscardFailsNextRead",
        .input = "1\n5 ",
        .read_error_after_input = true,
        .out = session(kInt + kRead + "5\n" + kMenu),
        .err = "bad input"},
    // Standard input left non-blocking by whoever started the program.
    {.name = "NothingWaitingAtMenu", .stdin_nonblocking = true, .out = session(""), .err = "bad input"},
    {.name = "FullDeviceAtMenu", .input = "0\n", .stdout_file = "/dev/full", .err = "write non riuscita"},
    {.name = "ClosedAtMenu", .input = "0\n", .close_stdout = true, .err = "write non riuscita"},
    // Standard output left non-blocking, and its reader not keeping up.
    {.name = "FullPipeAtMenu", .input = "0\n", .stdout_full = true, .err = "write non riuscita"},
    // As most filters do, and before any file is touched.
    {.name = "ReaderGoneEndsBySignal",
        .input = "4\nf\n1 2 3 !\n0\n",
        .stdout_reader_gone = true,
        .status = 128 + SIGPIPE},
    {.name = "FullAtGoodbye",
        .input = "0\n",
        .stdout_file = "out",
        .file_size = filled_after(session("")),
        .err = "write non riuscita",
        .after = Files{{"out", session("")}}},
};

INSTANTIATE_TEST_SUITE_P(Menu, ProgramTest, testing::ValuesIn(kMenuRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    ConsoleFailure, ProgramTest, testing::ValuesIn(kConsoleFailureRows), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
