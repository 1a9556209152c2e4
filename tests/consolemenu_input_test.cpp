// consolemenu's console reads: one integer, one word, a counted sequence.
#include "support/menu_case.h"

namespace e2e {
namespace {

const MenuCase kIntCases[] = {
    {"Plain", "1\n42\n0\n", session(kInt + "ho letto 42\n" + kFine), ""},
    {"BlankLinesBeforeValue", "1\n\n   \n  -3\n0\n", session(kInt + "ho letto -3\n" + kFine), ""},
    {"LettersAfterDigitsDiscarded", "1\n12abc\n0\n", session(kInt + "ho letto 12\n" + kFine), ""},
    {"DecimalKeepsIntegerPart", "1\n3.5\n0\n", session(kInt + "ho letto 3\n" + kFine), ""},
    {"SignAndLeadingZerosDropped", "1\n+007\n0\n", session(kInt + "ho letto 7\n" + kFine), ""},
    {"IntMin", "1\n-2147483648\n0\n", session(kInt + "ho letto -2147483648\n" + kFine), ""},
    {"Letters", "1\nabc\n0\n", session(kInt), "non e' un intero"},
    {"AboveRange", "1\n2147483648\n0\n", session(kInt), "non e' un intero"},
    {"EndOfInput", "1\n", session(kInt), "non e' un intero"},
    {"LastValueWithoutLineFeed", "1\n5", session(kInt + "ho letto 5\n" + kMenu), "bad input"},
};

const MenuCase kWordCases[] = {
    {"FirstWordKept", "2\nciao mondo\n0\n", session(kWord + "ho letto ciao\n" + kFine), ""},
    {"LeadingBlanksSkipped", "2\n\n \t parola!\n0\n", session(kWord + "ho letto parola!\n" + kFine), ""},
    {"BytesOutsideAscii", "2\nperch\xc3\xa9\n0\n", session(kWord + "ho letto perch\xc3\xa9\n" + kFine), ""},
    {"DigitsAreAWord", "2\n123\n0\n", session(kWord + "ho letto 123\n" + kFine), ""},
    {"EndOfInput", "2\n", session(kWord), "non e' una stringa"},
    {"EndOfInputAfterBlankLines", "2\n\n  \n", session(kWord), "non e' una stringa"},
    {"LastWordWithoutLineFeed", "2\nfine", session(kWord + "ho letto fine\n" + kMenu), "bad input"},
};

const MenuCase kSequenceCases[] = {
    {"Three", "3\n3\n4 -5 6\n0\n", session(kInt + sequence_prompt(3) + "4 -5 6 fine sequenza\n" + kFine), ""},
    {"OverSeveralLines", "3\n3\n1\n\n2\n3\n0\n", session(kInt + sequence_prompt(3) + "1 2 3 fine sequenza\n" + kFine),
        ""},
    {"ExtraNumbersDiscarded", "3\n2\n+7 007 9 9\n0\n",
        session(kInt + sequence_prompt(2) + "7 7 fine sequenza\n" + kFine), ""},
    {"LettersStuckToLastDiscarded", "3\n2\n1 2x\n0\n",
        session(kInt + sequence_prompt(2) + "1 2 fine sequenza\n" + kFine), ""},
    {"RestOfCountLineDiscarded", "3\n1 99\n5\n0\n", session(kInt + sequence_prompt(1) + "5 fine sequenza\n" + kFine),
        ""},
    {"ZeroWaitsForOneLine", "3\n0\n1 2\n0\n", session(kInt + sequence_prompt(0) + "fine sequenza\n" + kFine), ""},
    {"ZeroWithEmptyLine", "3\n0\n\n0\n", session(kInt + sequence_prompt(0) + "fine sequenza\n" + kFine), ""},
    {"NegativeCount", "3\n-1\n0\n", session(kInt), "negative integer"},
    {"CountNotANumber", "3\nabc\n", session(kInt), "non e' un intero"},
    {"CountMissing", "3\n", session(kInt), "non e' un intero"},
    {"LettersStuckToInnerElement", "3\n2\n4x 5\n0\n", session(kInt + sequence_prompt(2)),
        "non e' una sequenza di <n> interi"},
    {"WordAmongNumbers", "3\n3\n1 x 2\n0\n", session(kInt + sequence_prompt(3)), "non e' una sequenza di <n> interi"},
    {"ElementAboveRange", "3\n1\n2147483648\n0\n", session(kInt + sequence_prompt(1)),
        "non e' una sequenza di <n> interi"},
    {"EndOfInputBeforeCount", "3\n2\n1\n", session(kInt + sequence_prompt(2)), "non e' una sequenza di <n> interi"},
    {"LastElementWithoutLineFeed", "3\n1\n9", session(kInt + sequence_prompt(1) + "9 fine sequenza\n" + kMenu),
        "bad input"},
};

class IntTest : public testing::TestWithParam<MenuCase> {};
class WordTest : public testing::TestWithParam<MenuCase> {};
class SequenceTest : public testing::TestWithParam<MenuCase> {};

TEST_P(IntTest, Session) { expect_session(GetParam()); }
TEST_P(WordTest, Session) { expect_session(GetParam()); }
TEST_P(SequenceTest, Session) { expect_session(GetParam()); }

INSTANTIATE_TEST_SUITE_P(ReadInt, IntTest, testing::ValuesIn(kIntCases), case_name);
INSTANTIATE_TEST_SUITE_P(ReadWord, WordTest, testing::ValuesIn(kWordCases), case_name);
INSTANTIATE_TEST_SUITE_P(ReadSequence, SequenceTest, testing::ValuesIn(kSequenceCases), case_name);

}  // namespace
}  // namespace e2e
