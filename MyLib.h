// Shared header of consolemenu and tokenecho: the standard library parts both
// programs use, with their names usable without the std:: prefix, and the
// set-up of the standard streams and the error report that both mains share.
#ifndef MYLIB_H
#define MYLIB_H

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

// The programs use the standard names unqualified, so this header brings them
// all in. A real header never does: it would pour std into every file that
// includes it, where a name of its own may then clash with one of std's.
using namespace std;

// Gives the C++ standard streams buffers of their own instead of the C
// library's, so that a character costs no call into the C library; cin stays
// tied to cout, so every prompt is still flushed before a read waits.
// `own_buffers` turns true once the switch has completed.
inline void use_own_buffers(bool& own_buffers)
{
    ios::sync_with_stdio(false);
    own_buffers = true;
}

// Writes the error text that ends the run, then `end`, on standard error. A
// switch to the streams' own buffers that fails halfway leaves the C++
// standard streams on buffers it has already destroyed, so until it has
// completed the text goes through the C library's standard error, which the
// switch leaves alone and which needs no memory.
inline void report_error(const char* text, bool own_buffers, const char* end = "")
{
    if (own_buffers) {
        cerr << text << end;
    } else {
        fputs(text, stderr);
        fputs(end, stderr);
    }
}

#endif
