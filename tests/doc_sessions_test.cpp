// The example sessions of the READMEs and of the manual pages, replayed: the
// input typed in each transcript is given to the program, and its output must
// be the transcript's, byte for byte. And every relative link of the Markdown
// documents names a file of the tree.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/program_case.h"
#include "support/rendered_page.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/texts.h"

namespace e2e {
namespace {

// One run shown in a document: the program named on its "$ " line, the input
// typed in it and the output that the program must write.
struct Transcript {
    std::string where;  // the file and line of its "$ " line
    Program program = Program::consolemenu;
    std::string input = {};
    std::string out = {};
};

// The program that a "$ " line starts, by the last component of its path.
std::optional<Program> program_started(const std::string& command)
{
    const std::string name = command.substr(command.rfind('/') + 1);
    if (name == "consolemenu")
        return Program::consolemenu;
    if (name == "tokenecho")
        return Program::tokenecho;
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

// How the pages show a blank at the end of a line: U+2423, OPEN BOX.
constexpr std::string_view kShownBlank = "\u2423";

// The transcripts of TEXT, as the docs write them. A transcript begins at a line
// "$ PROGRAM" and runs, at the same indent, up to the first empty line or the
// first line less indented. In its lines what the user typed follows the last
// prompt (typed_from) and ended with Enter; a line "..." stands for the menu
// shown again, all but its closing "> "; an open box (kShownBlank) that ends
// a line stands for the blank there, which a terminal would not show (the
// pages mark it so: groff drops a blank that ends a line, and mandoc shows an
// unbreakable one, U+00A0, which the comparison takes as the byte it is); the
// program writes no line feed after the last line.
std::vector<Transcript> transcripts(const std::string& text, const std::string& file)
{
    std::vector<Transcript> found;
    std::istringstream lines(text);
    std::optional<Transcript> current;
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
            current = Transcript{.where = file + ":" + std::to_string(number)};
            if (const std::optional<Program> program = program_started(command))
                current->program = *program;
            else
                ADD_FAILURE() << current->where << ": no such program: " << command;
            continue;
        }
        if (!current)
            continue;
        std::string shown = line.substr(indent.size());
        if (shown.ends_with(kShownBlank))
            shown.replace(shown.size() - kShownBlank.size(), kShownBlank.size(), " ");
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

struct DocFile {
    std::string name;
    std::string path;
};

std::ostream& operator<<(std::ostream& os, const DocFile& d) { return os << d.name; }

// The sessions of one program in one document: a row of the check of
// another implementation runs one program.
struct DocSessions {
    std::string name;
    std::string path;
    Program program = Program::consolemenu;
    bool page = false;  // a manual page, rendered by mandoc, rather than Markdown
};

std::ostream& operator<<(std::ostream& os, const DocSessions& d) { return os << d.name; }

const DocSessions kDocSessions[] = {
    {.name = "ReadmeConsolemenu", .path = README_PATH},
    {.name = "ReadmeTokenecho", .path = README_PATH, .program = Program::tokenecho},
    {.name = "ReadmeItalianConsolemenu", .path = README_IT_PATH},
    {.name = "ReadmeItalianTokenecho", .path = README_IT_PATH, .program = Program::tokenecho},
    {.name = "ConsolemenuPage", .path = MAN_DIR "/consolemenu.1", .page = true},
    {.name = "TokenechoPage", .path = MAN_DIR "/tokenecho.1", .program = Program::tokenecho, .page = true},
    {.name = "ConsolemenuPageItalian", .path = MAN_DIR "/it/consolemenu.1", .page = true},
    {.name = "TokenechoPageItalian", .path = MAN_DIR "/it/tokenecho.1", .program = Program::tokenecho, .page = true},
};

class DocSessionsTest : public testing::TestWithParam<DocSessions> {};

TEST_P(DocSessionsTest, EachSessionAsTheProgramRunsIt)
{
    const DocSessions& doc = GetParam();
    if (const std::optional<std::string> why = why_left_out_of_check(doc.program, {}))
        GTEST_SKIP() << *why;
    const std::string text = doc.page ? rendered_page(doc.path) : read_file(doc.path);
    std::vector<Transcript> found = transcripts(text, doc.path);
    std::erase_if(found, [&](const Transcript& t) { return t.program != doc.program; });
    ASSERT_FALSE(found.empty()) << "no session of " << doc.program << " in " << doc.path;
    bool recorded = false;  // the first difference alone
    for (const Transcript& transcript : found) {
        SCOPED_TRACE(transcript.where);
        const ScratchDir dir;
        const ProgramRun run = run_program(path_of(transcript.program), {.input = transcript.input, .dir = dir.path()});
        std::optional<std::string> difference = where_texts_part("standard output", transcript.out, run.out);
        if (!difference)
            difference = where_texts_part("standard error", "", run.err);
        if (!difference && run.status != 0)
            difference = "exit status: expected 0, actual " + std::to_string(run.status);
        if (difference && !recorded) {
            record_failure(*difference, name_of(transcript.program) + " (" + path_of(transcript.program)
                                            + "), in a directory of its own, as the session at " + transcript.where
                                            + " shows it\nstandard input: " + shown_bytes(transcript.input));
            recorded = true;
        }
        // The difference, never the whole output: a program that floods it
        // would flood the report.
        if (difference)
            ADD_FAILURE() << *difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Docs, DocSessionsTest, testing::ValuesIn(kDocSessions), testing::PrintToStringParamName());

// The targets of the relative links of Markdown TEXT, "[text](target)" and
// "![text](target)", without their "#anchor": a link to a web address or to
// an anchor of the same document names no file.
std::vector<std::string> relative_links(const std::string& text)
{
    std::vector<std::string> targets;
    for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
        const std::size_t end = text.find(')', at + 2);
        if (end == std::string::npos)
            break;
        std::string target = text.substr(at + 2, end - at - 2);
        target = target.substr(0, target.find('#'));
        if (!target.empty() && target.find("://") == std::string::npos && !target.starts_with("mailto:"))
            targets.push_back(target);
    }
    return targets;
}

// The Markdown documents: the READMEs, HACKING.md beside them, and the bench's.
const std::filesystem::path kTop = std::filesystem::path(README_PATH).parent_path();
const DocFile kMarkdownFiles[] = {
    {.name = "Readme", .path = README_PATH},
    {.name = "ReadmeItalian", .path = README_IT_PATH},
    {.name = "Hacking", .path = (kTop / "HACKING.md").string()},
    {.name = "Bench", .path = (kTop / "bench" / "README.md").string()},
};

class DocLinksTest : public testing::TestWithParam<DocFile> {};

TEST_P(DocLinksTest, EachRelativeLinkNamesAFileOfTheTree)
{
    const std::filesystem::path doc = GetParam().path;
    const std::vector<std::string> targets = relative_links(read_file(doc.string()));
    ASSERT_FALSE(targets.empty()) << "no relative link in " << doc;
    for (const std::string& target : targets)
        EXPECT_TRUE(std::filesystem::exists(doc.parent_path() / target)) << doc << " links " << target;
}

TEST(DocLinks, RelativeLinksWithoutAnchorsWebAddressesOrAnchorsAlone)
{
    const std::string text = "[a](a.md) ![b](dir/b.svg) [c](c.md#part) [d](#here) [e](https://example.org/e)";
    EXPECT_EQ(relative_links(text), (std::vector<std::string>{"a.md", "dir/b.svg", "c.md"}));
}

INSTANTIATE_TEST_SUITE_P(Docs, DocLinksTest, testing::ValuesIn(kMarkdownFiles), testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
