// consolemenu's menu loop: choices, the discard after a choice, the endings,
// and the console failing under it.
#include <csignal>

#include "support/italian_locale.h"
#include "support/program_case.h"
#include "tables.h"

namespace e2e {

// Every ending of consolemenu, an error's too, has exit status 0: the program
// has handled an error by telling the user, and only its text on standard
// error, with no line feed, tells the two endings apart.
const std::vector<ProgramCase> kMenuRows = {
    {.name = "ExitAtOnce", .input = "0\n", .out = from_banner(kGoodbye)},
    {.name = "ArgumentsIgnored", .args = {"--help", "-5", "f.txt"}, .input = "0\n", .out = from_banner(kGoodbye)},
    {.name = "ExitWithoutFinalLineFeed", .input = "0", .out = from_banner(kGoodbye)},
    {.name = "EmptyLinesBeforeChoiceAreSkipped", .input = "\n\n  \t\n0\n", .out = from_banner(kGoodbye)},
    {.name = "VerticalTabAndFormFeedBeforeChoiceAreSkipped", .input = "\v\f\n\f\v0\n", .out = from_banner(kGoodbye)},
    {.name = "ZeroFollowedByLettersExits", .input = "0abc\n", .out = from_banner(kGoodbye)},
    {.name = "PlusSignCounts", .input = "+1\n5\n0\n", .out = from_banner(kInt + kRead + "5\n" + kMenuThenGoodbye)},
    {.name = "LeadingZerosCount",
        .input = "0002\nw\n0\n",
        .out = from_banner(kWord + kRead + "w\n" + kMenuThenGoodbye)},
    {.name = "NegativeChoice", .input = "-1\n0\n", .out = from_banner(kNoOption + kMenuThenGoodbye)},
    {.name = "ChoiceAboveFive", .input = "6\n0\n", .out = from_banner(kNoOption + kMenuThenGoodbye)},
    {.name = "IntMaxIsNoOption", .input = "2147483647\n0\n", .out = from_banner(kNoOption + kMenuThenGoodbye)},
    {.name = "RestOfChoiceLineNeverReachesOption",
        .input = "1 42\n7\n0\n",
        .out = from_banner(kInt + kRead + "7\n" + kMenuThenGoodbye)},
    {.name = "WordAtMenu", .input = "abc\n0\n", .out = from_banner(""), .err = "bad input"},
    {.name = "AboveIntRange", .input = "2147483648\n0\n", .out = from_banner(""), .err = "bad input"},
    {.name = "BelowIntRange", .input = "-2147483649\n0\n", .out = from_banner(""), .err = "bad input"},
    {.name = "LoneSign", .input = "-\n0\n", .out = from_banner(""), .err = "bad input"},
    {.name = "EndOfInputAtMenu", .input = "", .out = from_banner(""), .err = "bad input"},
    {.name = "EndOfInputAfterBlanks", .input = "\n  \n", .out = from_banner(""), .err = "bad input"},
    {.name = "EndOfInputAfterOptions",
        .input = kNoSuchChoice + "\n",
        .out = from_banner(kNoOption + kMenu),
        .err = "bad input"},
    {.name = "StandardInputClosed", .input_from = Input::closed, .out = from_banner(""), .err = "bad input"},
    // The discard takes 256 characters, the line feed included: a line feed
    // that is the 256th ends the line, a 257th character is left. Only an
    // empty sequence shows the line feed: it takes the next line as its own,
    // where any other read would skip the line feed as white space.
    {.name = "DiscardOfExactly256EndsTheLine",
        .input = "3\n0" + kDiscardFillButOne + "\n" + kDiscardFill + kNoSuchChoice + "\n0\n",
        .out = from_banner(kInt + sequence_prompt(0) + kSequenceEnd + kMenu + kNoOption + kMenuThenGoodbye)},
    {.name = "DiscardLeavesWhatLiesBeyond256",
        .input = "1" + kDiscardFill + "7\n0\n",
        .out = from_banner(kInt + kRead + "7\n" + kMenuThenGoodbye)},
    {.name = "RemainderFeedsNextMenuRead",
        .input = kNoSuchChoice + kDiscardFill + "0\n",
        .out = from_banner(kNoOption + kMenu + kGoodbye)},
    {.name = "RemainderThatIsNoNumberEndsRun",
        .input = kNoSuchChoice + kDiscardFill + "zz\n0\n",
        .out = from_banner(kNoOption + kMenu),
        .err = "bad input"},
    // Every kind of console read in one session, each value followed by a rest
    // that its discard takes.
    {.name = "EveryConsoleRead",
        .each_call_faulted = true,
        .input = "1\n42" + kBlanksPastDiscard + "\n2\nuna_parola_troppo_lunga altra\n3\n3\n4 -5\n6\n" + kNoSuchChoice
                 + "\n0\n",
        .out = from_banner(kInt + kRead + "42\n" + kMenu + kWord + kRead + "una_parola_troppo_lunga\n" + kMenu + kInt
                           + sequence_prompt(3) + "4 -5 6 " + kSequenceEnd + kMenu + kNoOption + kMenuThenGoodbye)},
    // The program takes no settings from the environment: a locale that every
    // Debian machine has, and one that no machine has, change no byte.
    {.name = "SessionInUtf8Locale",
        .input = "1\n1234567\n2\nperch\xc3\xa9\n0\n",
        .environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}},
        .out = from_banner(kInt + kRead + "1234567\n" + kMenu + kWord + kRead + "perch\xc3\xa9\n" + kMenuThenGoodbye)},
    {.name = "SessionInUnknownLocale",
        .input = "1\n1234567\n2\nperch\xc3\xa9\n0\n",
        .environment = {{"LANG", "xx_YY.UTF-8"}, {"LC_ALL", "xx_YY.UTF-8"}},
        .out = from_banner(kInt + kRead + "1234567\n" + kMenu + kWord + kRead + "perch\xc3\xa9\n" + kMenuThenGoodbye)},
};

// A read error on standard input (not its end), a read that finds nothing
// waiting, and an output that can no longer be written: a full device or
// pipe, a closed descriptor, or a file that reaches the size limit. A failed
// write shows in the flush before the next read, and the run ends there. The
// console failing during a save or a listing is in consolemenu_files_test.cpp.
const std::vector<ProgramCase> kMenuConsoleFailureRows = {
    {.name = "ReadErrorAtMenu",
        .input_from = Input::read_error_after_input,
        .out = from_banner(""),
        .err = "bad input"},
    {.name = "ReadErrorInDiscardFailsNextRead",
        .input = "1\n5 ",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kInt + kRead + "5\n" + kMenu),
        .err = "bad input"},
    // Standard input left non-blocking by whoever started the program.
    {.name = "NothingWaitingAtMenu", .input_from = Input::nonblocking, .out = from_banner(""), .err = "bad input"},
    {.name = "FullDeviceAtMenu",
        .beyond_texts = kMenuOutputFailureReported,
        .input = "0\n",
        .output_to = OutputFile{"/dev/full"},
        .err = "write non riuscita"},
    {.name = "ClosedAtMenu",
        .beyond_texts = kMenuOutputFailureReported,
        .input = "0\n",
        .output_to = Output::closed,
        .err = "write non riuscita"},
    // Standard output left non-blocking, and its reader not keeping up.
    {.name = "FullPipeAtMenu",
        .beyond_texts = kMenuOutputFailureReported,
        .input = "0\n",
        .output_to = Output::full_pipe,
        .err = "write non riuscita"},
    // As most filters do, and before any file is touched.
    {.name = "ReaderGoneEndsBySignal",
        .input = "4\nf\n1 2 3 !\n0\n",
        .output_to = Output::reader_gone,
        .status = 128 + SIGPIPE},
    {.name = "FullAtGoodbye",
        .beyond_texts = kMenuOutputFailureReported,
        .input = "0\n",
        .output_to = OutputFile{"out"},
        .file_size = filled_after(from_banner("")),
        .err = "write non riuscita",
        .after = Files{{"out", from_banner("")}}},
};

// The session again, and every number that the program writes or reads, in
// a locale that groups thousands with '.' and has a decimal comma: the echo,
// the file and the reading of 3.5 must be those of the C locale.
const std::vector<ProgramCase> kMenuItalianLocaleRows = {
    {.name = "SessionInItalianLocale",
        .input = "1\n1234567\n1\n3.5\n2\nperch\xc3\xa9\n3\n2\n1234 -56789\n4\nf\n1234 -56789 !\n5\nf\n0\n",
        .out = from_banner(kInt + kRead + "1234567\n" + kMenu + kInt + kRead + "3\n" + kMenu + kWord + kRead
                           + "perch\xc3\xa9\n" + kMenu + kInt + sequence_prompt(2) + "1234 -56789 " + kSequenceEnd
                           + kMenu + kName + kWritePrompt + kSaved + kMenu + kName + kListing + "1234\t-56789\t"
                           + kComplete + kMenuThenGoodbye),
        .after = Files{{"f", "1234\t-56789\t"}}},
};

INSTANTIATE_TEST_SUITE_P(Menu, ProgramTest, testing::ValuesIn(kMenuRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    Menu, ItalianLocaleTest, testing::ValuesIn(kMenuItalianLocaleRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    MenuConsoleFailure, ProgramTest, testing::ValuesIn(kMenuConsoleFailureRows), testing::PrintToStringParamName());

}  // namespace e2e
