// The example sessions of the READMEs and of the manual pages, replayed: the
// input typed in each transcript is given to the program, and its output must
// be the transcript's, byte for byte.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/texts.h"

namespace e2e {
namespace {

// One session of a transcript: the program named on its "$ " line, the input
// typed in it and the output that the program must write.
struct Session {
    std::string where;  // the file and line of its "$ " line
    std::string program;
    std::string input = {};
    std::string out = {};
};

// The program that a "$ " line starts, by the last component of its path.
std::optional<std::string> program_path(const std::string& command)
{
    const std::string name = command.substr(command.rfind('/') + 1);
    if (name == "consolemenu")
        return CONSOLEMENU_PATH;
    if (name == "tokenecho")
        return TOKENECHO_PATH;
    return std::nullopt;
}

// Where the typed text of a transcript line begins: after its last prompt
// "> ", where a ">" that closes a "<" (as in the menu's "<n> numeri") is none.
std::optional<std::size_t> typed_from(const std::string& line)
{
    for (std::size_t at = line.rfind("> "); at != std::string::npos;) {
        const std::size_t open = line.rfind('<', at);
        const std::size_t close = at == 0 ? std::string::npos : line.rfind('>', at - 1);
        if (open == std::string::npos || (close != std::string::npos && close > open))
            return at + 2;
        at = at == 0 ? std::string::npos : line.rfind("> ", at - 1);
    }
    return std::nullopt;
}

// The sessions of TEXT, as the docs write them. A session begins at a line
// "$ PROGRAM" and runs, at the same indent, up to the first empty line or the
// first line less indented. In its lines what the user typed follows the last
// prompt (typed_from) and ended with Enter; a line "..." stands for the menu
// shown again, all but its closing "> "; the program writes no line feed
// after the last line.
std::vector<Session> sessions(const std::string& text, const std::string& file)
{
    std::vector<Session> found;
    std::istringstream lines(text);
    std::optional<Session> current;
    std::string indent;
    auto close = [&] {
        if (!current)
            return;
        if (current->out.ends_with('\n'))
            current->out.pop_back();
        found.push_back(std::move(*current));
        current.reset();
    };
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (current && (line.empty() || !line.starts_with(indent) || line.size() == indent.size()))
            close();
        const std::size_t start = line.find_first_not_of(' ');
        if (!current && start != std::string::npos && line.compare(start, 2, "$ ") == 0) {
            indent = line.substr(0, start);
            const std::string command = line.substr(start + 2);
            current = Session{.where = file + ":" + std::to_string(number), .program = command};
            if (const auto path = program_path(command))
                current->program = *path;
            else
                ADD_FAILURE() << current->where << ": no such program: " << command;
            continue;
        }
        if (!current)
            continue;
        const std::string shown = line.substr(indent.size());
        const std::optional<std::size_t> typed = typed_from(shown);
        if (shown == "...") {
            current->out += kMenu.substr(0, kMenu.size() - 2);
        } else if (typed) {
            current->out += shown.substr(0, *typed);
            current->input += shown.substr(*typed) + '\n';
        } else {
            current->out += shown + '\n';
        }
    }
    close();
    return found;
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    if (!file)
        ADD_FAILURE() << "cannot read " << path;
    return content.str();
}

// A manual page as mandoc renders it for a terminal, as the reader sees it:
// each overstrike (bold c\bc, underlined _\bc) its last character, and every
// unbreakable blank a blank.
std::string rendered_page(const std::string& path)
{
    const ProgramRun run = run_program(MANDOC_PATH, {.args = {"-Tutf8", path}});
    EXPECT_EQ(run.status, 0) << "mandoc on " << path << ": " << run.err;
    std::string text;
    for (const char c : run.out) {
        if (c != '\b') {
            text += c;
            continue;
        }
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty())
            text.pop_back();
    }
    const std::string no_break = "\u00a0";
    for (std::size_t at = text.find(no_break); at != std::string::npos; at = text.find(no_break, at))
        text.replace(at, no_break.size(), " ");
    return text;
}

struct DocFile {
    std::string name;
    std::string path;
    bool page = false;  // a manual page, rendered by mandoc, rather than Markdown
};

std::ostream& operator<<(std::ostream& os, const DocFile& d) { return os << d.name; }

const DocFile kDocFiles[] = {
    {.name = "Readme", .path = README_PATH},
    {.name = "ReadmeItalian", .path = README_IT_PATH},
    {.name = "ConsolemenuPage", .path = MAN_DIR "/consolemenu.1", .page = true},
    {.name = "TokenechoPage", .path = MAN_DIR "/tokenecho.1", .page = true},
    {.name = "ConsolemenuPageItalian", .path = MAN_DIR "/it/consolemenu.1", .page = true},
    {.name = "TokenechoPageItalian", .path = MAN_DIR "/it/tokenecho.1", .page = true},
};

class DocSessionsTest : public testing::TestWithParam<DocFile> {};

TEST_P(DocSessionsTest, EachSessionAsTheProgramRunsIt)
{
    const DocFile& doc = GetParam();
    const std::string text = doc.page ? rendered_page(doc.path) : read_file(doc.path);
    const std::vector<Session> found = sessions(text, doc.path);
    ASSERT_FALSE(found.empty()) << "no session in " << doc.path;
    for (const Session& session : found) {
        SCOPED_TRACE(session.where);
        const ScratchDir dir;
        const ProgramRun run = run_program(session.program, {.input = session.input, .dir = dir.path()});
        EXPECT_EQ(run.out, session.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Docs, DocSessionsTest, testing::ValuesIn(kDocFiles), testing::PrintToStringParamName());

// The reading of a transcript, on transcripts made up for it.
struct TranscriptCase {
    std::string name;
    std::string text;
    std::string input;
    std::string out;
};

std::ostream& operator<<(std::ostream& os, const TranscriptCase& c) { return os << c.name; }

const TranscriptCase kTranscriptCases[] = {
    {.name = "TypedAfterTheLastPrompt",
        .text = "  $ consolemenu\n  nome del file scrivi una stringa> a.txt\n  fine!\n",
        .input = "a.txt\n",
        .out = "nome del file scrivi una stringa> fine!"},
    {.name = "PlaceholderIsNoPrompt",
        .text = "  $ consolemenu\n  3 - leggi una sequenza di <n> numeri\n  > 0\n  fine!\n",
        .input = "0\n",
        .out = "3 - leggi una sequenza di <n> numeri\n> fine!"},
    {.name = "EllipsisIsTheMenu", .text = "  $ consolemenu\n  ...\n  > 0\n  fine!\n", .input = "0\n", .out = kFine},
    {.name = "EndsAtTheFirstEmptyLine",
        .text = "Prose.\n\n    $ tokenecho\n    > ;\n    ; \n\n    > ignored\n",
        .input = ";\n",
        .out = "> ; "},
    {.name = "EndsAtALesserIndent", .text = "    $ tokenecho\n    > ;\n  > ignored\n", .input = ";\n", .out = "> "},
};

class TranscriptTest : public testing::TestWithParam<TranscriptCase> {};

TEST_P(TranscriptTest, InputAndOutputRecovered)
{
    const std::vector<Session> found = sessions(GetParam().text, "transcript");
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].input, GetParam().input);
    EXPECT_EQ(found[0].out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Transcripts, TranscriptTest, testing::ValuesIn(kTranscriptCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
