// A manual page as a reader sees it at a terminal, for the tests that read
// the pages: the same-texts test and the replay of the documented sessions.
#ifndef RENDERED_PAGE_H
#define RENDERED_PAGE_H

#include <cstddef>
#include <stdexcept>
#include <string>

#include "run_program.h"

namespace e2e {

// PAGE rendered by mandoc for a terminal 1000 columns wide (the widest it
// makes), head and foot lines included. col -b takes out the overstrikes of
// bold and underline, and -x keeps runs of blanks as blanks, not tabs; every
// unbreakable blank (U+00A0, from \~ and \ ) is the blank that it prints.
inline std::string rendered_page(const std::string& page)
{
    const ProgramRun mandoc = run_program(MANDOC_PATH, {.args = {"-Tutf8", "-Owidth=1000", page}});
    if (mandoc.status != 0)
        throw std::runtime_error("mandoc cannot render " + page + ": " + mandoc.err);
    const ProgramRun col = run_program(COL_PATH, {.args = {"-bx"}, .input = mandoc.out});
    if (col.status != 0)
        throw std::runtime_error("col -bx failed on " + page + ": " + col.err);
    const std::string unbreakable = "\u00a0";
    std::string text;
    for (std::size_t at = 0; at < col.out.size(); ++at) {
        if (col.out.compare(at, unbreakable.size(), unbreakable) == 0) {
            text += ' ';
            at += unbreakable.size() - 1;
        } else {
            text += col.out[at];
        }
    }
    return text;
}

}  // namespace e2e

#endif
