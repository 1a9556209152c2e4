// consolemenu's console reads: one integer, one word, a counted sequence, and
// every read of a session on lines ended by CR LF.
#include "support/program_case.h"
#include "tables.h"

namespace e2e {

using namespace std::string_literals;

namespace {

// A word longer than the discard's limit, which bounds the discard, not a word.
const std::string kWordPastDiscard(kDiscardLimit + 44, 'w');

}  // namespace

const std::vector<ProgramCase> kIntRows = {
    {.name = "Plain", .input = "1\n42\n0\n", .out = from_banner(kInt + kRead + "42\n" + kMenuThenGoodbye)},
    {.name = "BlankLinesBeforeValue",
        .input = "1\n\n   \n  -3\n0\n",
        .out = from_banner(kInt + kRead + "-3\n" + kMenuThenGoodbye)},
    {.name = "VerticalTabAndFormFeedAroundValue",
        .input = "1\n\v\f-3\v\f\n0\n",
        .out = from_banner(kInt + kRead + "-3\n" + kMenuThenGoodbye)},
    {.name = "LettersAfterDigitsDiscarded",
        .input = "1\n12abc\n0\n",
        .out = from_banner(kInt + kRead + "12\n" + kMenuThenGoodbye)},
    {.name = "DecimalKeepsIntegerPart",
        .input = "1\n3.5\n0\n",
        .out = from_banner(kInt + kRead + "3\n" + kMenuThenGoodbye)},
    {.name = "SignAndLeadingZerosDropped",
        .input = "1\n+007\n0\n",
        .out = from_banner(kInt + kRead + "7\n" + kMenuThenGoodbye)},
    {.name = "IntMin",
        .input = "1\n-2147483648\n0\n",
        .out = from_banner(kInt + kRead + "-2147483648\n" + kMenuThenGoodbye)},
    {.name = "Letters", .input = "1\nabc\n0\n", .out = from_banner(kInt), .err = "non e' un intero"},
    {.name = "AboveRange", .input = "1\n2147483648\n0\n", .out = from_banner(kInt), .err = "non e' un intero"},
    {.name = "IntEndOfInput", .input = "1\n", .out = from_banner(kInt), .err = "non e' un intero"},
    {.name = "IntEndOfInputAfterChoiceWithoutLineFeed",
        .input = "1",
        .out = from_banner(kInt),
        .err = "non e' un intero"},
    {.name = "IntEndOfInputAfterBlankLines", .input = "1\n \n\n", .out = from_banner(kInt), .err = "non e' un intero"},
    // A read error, and a standard input left non-blocking with nothing waiting.
    {.name = "ReadErrorAtInt",
        .input = "1\n",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kInt),
        .err = "non e' un intero"},
    {.name = "NothingWaitingAtInt",
        .input = "1\n",
        .input_from = Input::nonblocking,
        .out = from_banner(kInt),
        .err = "non e' un intero"},
    {.name = "IntRestBeyond256ReachesMenu",
        .input = "1\n5" + kDiscardFill + kNoSuchChoice + "\n0\n",
        .out = from_banner(kInt + kRead + "5\n" + kMenu + kNoOption + kMenuThenGoodbye)},
    {.name = "LastValueWithoutLineFeed",
        .input = "1\n5",
        .out = from_banner(kInt + kRead + "5\n" + kMenu),
        .err = "bad input"},
};

const std::vector<ProgramCase> kWordRows = {
    {.name = "FirstWordKept",
        .input = "2\nciao mondo\n0\n",
        .out = from_banner(kWord + kRead + "ciao\n" + kMenuThenGoodbye)},
    {.name = "LeadingBlanksSkipped",
        .input = "2\n\n \t parola!\n0\n",
        .out = from_banner(kWord + kRead + "parola!\n" + kMenuThenGoodbye)},
    {.name = "VerticalTabAndFormFeedEndWord",
        .input = "2\n\v\fpar\vola\n2\nuna\fparola\n0\n",
        .out = from_banner(kWord + kRead + "par\n" + kMenu + kWord + kRead + "una\n" + kMenuThenGoodbye)},
    {.name = "WordBytesOutsideAscii",
        .input = "2\nperch\xc3\xa9\n0\n",
        .out = from_banner(kWord + kRead + "perch\xc3\xa9\n" + kMenuThenGoodbye)},
    {.name = "DigitsAreAWord", .input = "2\n123\n0\n", .out = from_banner(kWord + kRead + "123\n" + kMenuThenGoodbye)},
    // A NUL byte is no white space: it is part of the word, and echoed.
    {.name = "NulByteInsideWord",
        .input = "2\nab\0cd\n0\n"s,
        .out = from_banner(kWord + kRead + "ab\0cd\n"s + kMenuThenGoodbye)},
    {.name = "WordLongerThan256EchoedWhole",
        .input = "2\n" + kWordPastDiscard + "\n0\n",
        .out = from_banner(kWord + kRead + kWordPastDiscard + "\n" + kMenuThenGoodbye)},
    {.name = "WordRestBeyond256ReachesMenu",
        .input = "2\nw " + kDiscardFillButOne + kNoSuchChoice + "\n0\n",
        .out = from_banner(kWord + kRead + "w\n" + kMenu + kNoOption + kMenuThenGoodbye)},
    {.name = "WordEndOfInput", .input = "2\n", .out = from_banner(kWord), .err = "non e' una stringa"},
    {.name = "WordEndOfInputAfterBlankLines",
        .input = "2\n\n  \n",
        .out = from_banner(kWord),
        .err = "non e' una stringa"},
    {.name = "ReadErrorAtWord",
        .input = "2\n",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kWord),
        .err = "non e' una stringa"},
    {.name = "LastWordWithoutLineFeed",
        .input = "2\nfine",
        .out = from_banner(kWord + kRead + "fine\n" + kMenu),
        .err = "bad input"},
};

// Each sequence is asked for by kInt (its count), then sequence_prompt.
const std::vector<ProgramCase> kSequenceRows = {
    {.name = "Three",
        .input = "3\n3\n4 -5 6\n0\n",
        .out = from_banner(kInt + sequence_prompt(3) + "4 -5 6 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "OverSeveralLines",
        .input = "3\n3\n1\n\n2\n3\n0\n",
        .out = from_banner(kInt + sequence_prompt(3) + "1 2 3 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "VerticalTabsAndFormFeedsBetween",
        .input = "3\n3\n1\v2\f\f3\n0\n",
        .out = from_banner(kInt + sequence_prompt(3) + "1 2 3 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "ExtraNumbersDiscarded",
        .input = "3\n2\n+7 007 9 9\n0\n",
        .out = from_banner(kInt + sequence_prompt(2) + "7 7 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "LettersStuckToLastDiscarded",
        .input = "3\n2\n1 2x\n0\n",
        .out = from_banner(kInt + sequence_prompt(2) + "1 2 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "RestOfCountLineDiscarded",
        .input = "3\n1 99\n5\n0\n",
        .out = from_banner(kInt + sequence_prompt(1) + "5 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "CountRestBeyond256ReachesElements",
        .input = "3\n1" + kDiscardFill + "7\n0\n",
        .out = from_banner(kInt + sequence_prompt(1) + "7 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "LastElementRestBeyond256ReachesMenu",
        .input = "3\n1\n9" + kDiscardFill + kNoSuchChoice + "\n0\n",
        .out = from_banner(kInt + sequence_prompt(1) + "9 " + kSequenceEnd + kMenu + kNoOption + kMenuThenGoodbye)},
    // A count of 0 reads no integer, yet still waits for a line, and discards it.
    {.name = "ZeroWaitsForOneLine",
        .input = "3\n0\n1 2\n0\n",
        .out = from_banner(kInt + sequence_prompt(0) + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "ZeroWithEmptyLine",
        .input = "3\n0\n\n0\n",
        .out = from_banner(kInt + sequence_prompt(0) + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "NegativeCount",
        .each_call_faulted = true,
        .input = "3\n-1\n0\n",
        .out = from_banner(kInt),
        .err = "negative integer"},
    {.name = "CountNotANumber", .input = "3\nabc\n", .out = from_banner(kInt), .err = "non e' un intero"},
    {.name = "CountMissing", .input = "3\n", .out = from_banner(kInt), .err = "non e' un intero"},
    {.name = "ReadErrorAtCount",
        .input = "3\n",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kInt),
        .err = "non e' un intero"},
    // The integer read before the error is kept, the sequence still incomplete.
    {.name = "ReadErrorInSequence",
        .input = "3\n2\n1 ",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kInt + sequence_prompt(2)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "LettersStuckToInnerElement",
        .input = "3\n2\n4x 5\n0\n",
        .out = from_banner(kInt + sequence_prompt(2)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "WordAmongNumbers",
        .input = "3\n3\n1 x 2\n0\n",
        .out = from_banner(kInt + sequence_prompt(3)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "ElementAboveRange",
        .input = "3\n1\n2147483648\n0\n",
        .out = from_banner(kInt + sequence_prompt(1)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "EndOfInputBeforeAnyElement",
        .input = "3\n2\n",
        .out = from_banner(kInt + sequence_prompt(2)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "EndOfInputAfterOneOfTwo",
        .input = "3\n2\n1\n",
        .out = from_banner(kInt + sequence_prompt(2)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "EndOfInputAfterEmptySequence",
        .input = "3\n0\n",
        .out = from_banner(kInt + sequence_prompt(0) + kSequenceEnd + kMenu),
        .err = "bad input"},
    {.name = "LastElementWithoutLineFeed",
        .input = "3\n1\n9",
        .out = from_banner(kInt + sequence_prompt(1) + "9 " + kSequenceEnd + kMenu),
        .err = "bad input"},
};

// Lines ended by CR LF (a file written on Windows, piped in). A carriage
// return is white space to every read: it ends a word or a number, is skipped
// before a value, and the discard takes it with the line feed. It counts
// towards the discard's 256 characters like any other.
const std::vector<ProgramCase> kCrLfRows = {
    {.name = "Choice", .input = kNoSuchChoice + "\r\n0\r\n", .out = from_banner(kNoOption + kMenuThenGoodbye)},
    {.name = "Int", .input = "1\r\n5\r\n0\r\n", .out = from_banner(kInt + kRead + "5\n" + kMenuThenGoodbye)},
    {.name = "WordHoldsNoCarriageReturn",
        .input = "2\r\nciao\r\n0\r\n",
        .out = from_banner(kWord + kRead + "ciao\n" + kMenuThenGoodbye)},
    {.name = "SequenceOverSeveralLines",
        .input = "3\r\n2\r\n4\r\n5\r\n0\r\n",
        .out = from_banner(kInt + sequence_prompt(2) + "4 5 " + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "EmptySequenceTakesOneLine",
        .input = "3\r\n0\r\n7 8\r\n0\r\n",
        .out = from_banner(kInt + sequence_prompt(0) + kSequenceEnd + kMenuThenGoodbye)},
    {.name = "SaveNameHoldsNoCarriageReturn",
        .input = "4\r\nf\r\n1 2\r\n!\r\n0\r\n",
        .out = from_banner(kName + kWritePrompt + kSaved + kMenuThenGoodbye),
        .after = Files{{"f", "1\t2\t"}}},
    {.name = "List",
        .before = {{"f", "4\t"}},
        .input = "5\r\nf\r\n0\r\n",
        .out = from_banner(kName + kListing + "4\t" + kComplete + kMenuThenGoodbye)},
    // Two empty sequences. After the first count, 255 characters and the
    // carriage return fill the discard, and the sequence takes the line feed
    // alone as its line: the next line reaches the menu. After the second,
    // 254, the carriage return and the line feed fill it, and the sequence
    // takes the next line.
    {.name = "CarriageReturnCountsTowardsDiscard",
        .input = "3\r\n0" + kDiscardFillButOne + "\r\n7 8\r\n3\r\n0" + kDiscardFillButOne.substr(1) + "\r\n6\r\n0\r\n",
        .out = from_banner(kInt + sequence_prompt(0) + kSequenceEnd + kMenu + kNoOption + kMenu + kInt
                           + sequence_prompt(0) + kSequenceEnd + kMenuThenGoodbye)},
};

// Each row of the table becomes a test of its own under the prefix ReadInt, and the printed form
// of the row is the last part of the test's name. GoogleTest accepts only ASCII letters, digits
// and underscores there and stops on a duplicate, so a new row needs a name that no other row of
// the same table has. The prefix must differ from the others used with ProgramTest in this file,
// since the macro builds its identifiers from the two together.
INSTANTIATE_TEST_SUITE_P(ReadInt, ProgramTest, testing::ValuesIn(kIntRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(ReadWord, ProgramTest, testing::ValuesIn(kWordRows), testing::PrintToStringParamName());
// The sequence rows cover two reads in a row, the count and then the elements, each with its own
// discard. In CountRestBeyond256ReachesElements the count is 1, the fill is used up by the discard
// after it, and the 7 becomes the only element. Letters are harmless only after the last element:
// "1 2x" gives 1 and 2, while in "4x 5" the x stands where the second integer is due, and the run
// ends. A sequence that fails shows nothing after its prompt, not even the integers already read,
// so no element may be echoed before all of them are in.
INSTANTIATE_TEST_SUITE_P(
    ReadSequence, ProgramTest, testing::ValuesIn(kSequenceRows), testing::PrintToStringParamName());
// These rows repeat the reads with CR LF, file names included: the files are keyed "f", so a
// carriage return kept in the name would make the save create another file and the listing miss
// the one set up. In CarriageReturnCountsTowardsDiscard the line "7 8" reaches the menu, where 7
// is no option and the 8 is discarded, while the 6 is swallowed by the second empty sequence. That
// is why kNoOption is expected once and not twice; a carriage return left out of the count would
// shift both results.
INSTANTIATE_TEST_SUITE_P(CrLf, ProgramTest, testing::ValuesIn(kCrLfRows), testing::PrintToStringParamName());

}  // namespace e2e
