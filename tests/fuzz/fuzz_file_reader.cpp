// libFuzzer target of consolemenu's file reader: the input bytes are the whole
// content of an integer-sequence file, and the listing must be the one that
// formatted int reads of that content give.
//
// The file lives under a fixed name in a directory made for this process, and
// standard input holds only that name: no input byte ever names a file, and
// the writer, which empties the file it opens, is never called.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "consolemenu/io_helper_functions.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/texts.h"

namespace {

// The reader's file, under a name read as one word, in a directory made for
// this process.
class ReaderFile {
public:
    ReaderFile() : path_((dir_.path() / "sequenza.txt").string())
    {
        if (std::ranges::any_of(path_, fuzz::is_blank))
            fuzz::fail("temporary directory name holds a blank: " + path_);
    }

    const std::string& path() const { return path_; }
    void write(const std::string& content) const { dir_.write("sequenza.txt", content); }

private:
    e2e::ScratchDir dir_;
    std::string path_;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Fields as formatted int input reads them: blanks skipped, an optional sign,
// decimal digits, a value in the range of int. The first field that fails ends
// the listing, which counts as complete when that failure reached the end.
std::string expected_listing(const std::string& content)
{
    std::string listing;
    size_t p = 0;
    for (;;) {
        while (p < content.size() && fuzz::is_blank(content[p]))
            ++p;
        size_t q = p;
        const bool negative = q < content.size() && content[q] == '-';
        if (q < content.size() && (content[q] == '-' || content[q] == '+'))
            ++q;
        const size_t digits = q;
        long long magnitude = 0;
        while (q < content.size() && is_digit(content[q])) {
            if (magnitude <= 2147483648LL)
                magnitude = magnitude * 10 + (content[q] - '0');
            ++q;
        }
        const long long limit = negative ? 2147483648LL : 2147483647LL;
        if (q == digits || magnitude > limit) {
            const bool at_end = q == content.size();
            return listing + (at_end ? e2e::kComplete : e2e::kJunk);
        }
        listing += std::to_string(negative ? -magnitude : magnitude) + '\t';
        p = q;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ReaderFile file;
    const std::string content(reinterpret_cast<const char*>(data), size);
    file.write(content);
    std::stringbuf in(file.path() + "\n");
    std::stringbuf out;
    const e2e::StreamRedirect in_redirect(cin, &in);
    const e2e::StreamRedirect out_redirect(cout, &out);
    // Any exception is a fault here: the file exists and can be read.
    leggi_int_seq_da_file();
    const std::string expected = e2e::kName + e2e::kListing + expected_listing(content);
    if (out.str() != expected)
        fuzz::fail("listing differs from the file's integers:\n" + out.str() + "\nexpected:\n" + expected);
    return 0;
}
