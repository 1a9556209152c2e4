// Both programs typed at line by line, at a real terminal and on pipes: every
// prompt must be shown while the program waits, before anything is typed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "support/console_run.h"
#include "support/program_case.h"
#include "tables.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A prompt kept in a buffer never shows, so the wait for it runs out.
constexpr auto kShowTimeout = 5s;
// How long the program must stay silent where it waits for more input.
constexpr auto kQuietPeriod = 200ms;

// Enter alone, typed as an empty line.
const std::string kEmptyLine = "";

// The end-of-input key, Ctrl-D at the start of a line; on pipes, the end of
// standard input.
struct EndOfInput {};
constexpr EndOfInput kEndOfInput;

// Text typed without Enter, then handed over as it stands: at a terminal by
// Ctrl-D in the middle of a line, which ends no input.
struct WithoutEnter {
    std::string text;
};

// What the user does once the program has shown its part: nothing, a line then
// Enter, text without Enter, or the end-of-input key.
using Typed = std::variant<std::monostate, std::string, WithoutEnter, EndOfInput>;

// What the program shows next, exactly, then what the user types. A line is
// typed only once the terminal has shown a prompt, or stayed silent where the
// program goes on waiting: an exchange shows something, or waits, or both.
struct Exchange {
    std::string shows = {};
    bool waits = false;  // then shows nothing more for kQuietPeriod, still running
    std::optional<Files> files = {};  // the whole directory, once that is shown
    Typed types = {};
};

// After the last exchange the program ends with status 0 and shows nothing more.
struct Dialogue {
    std::string name;
    BeyondTexts beyond_texts = {};
    Program program = Program::consolemenu;
    Files before = {};
    std::vector<Exchange> exchanges;
    Files after = before;
};

std::ostream& operator<<(std::ostream& os, const Dialogue& d) { return os << d.name; }

const Dialogue kDialogues[] = {
    {
        .name = "ConsolemenuWholeSession",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = kEmptyLine},
            {.waits = true, .types = "1"},
            {.shows = kInt, .types = kEmptyLine},
            {.waits = true, .types = "  42"},
            {.shows = kRead + "42\n" + kMenu, .types = "2"},
            {.shows = kWord, .types = "ciao mondo"},
            {.shows = kRead + "ciao\n" + kMenu, .types = "3"},
            {.shows = kInt, .types = "3"},
            {.shows = sequence_prompt(3), .types = "4"},
            {.waits = true, .types = "-5 6"},
            {.shows = "4 -5 6 " + kSequenceEnd + kMenu, .types = "4"},
            {.shows = kName, .types = "nums.txt"},
            {.shows = kWritePrompt, .types = "10 -20"},
            {.waits = true, .types = "+30 !"},
            {.shows = kSaved + kMenu, .types = "5"},
            {.shows = kName, .types = "nums.txt"},
            {.shows = kListing + "10\t-20\t30\t" + kComplete + kMenu, .types = kNoSuchChoice},
            {.shows = kNoOption + kMenu, .types = "0"},
            {.shows = "fine!"},
        },
        .after = {{"nums.txt", "10\t-20\t30\t"}},
    },
    {
        .name = "ConsolemenuEmptySequenceWaitsForOneLine",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "3"},
            {.shows = kInt, .types = "0"},
            {.shows = sequence_prompt(0), .waits = true, .types = "7 8"},
            {.shows = kSequenceEnd + kMenu, .types = "0"},
            {.shows = "fine!"},
        },
    },
    // The file is emptied as soon as it opens, before any integer is typed.
    {
        .name = "ConsolemenuWriterEmptiesFileAtOnce",
        .before = {{"f", "1\t2\t"}},
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "4"},
            {.shows = kName, .types = "f"},
            {.shows = kWritePrompt, .files = Files{{"f", ""}}, .types = "3 !"},
            {.shows = kSaved + kMenu, .types = "0"},
            {.shows = "fine!"},
        },
        .after = {{"f", "3\t"}},
    },
    // Once Ctrl-D has ended the input, the program must not wait for more.
    {
        .name = "ConsolemenuEndOfInputKeyEndsWriterSequence",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "4"},
            {.shows = kName, .types = "f"},
            {.shows = kWritePrompt, .types = "1 2"},
            {.waits = true, .types = kEndOfInput},
            {.shows = kSaved + kMenu + "bad input"},
        },
        .after = {{"f", "1\t2\t"}},
    },
    // The end-of-input key where an empty sequence waits for its line: the
    // input has ended, and the menu's read fails at once.
    {
        .name = "ConsolemenuEndOfInputKeyAfterEmptySequence",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "3"},
            {.shows = kInt, .types = "0"},
            {.shows = sequence_prompt(0), .waits = true, .types = kEndOfInput},
            {.shows = kSequenceEnd + kMenu + "bad input"},
        },
    },
    // A value typed without Enter, then the end-of-input key: the value is
    // taken, the discard after it meets the end of input, and the next read
    // fails at once. At a terminal the end of input is no lasting state of
    // the terminal: a program that read on would wait for another line.
    {
        .name = "ConsolemenuEndOfInputKeyAfterChoice",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = WithoutEnter{kNoSuchChoice}},
            {.waits = true, .types = kEndOfInput},
            {.shows = kNoOption + kMenu + "bad input"},
        },
    },
    {
        .name = "ConsolemenuEndOfInputKeyAfterInt",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "1"},
            {.shows = kInt, .types = WithoutEnter{"5"}},
            {.waits = true, .types = kEndOfInput},
            {.shows = kRead + "5\n" + kMenu + "bad input"},
        },
    },
    {
        .name = "ConsolemenuEndOfInputKeyAfterWord",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "2"},
            {.shows = kWord, .types = WithoutEnter{"ciao"}},
            {.waits = true, .types = kEndOfInput},
            {.shows = kRead + "ciao\n" + kMenu + "bad input"},
        },
    },
    {
        .name = "ConsolemenuEndOfInputKeyAfterCount",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "3"},
            {.shows = kInt, .types = WithoutEnter{"2"}},
            {.waits = true, .types = kEndOfInput},
            {.shows = sequence_prompt(2) + "non e' una sequenza di <n> interi"},
        },
    },
    {
        .name = "ConsolemenuEndOfInputKeyAfterLastElement",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "3"},
            {.shows = kInt, .types = "2"},
            {.shows = sequence_prompt(2), .types = WithoutEnter{"4 5"}},
            {.waits = true, .types = kEndOfInput},
            {.shows = "4 5 " + kSequenceEnd + kMenu + "bad input"},
        },
    },
    // The writer opens the file, then finds the input ended: no integer.
    {
        .name = "ConsolemenuEndOfInputKeyAfterSaveName",
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "4"},
            {.shows = kName, .types = WithoutEnter{"f"}},
            {.waits = true, .types = kEndOfInput},
            {.shows = kWritePrompt + kSaved + kMenu + "bad input"},
        },
        .after = {{"f", ""}},
    },
    {
        .name = "ConsolemenuEndOfInputKeyAfterListName",
        .before = {{"f", "1\t2\t"}},
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "5"},
            {.shows = kName, .types = WithoutEnter{"f"}},
            {.waits = true, .types = kEndOfInput},
            {.shows = kListing + "1\t2\t" + kComplete + kMenu + "bad input"},
        },
    },
    // Standard output and standard error on one console (2>&1 on pipes): the
    // listing's heading, still in the buffer of standard output, comes before
    // the error only because standard error is tied to standard output.
    {
        .name = "ConsolemenuReaderOfDirectoryHeadingBeforeError",
        .beyond_texts = kFileReadFailureReported,
        .exchanges = {
            {.shows = kBanner + kMenu, .types = "5"},
            {.shows = kName, .types = "."},
            {.shows = kListing + "file read non riuscita"},
        },
    },
    {
        .name = "TokenechoExpressionOverThreeLines",
        .program = Program::tokenecho,
        .exchanges = {
            {.shows = kEchoPrompt, .types = "0 1"},
            {.waits = true, .types = "+"},
            {.waits = true, .types = "x2 ;"},
            {.shows = kEchoHeading + "1 + x2 ; "},
        },
    },
    // The expression ends at its ';': nothing after it is waited for, not
    // even the Enter that would end its line.
    {
        .name = "TokenechoEchoesAtSemicolonWithoutEnter",
        .program = Program::tokenecho,
        .exchanges = {
            {.shows = kEchoPrompt, .types = WithoutEnter{"1;"}},
            {.shows = kEchoHeading + "1 ; "},
        },
    },
};

class DialogueTest : public testing::TestWithParam<std::tuple<Console, Dialogue>> {};

// How the console is set up, for a reproduction.
std::string console_setup(Console console)
{
    return console == Console::terminal
               ? "a terminal that hands the program one line a read, shows what it writes on standard output and "
                 "standard error, and echoes nothing typed"
               : "pipes: one for standard input, one for both standard output and standard error";
}

// What reproduces the dialogue by hand: the program, its console, what is
// typed once the program has shown its part, and the files there before.
std::string reproduction(Console console, const Dialogue& d)
{
    std::string r = name_of(d.program) + " (" + path_of(d.program) + "), in a directory of its own\nconsole: "
                    + console_setup(console) + "\ntyped, each once the program has shown its part:";
    // Appended apart: g++ 12 at -O2 takes " " + a temporary for an
    // overlapping copy (-Wrestrict).
    for (const Exchange& e : d.exchanges) {
        if (const std::string* line = std::get_if<std::string>(&e.types))
            r.append(" ").append(shown_bytes(*line + "\n"));
        else if (const WithoutEnter* text = std::get_if<WithoutEnter>(&e.types))
            r.append(" ").append(shown_bytes(text->text)).append(" without Enter");
        else if (std::holds_alternative<EndOfInput>(e.types))
            r += " Ctrl-D";
    }
    for (const auto& [name, content] : d.before)
        r += "\nfile there before: " + name + ", holding " + shown_bytes(content);
    return r;
}

TEST_P(DialogueTest, Typed)
{
    // Named, not bound: a lambda below captures them, which clang 14 refuses
    // for structured bindings.
    const Console console = std::get<0>(GetParam());
    const Dialogue& d = std::get<1>(GetParam());
    if (const std::optional<std::string> why = why_left_out_of_check(d.program, d.beyond_texts))
        GTEST_SKIP() << *why;
    ScratchDir dir;
    dir.write(d.before);
    ConsoleRun run(console, path_of(d.program), dir.path());
    std::string typed;  // the lines typed so far, for the messages
    std::string shown;  // all that the program has shown as expected so far
    // The first difference alone is recorded, with what reproduces the
    // dialogue: on all that the console has shown, as a plain row compares
    // all of its output, once the program has shown what more it would.
    bool recorded = false;
    const auto differs = [&](const std::string& expected) {
        run.quiet(kQuietPeriod);
        const std::optional<std::string> difference
            = where_texts_part("the console", shown + expected, shown + run.unmatched());
        if (!recorded)
            record_failure(difference.value_or(
                               "the console: the program ended, or showed nothing, before " + shown_bytes(expected)),
                reproduction(console, d));
        recorded = true;
    };
    for (const Exchange& e : d.exchanges) {
        ASSERT_TRUE(!e.shows.empty() || e.waits) << "an exchange that neither shows nor waits checks nothing";
        if (!run.wait_for(e.shows, kShowTimeout)) {
            differs(e.shows);
            FAIL() << "after typing [" << typed << "]\nexpected: [" << e.shows
                   << "]\nthe program showed: " << shown_bytes(run.unmatched());
        }
        shown += e.shows;
        if (e.waits && !run.quiet(kQuietPeriod)) {
            differs("");
            FAIL() << "after typing [" << typed << "]\nthe program showed: " << shown_bytes(run.unmatched());
        }
        if (e.files) {
            const Files files = dir.files();
            if (const std::optional<std::string> difference = where_files_part(*e.files, files);
                difference && !recorded) {
                record_failure(*difference, reproduction(console, d));
                recorded = true;
            }
            EXPECT_EQ(files, *e.files) << "after typing [" << typed << "]";
        }
        if (const std::string* line = std::get_if<std::string>(&e.types)) {
            run.type(*line);
            typed += *line + "\\n";
        } else if (const WithoutEnter* text = std::get_if<WithoutEnter>(&e.types)) {
            run.type_without_enter(text->text);
            typed += text->text + (console == Console::terminal ? "^D" : "");
        } else if (std::holds_alternative<EndOfInput>(e.types)) {
            run.end_input();
            typed += "^D";
        }
    }
    const int status = run.wait_exit(kShowTimeout);
    const Files files = dir.files();
    std::optional<std::string> difference = where_texts_part("the console", shown, shown + run.unmatched());
    if (!difference && status != 0)
        difference = "exit status: expected 0, actual " + std::to_string(status);
    if (!difference)
        difference = where_files_part(d.after, files);
    if (difference && !recorded)
        record_failure(*difference, reproduction(console, d));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(run.unmatched().empty()) << "the program showed more: " << shown_bytes(run.unmatched());
    EXPECT_EQ(files, d.after);
}

std::string dialogue_name(const testing::TestParamInfo<DialogueTest::ParamType>& info)
{
    std::ostringstream name;
    name << std::get<Console>(info.param) << '_' << std::get<Dialogue>(info.param).name;
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(Console, DialogueTest,
    testing::Combine(testing::Values(Console::terminal, Console::pipes), testing::ValuesIn(kDialogues)), dialogue_name);

}  // namespace
}  // namespace e2e
