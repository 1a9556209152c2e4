// libFuzzer target of the token stream: the input bytes are all of standard
// input; tokens are read up to ';' or the first error, each one handed back
// with putback and read again, and written with operator<<.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tests/support/stream_redirect.h"
#include "tokenecho/Tokens.h"

namespace {

bool same_token(Token a, Token b)
{
    if (a.sym() != b.sym())
        return false;
    if (a.sym() == '0')
        return a.num() == b.num();
    if (a.sym() == 'x')
        return a.var() == b.var();
    return true;
}

// A held token comes back unchanged, and a second one is refused while the
// first is held, so that no token is ever dropped.
void put_back_and_reread(Token_stream& ts, const Token& t)
{
    ts.putback(t);
    bool refused = false;
    try {
        ts.putback(Token{'q'});
    } catch (const std::runtime_error& e) {
        refused = std::string(e.what()) == "token_stream gia' pieno";
    }
    if (!refused)
        fuzz::abort_broken_property("a second putback was not refused");
    if (!same_token(ts.get(), t))
        fuzz::abort_broken_property("get after putback gave another token");
}

// Once a read has failed, cin stays failed: every read fails again, yet a
// held token is still handed out.
void check_failure_sticks(Token_stream& ts)
{
    bool failed_again = false;
    try {
        ts.get();
    } catch (const std::runtime_error&) {
        failed_again = true;
    }
    if (!failed_again)
        fuzz::abort_broken_property("a get after a failed one succeeded");
    ts.putback(Token{';'});
    if (ts.get().sym() != ';')
        fuzz::abort_broken_property("the held token was not returned after a failure");
}

// Every token is written; a number must come out as the stream's own
// formatting of its value, whatever shortcut operator<< takes.
void check_text(Token t)
{
    std::ostringstream text;
    text << t;
    if (t.sym() != '0')
        return;
    std::ostringstream plain;
    plain << t.num() << ' ';
    if (text.str() != plain.str())
        fuzz::abort_broken_property("number written as \"" + text.str() + "\" instead of \"" + plain.str() + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::stringbuf input(std::string(reinterpret_cast<const char*>(data), size));
    const in_process::StreamRedirect redirect(cin, &input);
    Token_stream ts;
    size_t tokens = 0;
    try {
        for (;;) {
            Token t = ts.get();
            // Each token read from input takes at least one byte of it.
            if (++tokens > size)
                fuzz::abort_broken_property("more tokens than input bytes");
            put_back_and_reread(ts, t);
            check_text(t);
            if (t.sym() == ';')
                break;
        }
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()) != "bad token")
            fuzz::abort_broken_property(std::string("unexpected error: ") + e.what());
        check_failure_sticks(ts);
    }
    return 0;
}
