// libFuzzer target of consolemenu's file reader: the input bytes are the whole
// content of an integer-sequence file, and the listing must be the one that
// formatted int reads of that content give.
//
// The file lives under a fixed name in a directory made for this process, and
// standard input holds only that name: no input byte ever names a file, and
// the writer, which empties the file it opens, is never called.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "consolemenu/io_helper_functions.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/texts.h"

namespace {

// The reader's file, in a directory made for this process. The program reads
// a file name as one word, so it is given this bare name, read from within
// that directory: whatever the temporary directory's path holds, blanks too.
constexpr const char* kFileName = "sequenza.txt";

// The working directory for a scope, then back to the one before: libFuzzer
// keeps relative paths to its corpus and its artifacts, and writes a crash
// input once the property is found broken, after the scope.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InDirectory()
    {
        std::error_code error;
        std::filesystem::current_path(before_, error);
        if (error)
            fuzz::abort_broken_property("cannot go back to " + before_.string() + ": " + error.message());
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path before_;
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
    static const e2e::ScratchDir dir;
    const std::string content(reinterpret_cast<const char*>(data), size);
    dir.write(kFileName, content);
    std::stringbuf in(std::string(kFileName) + "\n");
    std::stringbuf out;
    {
        const InDirectory in_scratch_dir(dir.path());
        const in_process::StreamRedirect in_redirect(cin, &in);
        const in_process::StreamRedirect out_redirect(cout, &out);
        // Any exception is a fault here: the file exists and can be read.
        leggi_int_seq_da_file();
    }
    const std::string expected = e2e::kName + e2e::kListing + expected_listing(content);
    if (out.str() != expected)
        fuzz::abort_broken_property(
            "listing differs from the file's integers:\n" + out.str() + "\nexpected:\n" + expected);
    return 0;
}
