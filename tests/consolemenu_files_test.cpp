// consolemenu's integer-sequence files: saving typed integers, listing a
// file, and the console failing under either.
#include <csignal>

#include "support/program_case.h"
#include "tables.h"

namespace e2e {

using namespace std::string_literals;

namespace {

// `count` integers of 7 digits, each followed by `separator`.
std::string integers(int count, char separator)
{
    std::string all;
    for (int k = 0; k < count; ++k)
        all += std::to_string(1000000 + k) + separator;
    return all;
}

// Typed integers, then the terminator: enough to overflow the file stream's
// buffer, so that a write fails inside the loop and not only at the final flush.
const std::string kTypedPastFileBuffer = integers(5000, ' ') + "!\n";

// A file of enough integers to overflow the output buffer when they are listed.
const std::string kListedPastOutputBuffer = integers(3000, '\t');

// A file-size limit that leaves room for the small file that valgrind writes
// of its own, and the integers typed that a save cuts there, in the middle of
// the 126th.
constexpr rlim_t kFileSizeLimit = 1004;
const std::string kTypedPastSizeLimit = integers(200, ' ') + "!\n";
const std::string kSavedUpToSizeLimit = integers(200, '\t').substr(0, kFileSizeLimit);

// A file name longer than the discard's limit, in a directory so that each of
// its two components fits the file system, and another file that makes the
// directory.
const std::string kDirectoryOfLongName(kDiscardLimit / 2, 'd');
const std::string kLongName = kDirectoryOfLongName + "/" + std::string(kDiscardLimit / 2 + 44, 'f');
const std::string kBesideLongName = kDirectoryOfLongName + "/kept";

// Why rows hold more than the dialogue's texts: each mends an obvious fault.
const BeyondTexts kFailedWriteReported = {Beyond::run, Departure::mend,
    "a failed write ends the run with file write non riuscita, where the texts call the sequence saved"};
const BeyondTexts kNulNameRefused = {Beyond::run, Departure::mend,
    "a name that holds a NUL byte opens no file, where the texts would open the one named by what precedes the NUL"};
const BeyondTexts kReadErrorEndsSave = {Beyond::run, Departure::mend,
    "a read error among the integers ends the run with bad input, where the texts call the sequence saved"};
const BeyondTexts kOutputFailureBeforeFile = {Beyond::run, Departure::mend,
    "an output that fails ends the run before any file is touched, where the texts go on to open and write it"};

// A session that saves a sequence and then exits.
std::string saved() { return from_banner(kName + kWritePrompt + kSaved + kMenuThenGoodbye); }

// A session that lists a file, then exits.
std::string listed(const std::string& listing) { return from_banner(kName + kListing + listing + kMenuThenGoodbye); }

}  // namespace

const std::vector<ProgramCase> kWriteRows = {
    {.name = "SaveOneLine", .input = "4\nf.txt\n1 2 3 !\n0\n", .out = saved(), .after = Files{{"f.txt", "1\t2\t3\t"}}},
    {.name = "SaveSeveralLines",
        .input = "4\nf\n3\n-12\n0\n!\n0\n",
        .out = saved(),
        .after = Files{{"f", "3\t-12\t0\t"}}},
    {.name = "SaveTerminatorFirstEmptiesFile",
        .before = {{"f", "old content"}},
        .input = "4\nf\n!\n0\n",
        .out = saved(),
        .after = Files{{"f", ""}}},
    {.name = "SaveShorterSequenceReplacesLonger",
        .before = {{"f", "1\t2\t3\t"}},
        .input = "4\nf\n7 !\n0\n",
        .out = saved(),
        .after = Files{{"f", "7\t"}}},
    {.name = "SaveTerminatorGlued", .input = "4\nf\n5!\n0\n", .out = saved(), .after = Files{{"f", "5\t"}}},
    {.name = "SaveLettersGlued", .input = "4\nf\n12ab 13\n0\n", .out = saved(), .after = Files{{"f", "12\t"}}},
    {.name = "SaveDecimalKeepsIntegerPart", .input = "4\nf\n1.5 2\n0\n", .out = saved(), .after = Files{{"f", "1\t"}}},
    {.name = "SaveSignAndZerosDropped",
        .input = "4\nf\n+7 007 -0 !\n0\n",
        .out = saved(),
        .after = Files{{"f", "7\t7\t0\t"}}},
    {.name = "SaveAboveRangeEndsSequence",
        .input = "4\nf\n1 99999999999 2\n0\n",
        .out = saved(),
        .after = Files{{"f", "1\t"}}},
    {.name = "SaveTextAfterTerminatorDiscarded",
        .input = "4\nf\n1 ! 2 3\n0\n",
        .out = saved(),
        .after = Files{{"f", "1\t"}}},
    {.name = "SaveNameRestBeyond256ReachesIntegers",
        .input = "4\nf " + kDiscardFillButOne + "6 !\n0\n",
        .out = saved(),
        .after = Files{{"f", "6\t"}}},
    {.name = "SaveWordsAfterNameDiscarded",
        .input = "4\nf g 5\n6 !\n0\n",
        .out = saved(),
        .after = Files{{"f", "6\t"}}},
    {.name = "SaveRestBeyond256ReachesMenu",
        .input = "4\nf\n1 !" + kDiscardFillButOne + "0\n",
        .out = saved(),
        .after = Files{{"f", "1\t"}}},
    {.name = "SaveEndOfInputAfterChoiceWithoutLineFeed",
        .input = "4",
        .out = from_banner(kName),
        .err = "non e' una stringa"},
    {.name = "SaveEndOfInputAfterNameWithoutLineFeed",
        .input = "4\nf",
        .out = from_banner(kName + kWritePrompt + kSaved + kMenu),
        .err = "bad input",
        .after = Files{{"f", ""}}},
    {.name = "SaveEndOfInputBeforeAnyIntegerEmptiesFile",
        .before = {{"f", "1\t2\t"}},
        .input = "4\nf\n",
        .out = from_banner(kName + kWritePrompt + kSaved + kMenu),
        .err = "bad input",
        .after = Files{{"f", ""}}},
    {.name = "SaveEndOfInputKeepsIntegersAndEndsAtMenu",
        .input = "4\nf\n1 2",
        .out = from_banner(kName + kWritePrompt + kSaved + kMenu),
        .err = "bad input",
        .after = Files{{"f", "1\t2\t"}}},
    {.name = "SaveMissingDirectory",
        .input = "4\nnodir/f\n1 !\n0\n",
        .out = from_banner(kName),
        .err = "file open non riuscita"},
    {.name = "SaveNameIsDirectory",
        .input = "4\n.\n1 !\n0\n",
        .out = from_banner(kName),
        .err = "file open non riuscita"},
    {.name = "SaveNoName", .input = "4\n\n", .out = from_banner(kName), .err = "non e' una stringa"},
    // A name with a NUL byte names no file, saved or listed: the system would
    // cut it at the NUL and open another one, here the file out.
    {.name = "SaveNameWithNulByte",
        .beyond_texts = kNulNameRefused,
        .before = {{"out", "1\t"}},
        .input = "4\nout\0evil\n1 !\n0\n"s,
        .out = from_banner(kName),
        .err = "file open non riuscita"},
    {.name = "SaveToFullDeviceFailsAtClose",
        .beyond_texts = kFailedWriteReported,
        .input = "4\n/dev/full\n1 2 3 !\n0\n",
        .out = from_banner(kName + kWritePrompt),
        .err = "file write non riuscita"},
    {.name = "SaveToFullDeviceFailsInLoop",
        .beyond_texts = kFailedWriteReported,
        .input = "4\n/dev/full\n" + kTypedPastFileBuffer + "0\n",
        .out = from_banner(kName + kWritePrompt),
        .err = "file write non riuscita"},
    // A file that reaches the size limit, the last integer cut short: the
    // write past it fails, or kills the program as a shell would leave it.
    {.name = "SaveFailsAtSizeLimit",
        .beyond_texts = kFailedWriteReported,
        .input = "4\nf\n" + kTypedPastSizeLimit + "0\n",
        .file_size = kFileSizeLimit,
        .out = from_banner(kName + kWritePrompt),
        .err = "file write non riuscita",
        .after = Files{{"f", kSavedUpToSizeLimit}}},
    {.name = "SaveKilledAtSizeLimit",
        .input = "4\nf\n" + kTypedPastSizeLimit + "0\n",
        .file_size = kFileSizeLimit,
        .past_file_size = PastFileSize::kills,
        .out = from_banner(kName + kWritePrompt),
        .status = 128 + SIGXFSZ,
        .after = Files{{"f", kSavedUpToSizeLimit}}},
};

const std::vector<ProgramCase> kReadFileRows = {
    {.name = "ListWriterFile",
        .before = {{"f", "3\t-12\t0\t"}},
        .input = "5\nf\n0\n",
        .out = listed("3\t-12\t0\t" + kComplete)},
    {.name = "ListEmptyFile", .before = {{"f", ""}}, .input = "5\nf\n0\n", .out = listed(kComplete)},
    {.name = "ListVerticalTabsAndFormFeeds",
        .before = {{"f", "\v1\v2\f\f3\f\v"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t2\t3\t" + kComplete)},
    {.name = "ListAnyWhitespace",
        .before = {{"f", "  1 2\n\n 3\t\t\r\n4"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t2\t3\t4\t" + kComplete)},
    {.name = "ListSignsAndZeros",
        .before = {{"f", "+5 -007\n"}},
        .input = "5\nf\n0\n",
        .out = listed("5\t-7\t" + kComplete)},
    {.name = "ListWordBeforeEndIsJunk",
        .before = {{"f", "1 2 abc 3"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t2\t" + kJunk)},
    // A lone minus, or a number out of range, at the very end of the file:
    // the read that fails on it also reaches the end of the file, which the
    // listing takes for complete. Followed by a tab, it is junk.
    {.name = "ListLoneMinusAtEndIsComplete",
        .before = {{"f", "1\t-"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t" + kComplete)},
    {.name = "ListAboveRangeAtEndIsComplete",
        .before = {{"f", "1\t99999999999"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t" + kComplete)},
    {.name = "ListAboveRangeThenTabIsJunk",
        .before = {{"f", "1\t99999999999\t"}},
        .input = "5\nf\n0\n",
        .out = listed("1\t" + kJunk)},
    // /dev/full reads as an endless run of NUL bytes, none of them an integer.
    {.name = "ListFullDeviceIsJunk", .input = "5\n/dev/full\n0\n", .out = listed(kJunk)},
    {.name = "ListEndOfInputAfterChoiceWithoutLineFeed",
        .before = {{"f", "1\t"}},
        .input = "5",
        .out = from_banner(kName),
        .err = "non e' una stringa"},
    {.name = "ListEndOfInputAfterNameWithoutLineFeed",
        .before = {{"f", "4\t"}},
        .input = "5\nf",
        .out = from_banner(kName + kListing + "4\t" + kComplete + kMenu),
        .err = "bad input"},
    {.name = "ListNameRestBeyond256ReachesMenu",
        .before = {{"f", "4\t"}},
        .input = "5\nf " + kDiscardFillButOne + kNoSuchChoice + "\n0\n",
        .out = from_banner(kName + kListing + "4\t" + kComplete + kMenu + kNoOption + kMenuThenGoodbye)},
    {.name = "ListMissingFile",
        .each_call_faulted = true,
        .input = "5\nnofile\n0\n",
        .out = from_banner(kName),
        .err = "file open non riuscita"},
    {.name = "ListMissingDirectory",
        .input = "5\nnodir/f\n0\n",
        .out = from_banner(kName),
        .err = "file open non riuscita"},
    {.name = "ListNoName", .input = "5\n  \n", .out = from_banner(kName), .err = "non e' una stringa"},
    {.name = "ListNameWithNulByte",
        .beyond_texts = kNulNameRefused,
        .before = {{"out", "1\t"}},
        .input = "5\nout\0evil\n0\n"s,
        .out = from_banner(kName),
        .err = "file open non riuscita"},
    // A directory opens for reading on Linux, but every read of it fails.
    {.name = "ListNameIsDirectory",
        .beyond_texts = kFileReadFailureReported,
        .input = "5\n.\n0\n",
        .out = from_banner(kName + kListing),
        .err = "file read non riuscita"},
};

const std::vector<ProgramCase> kRoundTripRows = {
    {.name = "SaveThenList",
        .input = "4\nnums\n10 -20\n+30 !\n5\nnums\n0\n",
        .out = from_banner(
            kName + kWritePrompt + kSaved + kMenu + kName + kListing + "10\t-20\t30\t" + kComplete + kMenuThenGoodbye),
        .after = Files{{"nums", "10\t-20\t30\t"}}},
    {.name = "SaveThenListItAndJunk",
        .each_call_faulted = true,
        .before = {{"old.txt", "1 2 abc"}},
        .input = "4\nnums.txt\n10 -20 30 !\n5\nnums.txt\n5\nold.txt\n0\n",
        .out = from_banner(kName + kWritePrompt + kSaved + kMenu + kName + kListing + "10\t-20\t30\t" + kComplete
                           + kMenu + kName + kListing + "1\t2\t" + kJunk + kMenuThenGoodbye),
        .after = Files{{"old.txt", "1 2 abc"}, {"nums.txt", "10\t-20\t30\t"}}},
    // The name is the whole word typed, however long.
    {.name = "SaveThenListUnderLongName",
        .before = {{kBesideLongName, ""}},
        .input = "4\n" + kLongName + "\n1 2 !\n5\n" + kLongName + "\n0\n",
        .out = from_banner(
            kName + kWritePrompt + kSaved + kMenu + kName + kListing + "1\t2\t" + kComplete + kMenuThenGoodbye),
        .after = Files{{kBesideLongName, ""}, {kLongName, "1\t2\t"}}},
};

// A read error on standard input, and an output that can no longer be
// written, during a save or a listing: a full device, a closed descriptor, or
// a file that reaches the size limit at a chosen point. A failed write shows
// in the flush before the next read, and the run ends there: no file is
// opened or changed after it. The console failing at the menu is in
// consolemenu_menu_test.cpp.
const std::vector<ProgramCase> kFileConsoleFailureRows = {
    {.name = "ReadErrorAtFileName",
        .input = "4\n",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kName),
        .err = "non e' una stringa"},
    // A read error is no terminator: the save fails with "bad input", and the
    // integers read before it stay in the file.
    {.name = "ReadErrorEndsSaveKeepingIntegers",
        .beyond_texts = kReadErrorEndsSave,
        .input = "4\nf\n1 2 3\n",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kName + kWritePrompt),
        .err = "bad input",
        .after = Files{{"f", "1\t2\t3\t"}}},
    {.name = "ReadErrorInNameDiscardEndsSave",
        .beyond_texts = kReadErrorEndsSave,
        .before = {{"f", "old"}},
        .input = "4\nf ",
        .input_from = Input::read_error_after_input,
        .out = from_banner(kName + kWritePrompt),
        .err = "bad input",
        .after = Files{{"f", ""}}},
    {.name = "FullDeviceLeavesFileUntouched",
        .beyond_texts = kOutputFailureBeforeFile,
        .before = {{"f", "old"}},
        .input = "4\nf\n1 2 3 !\n0\n",
        .output_to = OutputFile{"/dev/full"},
        .err = "write non riuscita"},
    // The file would take the closed descriptor's number, and the output.
    {.name = "ClosedCreatesNoFile",
        .beyond_texts = kOutputFailureBeforeFile,
        .input = "4\nf\n1 2 3 !\n0\n",
        .output_to = Output::closed,
        .err = "write non riuscita"},
    {.name = "FullBeforeNameOpensNoFile",
        .beyond_texts = kOutputFailureBeforeFile,
        .before = {{"f", "old"}},
        .input = "4\nf\n1 2 3 !\n0\n",
        .output_to = OutputFile{"out"},
        .file_size = filled_after(from_banner("")),
        .err = "write non riuscita",
        .after = Files{{"f", "old"}, {"out", from_banner("")}}},
    {.name = "FullAfterOpenWritesNoInteger",
        .beyond_texts = kOutputFailureBeforeFile,
        .before = {{"f", "old"}},
        .input = "4\nf\n1 2 3 !\n0\n",
        .output_to = OutputFile{"out"},
        .file_size = filled_after(from_banner(kName)),
        .err = "write non riuscita",
        .after = Files{{"f", ""}, {"out", from_banner(kName)}}},
    {.name = "FullInListing",
        .beyond_texts = kMenuOutputFailureReported,
        .before = {{"f", kListedPastOutputBuffer}},
        .input = "5\nf\n0\n",
        .output_to = OutputFile{"out"},
        .file_size = filled_after(from_banner(kName + kListing)),
        .err = "write non riuscita",
        .after = Files{{"f", kListedPastOutputBuffer}, {"out", from_banner(kName + kListing)}}},
};

INSTANTIATE_TEST_SUITE_P(WriteFile, ProgramTest, testing::ValuesIn(kWriteRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(ReadFile, ProgramTest, testing::ValuesIn(kReadFileRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(RoundTrip, ProgramTest, testing::ValuesIn(kRoundTripRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    FileConsoleFailure, ProgramTest, testing::ValuesIn(kFileConsoleFailureRows), testing::PrintToStringParamName());

}  // namespace e2e
