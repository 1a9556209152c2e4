// libFuzzer target of consolemenu's file reader: the input bytes are the whole
// content of an integer-sequence file, and the listing must be the one that
// formatted int reads of that content give.
//
// The file lives under a fixed name in a directory made for this process, and
// standard input holds only that name: no input byte ever names a file, and
// the writer, which empties the file it opens, is never called.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "consolemenu/io_helper_functions.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A fresh directory under the system's temporary directory, removed with its
// content when the process ends normally.
class ScratchFile {
public:
    ScratchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-reader-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            fuzz::fail("mkdtemp failed");
        dir_ = pattern;
        path_ = (dir_ / "sequenza.txt").string();
        // The name is read as one word.
        if (path_.find_first_of(" \t\n\v\f\r") != std::string::npos)
            fuzz::fail("temporary directory name holds a blank: " + path_);
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

    void write(const uint8_t* data, size_t size) const
    {
        std::ofstream f(path_, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        f.close();
        if (f.fail())
            fuzz::fail("cannot write " + path_);
    }

private:
    std::filesystem::path dir_;
    std::string path_;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Fields as formatted int input reads them: blanks skipped, an optional sign,
// decimal digits, a value in the range of int. The first field that fails ends
// the listing, which counts as complete when that failure reached the end.
std::string expected_listing(const std::string& content)
{
    std::string listing;
    size_t p = 0;
    for (;;) {
        while (p < content.size() && is_blank(content[p]))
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
            return listing + (at_end ? "\nlettura del file completata!\n" : "\nil resto del file contiene rumenta!\n");
        }
        listing += std::to_string(negative ? -magnitude : magnitude) + '\t';
        p = q;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFile file;
    file.write(data, size);
    std::stringbuf in(file.path() + "\n");
    std::stringbuf out;
    const fuzz::StreamRedirect in_redirect(cin, &in);
    const fuzz::StreamRedirect out_redirect(cout, &out);
    // Any exception is a fault here: the file exists and can be read.
    leggi_int_seq_da_file();
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::string expected = "nome del file scrivi una stringa> "
                                 "la sequenza di interi contenuta nel file e':\n"
                                 + expected_listing(content);
    if (out.str() != expected)
        fuzz::fail("listing differs from the file's integers:\n" + out.str() + "\nexpected:\n" + expected);
    return 0;
}
