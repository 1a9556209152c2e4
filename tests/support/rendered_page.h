// A manual page as a reader sees it at a terminal, for the tests that read
// the pages: the same-texts test and the replay of the documented sessions.
#ifndef RENDERED_PAGE_H
#define RENDERED_PAGE_H

#include <map>
#include <stdexcept>
#include <string>

#include "run_program.h"

namespace e2e {

// PAGE rendered by mandoc for a UTF-8 terminal 1000 columns wide (the widest
// it makes), head and foot lines included, byte for byte: an unbreakable
// blank (\~ and \ ) stays U+00A0. col -b takes out the overstrikes of bold and
// underline, and -x keeps runs of blanks as blanks, not tabs. Both tools run
// in C.UTF-8, which every Debian 12 machine has: in another locale col writes
// each byte outside ASCII as an escape, whatever the caller's locale is.
inline std::string rendered_page(const std::string& page)
{
    const std::map<std::string, std::string> utf8 = {{"LC_ALL", "C.UTF-8"}};
    const ProgramRun mandoc = run_program(MANDOC_PATH, {.args = {"-Tutf8", "-Owidth=1000", page}, .environment = utf8});
    if (mandoc.status != 0)
        throw std::runtime_error("mandoc cannot render " + page + ": " + mandoc.err);
    const ProgramRun col = run_program(COL_PATH, {.args = {"-bx"}, .input = mandoc.out, .environment = utf8});
    if (col.status != 0)
        throw std::runtime_error("col -bx failed on " + page + ": " + col.err);
    return col.out;
}

}  // namespace e2e

#endif
