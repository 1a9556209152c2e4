// consolemenu's menu loop: choices, the discard after a choice, the endings,
// and the console failing under it.
#include <csignal>

#include "support/program_case.h"

namespace e2e {
namespace {

const std::string k255(255, 'a');
const std::string k256(256, 'a');

const ProgramCase kMenuCases[] = {
    {.name = "ExitAtOnce", .input = "0\n", .out = session("fine!")},
    {.name = "ArgumentsIgnored", .args = {"--help", "-5", "f.txt"}, .input = "0\n", .out = session("fine!")},
    {.name = "ExitWithoutFinalLineFeed", .input = "0", .out = session("fine!")},
    {.name = "EmptyLinesBeforeChoiceAreSkipped", .input = "\n\n  \t\n0\n", .out = session("fine!")},
    {.name = "ZeroFollowedByLettersExits", .input = "0abc\n", .out = session("fine!")},
    {.name = "PlusSignCounts", .input = "+1\n5\n0\n", .out = session(kInt + "ho letto 5\n" + kFine)},
    {.name = "LeadingZerosCount", .input = "0002\nw\n0\n", .out = session(kWord + "ho letto w\n" + kFine)},
    {.name = "NegativeChoice", .input = "-1\n0\n", .out = session(kNoOption + kFine)},
    {.name = "ChoiceAboveFive", .input = "6\n0\n", .out = session(kNoOption + kFine)},
    {.name = "IntMaxIsNoOption", .input = "2147483647\n0\n", .out = session(kNoOption + kFine)},
    {.name = "RestOfChoiceLineNeverReachesOption",
        .input = "1 42\n7\n0\n",
        .out = session(kInt + "ho letto 7\n" + kFine)},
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
        .input = "1" + k255 + "\n8\n0\n",
        .out = session(kInt + "ho letto 8\n" + kFine)},
    {.name = "DiscardLeavesWhatLiesBeyond256",
        .input = "1" + k256 + "7\n0\n",
        .out = session(kInt + "ho letto 7\n" + kFine)},
    {.name = "RemainderFeedsNextMenuRead", .input = "6" + k256 + "0\n", .out = session(kNoOption + kMenu + "fine!")},
    {.name = "RemainderThatIsNoNumberEndsRun",
        .input = "6" + k256 + "zz\n0\n",
        .out = session(kNoOption + kMenu),
        .err = "bad input"},
};

// Enough integers to overflow the output buffer when they are listed.
std::string many_integers()
{
    std::string listed;
    for (int k = 0; k < 3000; ++k)
        listed += std::to_string(1000000 + k) + '\t';
    return listed;
}

// A limit on the size of the file that takes standard output: everything
// before `shown` went through, its next write fails.
rlim_t filled_after(const std::string& shown) { return shown.size(); }

// A read error on standard input (not its end), and an output that can no
// longer be written: a full device, a closed descriptor, or a file that
// reaches the size limit at a chosen point. A failed write shows in the flush
// before the next read, and the run ends there: no file is opened or changed
// after it.
const ProgramCase kConsoleFailureCases[] = {
    {.name = "ReadErrorAtMenu", .read_error_after_input = true, .out = session(""), .err = "bad input"},
    {.name = "ReadErrorInDiscardFailsNextRead",
        .input = "1\n5 ",
        .read_error_after_input = true,
        .out = session(kInt + "ho letto 5\n" + kMenu),
        .err = "bad input"},
    {.name = "ReadErrorEndsSaveUnsaved",
        .input = "4\nf\n1 2 3\n",
        .read_error_after_input = true,
        .out = session(kName + kWritePrompt),
        .err = "bad input",
        .after = Files{{"f", "1\t2\t3\t"}}},
    {.name = "ReadErrorInNameDiscardEndsSave",
        .before = {{"f", "old"}},
        .input = "4\nf ",
        .read_error_after_input = true,
        .out = session(kName + kWritePrompt),
        .err = "bad input",
        .after = Files{{"f", ""}}},
    {.name = "FullDeviceAtMenu", .input = "0\n", .stdout_file = "/dev/full", .err = "write non riuscita"},
    {.name = "ClosedAtMenu", .input = "0\n", .close_stdout = true, .err = "write non riuscita"},
    // As most filters do, and before any file is touched.
    {.name = "ReaderGoneEndsBySignal",
        .input = "4\nf\n1 2 3 !\n0\n",
        .stdout_reader_gone = true,
        .status = 128 + SIGPIPE},
    {.name = "FullDeviceLeavesFileToSave",
        .before = {{"f", "old"}},
        .input = "4\nf\n1 2 3 !\n0\n",
        .stdout_file = "/dev/full",
        .err = "write non riuscita"},
    // The file would take the closed descriptor's number, and the output.
    {.name = "ClosedCreatesNoFile", .input = "4\nf\n1 2 3 !\n0\n", .close_stdout = true, .err = "write non riuscita"},
    {.name = "FullBeforeNameOpensNoFile",
        .before = {{"f", "old"}},
        .input = "4\nf\n1 2 3 !\n0\n",
        .stdout_file = "out",
        .file_size = filled_after(session("")),
        .err = "write non riuscita",
        .after = Files{{"f", "old"}, {"out", session("")}}},
    {.name = "FullAfterOpenWritesNoInteger",
        .before = {{"f", "old"}},
        .input = "4\nf\n1 2 3 !\n0\n",
        .stdout_file = "out",
        .file_size = filled_after(session(kName)),
        .err = "write non riuscita",
        .after = Files{{"f", ""}, {"out", session(kName)}}},
    {.name = "FullInListing",
        .before = {{"f", many_integers()}},
        .input = "5\nf\n0\n",
        .stdout_file = "out",
        .file_size = filled_after(session(kName + kListing)),
        .err = "write non riuscita",
        .after = Files{{"f", many_integers()}, {"out", session(kName + kListing)}}},
    {.name = "FullAtGoodbye",
        .input = "0\n",
        .stdout_file = "out",
        .file_size = filled_after(session("")),
        .err = "write non riuscita",
        .after = Files{{"out", session("")}}},
};

INSTANTIATE_TEST_SUITE_P(Menu, ProgramTest, testing::ValuesIn(kMenuCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    ConsoleFailure, ProgramTest, testing::ValuesIn(kConsoleFailureCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
