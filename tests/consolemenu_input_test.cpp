// consolemenu's console reads: one integer, one word, a counted sequence.
#include "support/program_case.h"

namespace e2e {
namespace {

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

INSTANTIATE_TEST_SUITE_P(ReadInt, ProgramTest, testing::ValuesIn(kIntCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(ReadWord, ProgramTest, testing::ValuesIn(kWordCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    ReadSequence, ProgramTest, testing::ValuesIn(kSequenceCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
