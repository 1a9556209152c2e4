// A standard stream pointed at another buffer for a while, for the unit tests
// and the fuzz targets that call the programs' functions in process.
#ifndef STREAM_REDIRECT_H
#define STREAM_REDIRECT_H

#include <ios>
#include <streambuf>

namespace in_process {

// Points a standard stream at `buffer` with a clean state, and gives back the
// stream's own buffer and a clean state however the caller ends.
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

}  // namespace in_process

#endif
