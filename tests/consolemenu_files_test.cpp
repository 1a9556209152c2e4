// consolemenu's integer-sequence files: saving typed integers, listing a file.
#include "support/menu_case.h"

namespace e2e {
namespace {

using namespace std::string_literals;

// Enough integers to overflow the file stream's buffer, so that a write fails
// inside the loop and not only at the final flush.
std::string many_integers()
{
    std::string line;
    for (int k = 0; k < 5000; ++k)
        line += std::to_string(1000000 + k) + ' ';
    return line + "!\n";
}

// A session that saves a sequence and then exits.
std::string saved() { return session(kName + kWritePrompt + kSaved + kFine); }

const MenuCase kWriteCases[] = {
    {"OneLine", "4\nf.txt\n1 2 3 !\n0\n", saved(), "", {}, Files{{"f.txt", "1\t2\t3\t"}}},
    {"SeveralLines", "4\nf\n3\n-12\n0\n!\n0\n", saved(), "", {}, Files{{"f", "3\t-12\t0\t"}}},
    {"TerminatorFirstEmptiesFile", "4\nf\n!\n0\n", saved(), "", {{"f", "old content"}}, Files{{"f", ""}}},
    {"ShorterSequenceReplacesLonger", "4\nf\n7 !\n0\n", saved(), "", {{"f", "1\t2\t3\t"}}, Files{{"f", "7\t"}}},
    {"TerminatorGlued", "4\nf\n5!\n0\n", saved(), "", {}, Files{{"f", "5\t"}}},
    {"LettersGlued", "4\nf\n12ab 13\n0\n", saved(), "", {}, Files{{"f", "12\t"}}},
    {"DecimalSavesIntegerPart", "4\nf\n1.5 2\n0\n", saved(), "", {}, Files{{"f", "1\t"}}},
    {"SignAndZerosDropped", "4\nf\n+7 007 -0 !\n0\n", saved(), "", {}, Files{{"f", "7\t7\t0\t"}}},
    {"AboveRangeEndsSequence", "4\nf\n1 99999999999 2\n0\n", saved(), "", {}, Files{{"f", "1\t"}}},
    {"TextAfterTerminatorDiscarded", "4\nf\n1 ! 2 3\n0\n", saved(), "", {}, Files{{"f", "1\t"}}},
    {"WordsAfterNameDiscarded", "4\nf g 5\n6 !\n0\n", saved(), "", {}, Files{{"f", "6\t"}}},
    {"EndOfInputSavesAndEndsAtMenu", "4\nf\n1 2", session(kName + kWritePrompt + kSaved + kMenu), "bad input", {},
        Files{{"f", "1\t2\t"}}},
    {"RestBeyond256ReachesMenu", "4\nf\n1 !" + std::string(255, 'z') + "0\n",
        session(kName + kWritePrompt + kSaved + kFine), "", {}, Files{{"f", "1\t"}}},
    {"MissingDirectory", "4\nnodir/f\n1 !\n0\n", session(kName), "file open non riuscita"},
    {"NameIsDirectory", "4\n.\n1 !\n0\n", session(kName), "file open non riuscita"},
    {"NoName", "4\n\n", session(kName), "non e' una stringa"},
    // Cut at its NUL byte, the name would empty out.
    {"NameWithNulByte", "4\nout\0evil\n1 !\n0\n"s, session(kName), "file open non riuscita", {{"out", "1\t"}}},
    {"FullDeviceAtClose", "4\n/dev/full\n1 2 3 !\n0\n", session(kName + kWritePrompt), "file write non riuscita"},
    {"FullDeviceInLoop", "4\n/dev/full\n" + many_integers() + "0\n", session(kName + kWritePrompt),
        "file write non riuscita"},
};

const MenuCase kReadCases[] = {
    {"WriterFile", "5\nf\n0\n", session(kName + kListing + "3\t-12\t0\t" + kComplete + kFine), "",
        {{"f", "3\t-12\t0\t"}}},
    {"EmptyFile", "5\nf\n0\n", session(kName + kListing + kComplete + kFine), "", {{"f", ""}}},
    {"AnyWhitespace", "5\nf\n0\n", session(kName + kListing + "1\t2\t3\t4\t" + kComplete + kFine), "",
        {{"f", "  1 2\n\n 3\t\t\r\n4"}}},
    {"SignsAndZeros", "5\nf\n0\n", session(kName + kListing + "5\t-7\t" + kComplete + kFine), "", {{"f", "+5 -007\n"}}},
    {"WordBeforeEnd", "5\nf\n0\n", session(kName + kListing + "1\t2\t" + kJunk + kFine), "", {{"f", "1 2 abc 3"}}},
    {"LoneMinusAtEnd", "5\nf\n0\n", session(kName + kListing + "1\t" + kComplete + kFine), "", {{"f", "1\t-"}}},
    {"AboveRangeAtEnd", "5\nf\n0\n", session(kName + kListing + "1\t" + kComplete + kFine), "",
        {{"f", "1\t99999999999"}}},
    {"AboveRangeThenTab", "5\nf\n0\n", session(kName + kListing + "1\t" + kJunk + kFine), "",
        {{"f", "1\t99999999999\t"}}},
    {"MissingFile", "5\nnofile\n0\n", session(kName), "file open non riuscita"},
    {"MissingDirectory", "5\nnodir/f\n0\n", session(kName), "file open non riuscita"},
    {"NoName", "5\n  \n", session(kName), "non e' una stringa"},
    {"NameWithNulByte", "5\nout\0evil\n0\n"s, session(kName), "file open non riuscita", {{"out", "1\t"}}},
    // A directory opens for reading on Linux, but every read of it fails.
    {"NameIsDirectory", "5\n.\n0\n", session(kName + kListing), "file read non riuscita"},
};

const MenuCase kRoundTripCases[] = {
    {"SaveThenList", "4\nnums\n10 -20\n+30 !\n5\nnums\n0\n",
        session(kName + kWritePrompt + kSaved + kMenu + kName + kListing + "10\t-20\t30\t" + kComplete + kFine), "", {},
        Files{{"nums", "10\t-20\t30\t"}}},
};

class WriteTest : public testing::TestWithParam<MenuCase> {};
class ReadTest : public testing::TestWithParam<MenuCase> {};
class RoundTripTest : public testing::TestWithParam<MenuCase> {};

TEST_P(WriteTest, Session) { expect_session(GetParam()); }
TEST_P(ReadTest, Session) { expect_session(GetParam()); }
TEST_P(RoundTripTest, Session) { expect_session(GetParam()); }

INSTANTIATE_TEST_SUITE_P(WriteFile, WriteTest, testing::ValuesIn(kWriteCases), case_name);
INSTANTIATE_TEST_SUITE_P(ReadFile, ReadTest, testing::ValuesIn(kReadCases), case_name);
INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, testing::ValuesIn(kRoundTripCases), case_name);

}  // namespace
}  // namespace e2e
