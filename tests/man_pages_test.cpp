// The English and Italian manual pages of each program kept in step: the same
// sections in the same order, and the programs' own texts quoted as often.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/texts.h"

namespace e2e {
namespace {

// The glyphs that the pages name, as the reader sees them.
const std::map<std::string, std::string> kGlyphs = {{"aq", "'"}, {"lq", "\u201c"}, {"rq", "\u201d"}, {"`a", "\u00e0"},
    {"`e", "\u00e8"}, {"`E", "\u00c8"}, {"'e", "\u00e9"}, {"`i", "\u00ec"}, {"`o", "\u00f2"}, {"`u", "\u00f9"}};

// What the glyph NAME of LINE prints.
std::string glyph(const std::string& name, const std::string& line)
{
    if (kGlyphs.count(name) == 0)
        throw std::runtime_error("unknown glyph " + name + " in: " + line);
    return kGlyphs.at(name);
}

// One line of page source with its escapes replaced by what they print; font
// changes print nothing. An escape that this reader does not know throws, so
// that no text goes unseen behind it.
std::string unescape(const std::string& line)
{
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        const char c = i + 1 < line.size() ? line[++i] : '\n';
        const std::size_t end = line.find(']', i);
        if (c == '(' && i + 2 < line.size()) {
            text += glyph(line.substr(i + 1, 2), line);
            i += 2;
        } else if (c == '[' && end != std::string::npos) {
            text += glyph(line.substr(i + 1, end - i - 1), line);
            i = end;
        } else if (c == 'f' && i + 1 < line.size()) {
            ++i;
        } else if (c == '-' || c == ' ') {
            text += c;
        } else if (c == 'e') {
            text += '\\';
        } else if (c != '&') {
            throw std::runtime_error("unknown escape in: " + line);
        }
    }
    return text;
}

// The lines of a page as the reader sees them: comments left out, a macro's
// arguments without its name, so that the message of a tagged paragraph
// (.B bad input) reads as in the running text.
std::string page_text(const std::string& source)
{
    std::istringstream lines(source);
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".\\\""))
            continue;
        if (line.starts_with('.')) {
            const std::size_t blank = line.find(' ');
            line = blank == std::string::npos ? "" : line.substr(blank + 1);
        }
        text += unescape(line) + '\n';
    }
    return text;
}

// The section names of a page source, in order, without their quotes.
std::vector<std::string> sections(const std::string& source)
{
    std::istringstream lines(source);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(".SH "))
            continue;
        std::string name = line.substr(4);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        names.push_back(name);
    }
    return names;
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// How often TEXT occurs in the text of a page, apart from the line feeds that
// begin or end it: the pages quote a message and say "and a line feed".
std::size_t occurrences(const std::string& page, std::string text)
{
    while (text.starts_with('\n'))
        text.erase(0, 1);
    while (text.ends_with('\n'))
        text.pop_back();
    std::size_t count = 0;
    for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + text.size()))
        ++count;
    return count;
}

const std::map<std::string, std::string> kItalianSections = {{"NAME", "NOME"}, {"SYNOPSIS", "SINTASSI"},
    {"DESCRIPTION", "DESCRIZIONE"}, {"FILES", "FILE"}, {"EXIT STATUS", "STATO DI USCITA"}, {"EXAMPLES", "ESEMPI"},
    {"DIAGNOSTICS", "DIAGNOSTICA"}, {"SEE ALSO", "VEDERE ANCHE"}};

struct PagePair {
    std::string program;  // its pages are man/PROGRAM.1 and man/it/PROGRAM.1
    std::vector<std::string> texts;
    std::set<std::string> errors;
};

std::ostream& operator<<(std::ostream& os, const PagePair& p) { return os << p.program; }

const PagePair kPairs[] = {
    {.program = "consolemenu", .texts = kMenuTexts, .errors = kMenuErrors},
    {.program = "tokenecho", .texts = kEchoTexts, .errors = kEchoErrors},
};

class ManPagesTest : public testing::TestWithParam<PagePair> {
protected:
    const std::string english = read_file(std::string(MAN_DIR) + "/" + GetParam().program + ".1");
    const std::string italian = read_file(std::string(MAN_DIR) + "/it/" + GetParam().program + ".1");
};

TEST_P(ManPagesTest, SameSectionsInOrder)
{
    std::vector<std::string> translated;
    for (const std::string& name : sections(english)) {
        ASSERT_EQ(kItalianSections.count(name), 1U) << "no Italian name for the section " << name;
        translated.push_back(kItalianSections.at(name));
    }
    EXPECT_EQ(sections(italian), translated);
}

TEST_P(ManPagesTest, ProgramTextsQuotedAsOften)
{
    const std::string en = page_text(english);
    const std::string it = page_text(italian);
    std::vector<std::string> texts = GetParam().texts;
    texts.insert(texts.end(), GetParam().errors.begin(), GetParam().errors.end());
    for (const std::string& text : texts)
        EXPECT_EQ(occurrences(it, text), occurrences(en, text)) << "the text \"" << text << "\"";
}

// The diagnostics name every message that the program can end on.
TEST_P(ManPagesTest, EveryErrorDocumented)
{
    const std::string en = page_text(english);
    for (const std::string& error : GetParam().errors)
        EXPECT_GT(occurrences(en, error), 0U) << "the message \"" << error << "\"";
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPagesTest, testing::ValuesIn(kPairs), testing::PrintToStringParamName());

struct UnescapeCase {
    std::string name;
    std::string source;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const UnescapeCase& c) { return os << c.name; }

const UnescapeCase kUnescapeCases[] = {
    {.name = "Comment", .source = ".\\\" non e\\(aq un intero\n", .text = ""},
    {.name = "MacroArguments", .source = ".B non e\\(aq un intero\n", .text = "non e' un intero\n"},
    {.name = "Quoted", .source = "\\(lqho letto\\ \\(rq,\n", .text = "\u201cho letto \u201d,\n"},
    {.name = "Prompt", .source = ">\\ \\&\n", .text = "> \n"},
    {.name = "Minus", .source = "0 \\- esci\n", .text = "0 - esci\n"},
    {.name = "FontsAndBackslash", .source = "> \\fB3 \\-12\\fP \\e\n", .text = "> 3 -12 \\\n"},
    {.name = "Accents", .source = "pi\\[`u] d\\[`a] perch\\['e]\n", .text = "pi\u00f9 d\u00e0 perch\u00e9\n"},
    {.name = "LinesKept", .source = "uno\n.EX\ndue\n", .text = "uno\n\ndue\n"},
};

class PageTextTest : public testing::TestWithParam<UnescapeCase> {};

TEST_P(PageTextTest, AsTheReaderSeesIt) { EXPECT_EQ(page_text(GetParam().source), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Sources, PageTextTest, testing::ValuesIn(kUnescapeCases), testing::PrintToStringParamName());

TEST(PageText, UnknownEscapeThrows)
{
    for (const std::string source : {"a \\(xx b\n", "a \\[zz] b\n", "a \\*x b\n"})
        EXPECT_THROW(page_text(source), std::runtime_error) << source;
}

}  // namespace
}  // namespace e2e
