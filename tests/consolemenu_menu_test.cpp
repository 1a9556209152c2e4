// consolemenu's menu loop: choices, the discard after a choice, the endings.
#include "support/menu_case.h"

namespace e2e {
namespace {

const std::string k255(255, 'a');
const std::string k256(256, 'a');

const MenuCase kMenuCases[] = {
    {"ExitAtOnce", "0\n", session("fine!"), ""},
    {"ExitWithoutFinalLineFeed", "0", session("fine!"), ""},
    {"EmptyLinesBeforeChoiceAreSkipped", "\n\n  \t\n0\n", session("fine!"), ""},
    {"ZeroFollowedByLettersExits", "0abc\n", session("fine!"), ""},
    {"PlusSignCounts", "+1\n5\n0\n", session(kInt + "ho letto 5\n" + kFine), ""},
    {"LeadingZerosCount", "0002\nw\n0\n", session(kWord + "ho letto w\n" + kFine), ""},
    {"NegativeChoice", "-1\n0\n", session(kNoOption + kFine), ""},
    {"ChoiceAboveFive", "6\n0\n", session(kNoOption + kFine), ""},
    {"IntMaxIsNoOption", "2147483647\n0\n", session(kNoOption + kFine), ""},
    {"RestOfChoiceLineNeverReachesOption", "1 42\n7\n0\n", session(kInt + "ho letto 7\n" + kFine), ""},
    {"WordAtMenu", "abc\n0\n", session(""), "bad input"},
    {"AboveIntRange", "2147483648\n0\n", session(""), "bad input"},
    {"BelowIntRange", "-2147483649\n0\n", session(""), "bad input"},
    {"LoneSign", "-\n0\n", session(""), "bad input"},
    {"EndOfInputAtMenu", "", session(""), "bad input"},
    {"EndOfInputAfterBlanks", "\n  \n", session(""), "bad input"},
    {"EndOfInputAfterOptions", "6\n", session(kNoOption + kMenu), "bad input"},
    // The discard takes 256 characters, the line feed included.
    {"DiscardOfExactly256EndsTheLine", "1" + k255 + "\n8\n0\n", session(kInt + "ho letto 8\n" + kFine), ""},
    {"DiscardLeavesWhatLiesBeyond256", "1" + k256 + "7\n0\n", session(kInt + "ho letto 7\n" + kFine), ""},
    {"RemainderFeedsNextMenuRead", "6" + k256 + "0\n", session(kNoOption + kMenu + "fine!"), ""},
    {"RemainderThatIsNoNumberEndsRun", "6" + k256 + "zz\n0\n", session(kNoOption + kMenu), "bad input"},
};

class MenuTest : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuTest, Session) { expect_session(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Menu, MenuTest, testing::ValuesIn(kMenuCases), case_name);

TEST(MenuTest, StandardInputClosed)
{
    RunOptions options;
    options.close_stdin = true;
    ProgramRun run = run_program(CONSOLEMENU_PATH, options);
    EXPECT_EQ(run.out, session(""));
    EXPECT_EQ(run.err, "bad input");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace e2e
