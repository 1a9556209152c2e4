// The English and Italian manual pages of each program kept in step, as mandoc
// renders them: the same sections in the same order, and the programs' own
// texts quoted as often.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/rendered_page.h"
#include "support/texts.h"

namespace man_pages {
namespace {

// TEXT with each unbreakable blank (U+00A0, from \~ and \ ) made the blank
// that a reader sees between the words of a quoted text.
std::string plain_blanks(const std::string& text)
{
    const std::string unbreakable = "\u00a0";
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, unbreakable.size(), unbreakable) == 0) {
            plain += ' ';
            at += unbreakable.size() - 1;
        } else {
            plain += text[at];
        }
    }
    return plain;
}

// The lines of PAGE rendered, without the head and foot lines.
std::vector<std::string> rendered_body(const std::string& page)
{
    std::istringstream in(plain_blanks(e2e::rendered_page(page)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (lines.size() < 2)
        throw std::runtime_error("no head and foot lines in the rendering of " + page);
    return {lines.begin() + 1, lines.end() - 1};
}

// The section names of a rendered page, in order: its only lines with no indent.
std::vector<std::string> sections(const std::vector<std::string>& body)
{
    std::vector<std::string> names;
    for (const std::string& line : body)
        if (!line.empty() && line.front() != ' ')
            names.push_back(line);
    return names;
}

// The text of a rendered page, a paragraph a line: each line without its
// indent and joined to the next one of its paragraph by a blank, since a
// paragraph wider than the page wraps a text across lines.
std::string page_text(const std::vector<std::string>& body)
{
    std::string text;
    std::string separator;
    for (const std::string& line : body) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) {
            separator = "\n";
            continue;
        }
        text += separator + line.substr(indent);
        separator = " ";
    }
    return text;
}

// How often TEXT occurs in the text of a page, apart from the line feeds that
// begin or end it (the pages quote a message and say "and a line feed"), its
// other line feeds read as blanks, as the page's own lines are joined.
std::size_t occurrences(const std::string& page, std::string text)
{
    while (text.starts_with('\n'))
        text.erase(0, 1);
    while (text.ends_with('\n'))
        text.pop_back();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    std::size_t count = 0;
    for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + text.size()))
        ++count;
    return count;
}

const std::map<std::string, std::string> kItalianSections = {{"NAME", "NOME"}, {"SYNOPSIS", "SINTASSI"},
    {"DESCRIPTION", "DESCRIZIONE"}, {"FILES", "FILE"}, {"EXIT STATUS", "STATO D'USCITA"}, {"EXAMPLES", "ESEMPI"},
    {"DIAGNOSTICS", "DIAGNOSTICA"}, {"NOTES", "NOTE"}, {"SEE ALSO", "VEDERE ANCHE"}};

struct PagePair {
    std::string program;  // its pages are man/PROGRAM.1 and man/it/PROGRAM.1
    std::vector<std::string> texts;
    std::set<std::string> errors;
};

std::ostream& operator<<(std::ostream& os, const PagePair& p) { return os << p.program; }

const PagePair kPairs[] = {
    {.program = "consolemenu", .texts = e2e::kMenuTexts, .errors = e2e::kMenuErrors},
    {.program = "tokenecho", .texts = e2e::kEchoTexts, .errors = e2e::kEchoErrors},
};

class ManPagesTest : public testing::TestWithParam<PagePair> {
protected:
    const std::vector<std::string> english = rendered_body(std::string(MAN_DIR) + "/" + GetParam().program + ".1");
    const std::vector<std::string> italian = rendered_body(std::string(MAN_DIR) + "/it/" + GetParam().program + ".1");
};

TEST_P(ManPagesTest, SameSectionsInOrder)
{
    std::vector<std::string> translated;
    for (const std::string& name : sections(english)) {
        ASSERT_EQ(kItalianSections.count(name), 1U) << "no Italian name for the section " << name;
        translated.push_back(kItalianSections.at(name));
    }
    ASSERT_FALSE(translated.empty()) << "no section in the English page";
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

}  // namespace
}  // namespace man_pages
