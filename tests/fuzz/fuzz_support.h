// Shared pieces of the fuzz targets: a character test, and the way a target
// reports a broken property.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace fuzz {

// The blanks that formatted input skips, as the classic locale has them.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Aborting makes libFuzzer keep the input as a crash artifact.
[[noreturn]] inline void abort_broken_property(std::string_view why)
{
    std::cerr << "fuzz property broken: " << why << '\n';
    std::abort();
}

}  // namespace fuzz

#endif
