// Both programs typed at line by line, at a real terminal and on pipes: every
// prompt must be shown while the program waits, before anything is typed.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/console_session.h"
#include "support/program_case.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A prompt kept in a buffer never shows, so the wait for it runs out.
constexpr auto kShowTimeout = 5s;
// How long the program must stay silent where it waits for more input.
constexpr auto kQuietPeriod = 200ms;

struct Step {
    enum Kind { shows, stays_quiet, types, ends_input } kind;
    std::string text;
};

Step shows(const std::string& text) { return {Step::shows, text}; }
Step stays_quiet() { return {Step::stays_quiet, ""}; }
Step types(const std::string& line) { return {Step::types, line}; }
Step ends_input() { return {Step::ends_input, ""}; }

// Every line is typed only after a step that saw the terminal show a prompt,
// or stay silent where the program goes on waiting; after the last step the
// program ends with status 0 and shows nothing more.
struct Dialogue {
    std::string name;
    const char* program;
    std::vector<Step> steps;
    Files after = {};
};

std::ostream& operator<<(std::ostream& os, const Dialogue& d) { return os << d.name; }

const Dialogue kDialogues[] = {
    {"ConsolemenuWholeSession", kConsolemenu,
        {shows(kBanner + kMenu), types(""), stays_quiet(), types("1"), shows(kInt), types(""), stays_quiet(),
            types("  42"), shows("ho letto 42\n" + kMenu), types("2"), shows(kWord), types("ciao mondo"),
            shows("ho letto ciao\n" + kMenu), types("3"), shows(kInt), types("3"), shows(sequence_prompt(3)),
            types("4"), stays_quiet(), types("-5 6"), shows("4 -5 6 fine sequenza\n" + kMenu), types("4"), shows(kName),
            types("nums.txt"), shows(kWritePrompt), types("10 -20"), stays_quiet(), types("+30 !"),
            shows(kSaved + kMenu), types("5"), shows(kName), types("nums.txt"),
            shows(kListing + "10\t-20\t30\t" + kComplete + kMenu), types("9"), shows(kNoOption + kMenu), types("0"),
            shows("fine!")},
        Files{{"nums.txt", "10\t-20\t30\t"}}},
    {"ConsolemenuEmptySequenceWaitsForOneLine", kConsolemenu,
        {shows(kBanner + kMenu), types("3"), shows(kInt), types("0"), shows(sequence_prompt(0)), stays_quiet(),
            types("7 8"), shows("fine sequenza\n" + kMenu), types("0"), shows("fine!")}},
    // Once Ctrl-D has ended the input, the program must not wait for more.
    {"ConsolemenuEndOfInputKeyEndsWriterSequence", kConsolemenu,
        {shows(kBanner + kMenu), types("4"), shows(kName), types("f"), shows(kWritePrompt), types("1 2"), stays_quiet(),
            ends_input(), shows(kSaved + kMenu + "bad input")},
        Files{{"f", "1\t2\t"}}},
    {"TokenechoExpressionOverThreeLines", kTokenecho,
        {shows(kEchoPrompt), types("0 1"), stays_quiet(), types("+"), stays_quiet(), types("x2 ;"),
            shows(kEchoHeading + "1 + x2 ; ")}},
};

class DialogueTest : public testing::TestWithParam<std::tuple<Console, Dialogue>> {};

TEST_P(DialogueTest, Typed)
{
    const auto& [console, d] = GetParam();
    ScratchDir dir;
    ConsoleSession session(console, d.program, dir.path());
    std::string typed;  // the lines typed so far, for the messages
    for (const Step& step : d.steps) {
        switch (step.kind) {
        case Step::shows:
            ASSERT_TRUE(session.wait_for(step.text, kShowTimeout))
                << "after typing [" << typed << "]\nexpected: [" << step.text << "]\nthe program showed: ["
                << session.unmatched() << "]";
            break;
        case Step::stays_quiet:
            ASSERT_TRUE(session.quiet(kQuietPeriod))
                << "after typing [" << typed << "]\nthe program showed: [" << session.unmatched() << "]";
            break;
        case Step::types:
            session.type(step.text);
            typed += step.text + "\\n";
            break;
        case Step::ends_input:
            session.end_input();
            typed += "^D";
            break;
        }
    }
    EXPECT_EQ(session.wait_exit(kShowTimeout), 0);
    EXPECT_EQ(session.unmatched(), "");
    EXPECT_EQ(dir.files(), d.after);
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
