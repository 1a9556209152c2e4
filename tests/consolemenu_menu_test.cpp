// consolemenu's menu loop: choices, the discard after a choice, the endings.
#include "support/program_case.h"

namespace e2e {
namespace {

const std::string k255(255, 'a');
const std::string k256(256, 'a');

const ProgramCase kMenuCases[] = {
    {.name = "ExitAtOnce", .input = "0\n", .out = session("fine!")},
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

INSTANTIATE_TEST_SUITE_P(Menu, ProgramTest, testing::ValuesIn(kMenuCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
