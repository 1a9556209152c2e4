// consolemenu's integer-sequence files: saving typed integers, listing a file.
#include "support/program_case.h"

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

// A session that lists a file, then exits.
std::string listed(const std::string& listing) { return session(kName + kListing + listing + kFine); }

const ProgramCase kWriteCases[] = {
    {.name = "OneLine", .input = "4\nf.txt\n1 2 3 !\n0\n", .out = saved(), .after = Files{{"f.txt", "1\t2\t3\t"}}},
    {.name = "SeveralLines", .input = "4\nf\n3\n-12\n0\n!\n0\n", .out = saved(), .after = Files{{"f", "3\t-12\t0\t"}}},
    {.name = "TerminatorFirstEmptiesFile",
        .before = {{"f", "old content"}},
        .input = "4\nf\n!\n0\n",
        .out = saved(),
        .after = Files{{"f", ""}}},
    {.name = "ShorterSequenceReplacesLonger",
        .before = {{"f", "1\t2\t3\t"}},
        .input = "4\nf\n7 !\n0\n",
        .out = saved(),
        .after = Files{{"f", "7\t"}}},
    {.name = "TerminatorGlued", .input = "4\nf\n5!\n0\n", .out = saved(), .after = Files{{"f", "5\t"}}},
    {.name = "LettersGlued", .input = "4\nf\n12ab 13\n0\n", .out = saved(), .after = Files{{"f", "12\t"}}},
    {.name = "DecimalSavesIntegerPart", .input = "4\nf\n1.5 2\n0\n", .out = saved(), .after = Files{{"f", "1\t"}}},
    {.name = "SignAndZerosDropped",
        .input = "4\nf\n+7 007 -0 !\n0\n",
        .out = saved(),
        .after = Files{{"f", "7\t7\t0\t"}}},
    {.name = "AboveRangeEndsSequence",
        .input = "4\nf\n1 99999999999 2\n0\n",
        .out = saved(),
        .after = Files{{"f", "1\t"}}},
    {.name = "TextAfterTerminatorDiscarded",
        .input = "4\nf\n1 ! 2 3\n0\n",
        .out = saved(),
        .after = Files{{"f", "1\t"}}},
    {.name = "NameRestBeyond256ReachesIntegers",
        .input = "4\nf " + std::string(255, 'z') + "6 !\n0\n",
        .out = saved(),
        .after = Files{{"f", "6\t"}}},
    {.name = "WordsAfterNameDiscarded", .input = "4\nf g 5\n6 !\n0\n", .out = saved(), .after = Files{{"f", "6\t"}}},
    {.name = "RestBeyond256ReachesMenu",
        .input = "4\nf\n1 !" + std::string(255, 'z') + "0\n",
        .out = saved(),
        .after = Files{{"f", "1\t"}}},
    {.name = "EndOfInputAfterChoiceWithoutLineFeed", .input = "4", .out = session(kName), .err = "non e' una stringa"},
    {.name = "EndOfInputAfterNameWithoutLineFeed",
        .input = "4\nf",
        .out = session(kName + kWritePrompt + kSaved + kMenu),
        .err = "bad input",
        .after = Files{{"f", ""}}},
    {.name = "EndOfInputBeforeAnyIntegerEmptiesFile",
        .before = {{"f", "1\t2\t"}},
        .input = "4\nf\n",
        .out = session(kName + kWritePrompt + kSaved + kMenu),
        .err = "bad input",
        .after = Files{{"f", ""}}},
    {.name = "EndOfInputSavesAndEndsAtMenu",
        .input = "4\nf\n1 2",
        .out = session(kName + kWritePrompt + kSaved + kMenu),
        .err = "bad input",
        .after = Files{{"f", "1\t2\t"}}},
    {.name = "MissingDirectory",
        .input = "4\nnodir/f\n1 !\n0\n",
        .out = session(kName),
        .err = "file open non riuscita"},
    {.name = "NameIsDirectory", .input = "4\n.\n1 !\n0\n", .out = session(kName), .err = "file open non riuscita"},
    {.name = "NoName", .input = "4\n\n", .out = session(kName), .err = "non e' una stringa"},
    // Cut at its NUL byte, the name would empty out.
    {.name = "NameWithNulByte",
        .before = {{"out", "1\t"}},
        .input = "4\nout\0evil\n1 !\n0\n"s,
        .out = session(kName),
        .err = "file open non riuscita"},
    {.name = "FullDeviceAtClose",
        .input = "4\n/dev/full\n1 2 3 !\n0\n",
        .out = session(kName + kWritePrompt),
        .err = "file write non riuscita"},
    {.name = "FullDeviceInLoop",
        .input = "4\n/dev/full\n" + many_integers() + "0\n",
        .out = session(kName + kWritePrompt),
        .err = "file write non riuscita"},
};

const ProgramCase kReadCases[] = {
    {.name = "WriterFile",
        .before = {{"f", "3\t-12\t0\t"}},
        .input = "5\nf\n0\n",
        .out = listed("3\t-12\t0\t" + kComplete)},
    {.name = "EmptyFile", .before = {{"f", ""}}, .input = "5\nf\n0\n", .out = listed(kComplete)},
    {.name = "AnyWhitespace",
        .before = {{"f", "  1 2\n\n 3\t\t\r\n4"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t2\t3\t4\t" + kComplete)},
    {.name = "SignsAndZeros",
        .before = {{"f", "+5 -007\n"}},
        .input = "5\nf\n0\n",
        .out = listed("5\t-7\t" + kComplete)},
    {.name = "WordBeforeEnd", .before = {{"f", "1 2 abc 3"}}, .input = "5\nf\n0\n", .out = listed("1\t2\t" + kJunk)},
    {.name = "LoneMinusAtEnd", .before = {{"f", "1\t-"}}, .input = "5\nf\n0\n", .out = listed("1\t" + kComplete)},
    {.name = "AboveRangeAtEnd",
        .before = {{"f", "1\t99999999999"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t" + kComplete)},
    {.name = "AboveRangeThenTab",
        .before = {{"f", "1\t99999999999\t"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t" + kJunk)},
    // /dev/full reads as an endless run of NUL bytes, none of them an integer.
    {.name = "FullDevice", .input = "5\n/dev/full\n0\n", .out = listed(kJunk)},
    {.name = "EndOfInputAfterChoiceWithoutLineFeed",
        .before = {{"f", "1\t"}},
        .input = "5",
        .out = session(kName),
        .err = "non e' una stringa"},
    {.name = "EndOfInputAfterNameWithoutLineFeed",
        .before = {{"f", "4\t"}},
        .input = "5\nf",
        .out = session(kName + kListing + "4\t" + kComplete + kMenu),
        .err = "bad input"},
    {.name = "NameRestBeyond256ReachesMenu",
        .before = {{"f", "4\t"}},
        .input = "5\nf " + std::string(255, 'z') + "6\n0\n",
        .out = session(kName + kListing + "4\t" + kComplete + kMenu + kNoOption + kFine)},
    {.name = "MissingFile", .input = "5\nnofile\n0\n", .out = session(kName), .err = "file open non riuscita"},
    {.name = "MissingDirectory", .input = "5\nnodir/f\n0\n", .out = session(kName), .err = "file open non riuscita"},
    {.name = "NoName", .input = "5\n  \n", .out = session(kName), .err = "non e' una stringa"},
    {.name = "NameWithNulByte",
        .before = {{"out", "1\t"}},
        .input = "5\nout\0evil\n0\n"s,
        .out = session(kName),
        .err = "file open non riuscita"},
    // A directory opens for reading on Linux, but every read of it fails.
    {.name = "NameIsDirectory",
        .input = "5\n.\n0\n",
        .out = session(kName + kListing),
        .err = "file read non riuscita"},
};

const ProgramCase kRoundTripCases[] = {
    {.name = "SaveThenList",
        .input = "4\nnums\n10 -20\n+30 !\n5\nnums\n0\n",
        .out = session(kName + kWritePrompt + kSaved + kMenu + kName + kListing + "10\t-20\t30\t" + kComplete + kFine),
        .after = Files{{"nums", "10\t-20\t30\t"}}},
};

INSTANTIATE_TEST_SUITE_P(WriteFile, ProgramTest, testing::ValuesIn(kWriteCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(ReadFile, ProgramTest, testing::ValuesIn(kReadCases), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(RoundTrip, ProgramTest, testing::ValuesIn(kRoundTripCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
