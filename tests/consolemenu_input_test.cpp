// consolemenu's console reads: one integer, one word, a counted sequence, and
// every read of a session on lines ended by CR LF.
#include "support/program_case.h"

namespace e2e {
namespace {

using namespace std::string_literals;

// 256 characters after a value, which its discard takes whole: what follows
// them on the line goes to the next read.
const std::string k256(256, 'z');
const std::string kBlankThen255 = " " + std::string(255, 'z');

const ProgramCase kIntCases[] = {
    {.name = "Plain", .input = "1\n42\n0\n", .out = session(kInt + "ho letto 42\n" + kFine)},
    {.name = "BlankLinesBeforeValue", .input = "1\n\n   \n  -3\n0\n", .out = session(kInt + "ho letto -3\n" + kFine)},
    {.name = "LettersAfterDigitsDiscarded", .input = "1\n12abc\n0\n", .out = session(kInt + "ho letto 12\n" + kFine)},
    {.name = "DecimalKeepsIntegerPart", .input = "1\n3.5\n0\n", .out = session(kInt + "ho letto 3\n" + kFine)},
    {.name = "SignAndLeadingZerosDropped", .input = "1\n+007\n0\n", .out = session(kInt + "ho letto 7\n" + kFine)},
    {.name = "IntMin", .input = "1\n-2147483648\n0\n", .out = session(kInt + "ho letto -2147483648\n" + kFine)},
    {.name = "Letters", .input = "1\nabc\n0\n", .out = session(kInt), .err = "non e' un intero"},
    {.name = "AboveRange", .input = "1\n2147483648\n0\n", .out = session(kInt), .err = "non e' un intero"},
    {.name = "EndOfInput", .input = "1\n", .out = session(kInt), .err = "non e' un intero"},
    {.name = "EndOfInputAfterChoiceWithoutLineFeed", .input = "1", .out = session(kInt), .err = "non e' un intero"},
    {.name = "EndOfInputAfterBlankLines", .input = "1\n \n\n", .out = session(kInt), .err = "non e' un intero"},
    {.name = "RestBeyond256ReachesMenu",
        .input = "1\n5" + k256 + "6\n0\n",
        .out = session(kInt + "ho letto 5\n" + kMenu + kNoOption + kFine)},
    {.name = "LastValueWithoutLineFeed",
        .input = "1\n5",
        .out = session(kInt + "ho letto 5\n" + kMenu),
        .err = "bad input"},
};

const ProgramCase kWordCases[] = {
    {.name = "FirstWordKept", .input = "2\nciao mondo\n0\n", .out = session(kWord + "ho letto ciao\n" + kFine)},
    {.name = "LeadingBlanksSkipped",
        .input = "2\n\n \t parola!\n0\n",
        .out = session(kWord + "ho letto parola!\n" + kFine)},
    {.name = "BytesOutsideAscii",
        .input = "2\nperch\xc3\xa9\n0\n",
        .out = session(kWord + "ho letto perch\xc3\xa9\n" + kFine)},
    {.name = "DigitsAreAWord", .input = "2\n123\n0\n", .out = session(kWord + "ho letto 123\n" + kFine)},
    // A NUL byte is no white space: it is part of the word, and echoed.
    {.name = "NulByteInsideWord", .input = "2\nab\0cd\n0\n"s, .out = session(kWord + "ho letto ab\0cd\n"s + kFine)},
    {.name = "RestBeyond256ReachesMenu",
        .input = "2\nw" + kBlankThen255 + "6\n0\n",
        .out = session(kWord + "ho letto w\n" + kMenu + kNoOption + kFine)},
    {.name = "EndOfInput", .input = "2\n", .out = session(kWord), .err = "non e' una stringa"},
    {.name = "EndOfInputAfterBlankLines", .input = "2\n\n  \n", .out = session(kWord), .err = "non e' una stringa"},
    {.name = "LastWordWithoutLineFeed",
        .input = "2\nfine",
        .out = session(kWord + "ho letto fine\n" + kMenu),
        .err = "bad input"},
};

// Each sequence is asked for by kInt (its count), then sequence_prompt.
const ProgramCase kSequenceCases[] = {
    {.name = "Three",
        .input = "3\n3\n4 -5 6\n0\n",
        .out = session(kInt + sequence_prompt(3) + "4 -5 6 fine sequenza\n" + kFine)},
    {.name = "OverSeveralLines",
        .input = "3\n3\n1\n\n2\n3\n0\n",
        .out = session(kInt + sequence_prompt(3) + "1 2 3 fine sequenza\n" + kFine)},
    {.name = "ExtraNumbersDiscarded",
        .input = "3\n2\n+7 007 9 9\n0\n",
        .out = session(kInt + sequence_prompt(2) + "7 7 fine sequenza\n" + kFine)},
    {.name = "LettersStuckToLastDiscarded",
        .input = "3\n2\n1 2x\n0\n",
        .out = session(kInt + sequence_prompt(2) + "1 2 fine sequenza\n" + kFine)},
    {.name = "RestOfCountLineDiscarded",
        .input = "3\n1 99\n5\n0\n",
        .out = session(kInt + sequence_prompt(1) + "5 fine sequenza\n" + kFine)},
    {.name = "CountRestBeyond256ReachesElements",
        .input = "3\n1" + k256 + "7\n0\n",
        .out = session(kInt + sequence_prompt(1) + "7 fine sequenza\n" + kFine)},
    {.name = "LastElementRestBeyond256ReachesMenu",
        .input = "3\n1\n9" + k256 + "6\n0\n",
        .out = session(kInt + sequence_prompt(1) + "9 fine sequenza\n" + kMenu + kNoOption + kFine)},
    {.name = "ZeroWaitsForOneLine",
        .input = "3\n0\n1 2\n0\n",
        .out = session(kInt + sequence_prompt(0) + "fine sequenza\n" + kFine)},
    {.name = "ZeroWithEmptyLine",
        .input = "3\n0\n\n0\n",
        .out = session(kInt + sequence_prompt(0) + "fine sequenza\n" + kFine)},
    {.name = "NegativeCount", .input = "3\n-1\n0\n", .out = session(kInt), .err = "negative integer"},
    {.name = "CountNotANumber", .input = "3\nabc\n", .out = session(kInt), .err = "non e' un intero"},
    {.name = "CountMissing", .input = "3\n", .out = session(kInt), .err = "non e' un intero"},
    {.name = "LettersStuckToInnerElement",
        .input = "3\n2\n4x 5\n0\n",
        .out = session(kInt + sequence_prompt(2)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "WordAmongNumbers",
        .input = "3\n3\n1 x 2\n0\n",
        .out = session(kInt + sequence_prompt(3)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "ElementAboveRange",
        .input = "3\n1\n2147483648\n0\n",
        .out = session(kInt + sequence_prompt(1)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "EndOfInputBeforeAnyElement",
        .input = "3\n2\n",
        .out = session(kInt + sequence_prompt(2)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "EndOfInputAfterOneOfTwo",
        .input = "3\n2\n1\n",
        .out = session(kInt + sequence_prompt(2)),
        .err = "non e' una sequenza di <n> interi"},
    {.name = "EndOfInputAfterEmptySequence",
        .input = "3\n0\n",
        .out = session(kInt + sequence_prompt(0) + "fine sequenza\n" + kMenu),
        .err = "bad input"},
    {.name = "LastElementWithoutLineFeed",
        .input = "3\n1\n9",
        .out = session(kInt + sequence_prompt(1) + "9 fine sequenza\n" + kMenu),
        .err = "bad input"},
};

// Lines ended by CR LF (a file written on Windows, piped in). A carriage
// return is white space to every read: it ends a word or a number, is skipped
// before a value, and the discard takes it with the line feed. It counts
// towards the discard's 256 characters like any other.
const ProgramCase kCrLfCases[] = {
    {.name = "Choice", .input = "6\r\n0\r\n", .out = session(kNoOption + kFine)},
    {.name = "Int", .input = "1\r\n5\r\n0\r\n", .out = session(kInt + "ho letto 5\n" + kFine)},
    {.name = "WordHoldsNoCarriageReturn",
        .input = "2\r\nciao\r\n0\r\n",
        .out = session(kWord + "ho letto ciao\n" + kFine)},
    {.name = "SequenceOverSeveralLines",
        .input = "3\r\n2\r\n4\r\n5\r\n0\r\n",
        .out = session(kInt + sequence_prompt(2) + "4 5 fine sequenza\n" + kFine)},
    {.name = "EmptySequenceTakesOneLine",
        .input = "3\r\n0\r\n7 8\r\n0\r\n",
        .out = session(kInt + sequence_prompt(0) + "fine sequenza\n" + kFine)},
    {.name = "SaveNameHoldsNoCarriageReturn",
        .input = "4\r\nf\r\n1 2\r\n!\r\n0\r\n",
        .out = session(kName + kWritePrompt + kSaved + kFine),
        .after = Files{{"f", "1\t2\t"}}},
    {.name = "List",
        .before = {{"f", "4\t"}},
        .input = "5\r\nf\r\n0\r\n",
        .out = session(kName + kListing + "4\t" + kComplete + kFine)},
    // 255 characters and the carriage return fill the discard, and the empty
    // sequence then takes the line feed alone as its line.
    {.name = "CarriageReturnCountsTowardsDiscard",
        .input = "3\r\n0" + std::string(255, 'z') + "\r\n7 8\r\n0\r\n",
        .out = session(kInt + sequence_prompt(0) + "fine sequenza\n" + kMenu + kNoOption + kFine)},
};

INSTANTIATE_TEST_SUITE_P(ReadInt, ProgramTest, testing::ValuesIn(kIntCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(ReadWord, ProgramTest, testing::ValuesIn(kWordCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    ReadSequence, ProgramTest, testing::ValuesIn(kSequenceCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(CrLf, ProgramTest, testing::ValuesIn(kCrLfCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
