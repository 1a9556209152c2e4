// Shared pieces of the fuzz targets: a standard stream pointed at another
// buffer for one run, and the way a target reports a broken property.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace fuzz {

// Points a standard stream at `buffer` with a clean state, and gives back the
// stream's own buffer and a clean state however the run ends.
class StreamRedirect {
public:
    StreamRedirect(std::ios& stream, std::streambuf* buffer) : stream_(stream), saved_(stream.rdbuf(buffer))
    {
        stream_.clear();
    }
    ~StreamRedirect()
    {
        stream_.rdbuf(saved_);
        stream_.clear();
    }
    StreamRedirect(const StreamRedirect&) = delete;
    StreamRedirect& operator=(const StreamRedirect&) = delete;

private:
    std::ios& stream_;
    std::streambuf* saved_;
};

// Aborting makes libFuzzer keep the input as a crash artifact.
[[noreturn]] inline void fail(std::string_view why)
{
    std::cerr << "fuzz property broken: " << why << '\n';
    std::abort();
}

}  // namespace fuzz

#endif
