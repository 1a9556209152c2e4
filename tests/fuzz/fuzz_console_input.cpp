// libFuzzer target of consolemenu's console reads. The first input byte is a
// script: its four 2-bit fields, lowest first, pick skip_input_line (0),
// leggi_int (1), leggi_string (2) or leggi_int_seq (3), called in turn until
// standard input, the rest of the bytes, is used up, then once more at its end.
// The first error ends the run, as in the program.
#include <cstddef>
#include <cstdint>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "consolemenu/io_helper_functions.h"
#include "tests/fuzz/capped_new.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/texts.h"

namespace {

enum class Op { skip, read_int, read_string, read_seq };

// The console of one fuzz input: standard input on its text, standard output,
// and the call under way.
struct FuzzedConsole {
    const std::string& text;  // what standard input holds, from its start
    std::stringbuf& in;
    std::stringbuf& out;
    Op op = Op::skip;
    size_t out_mark = 0;  // the output written before the current call
};

size_t read_position(FuzzedConsole& s) { return s.text.size() - static_cast<size_t>(s.in.in_avail()); }

size_t written(FuzzedConsole& s) { return static_cast<size_t>(s.out.pubseekoff(0, std::ios::cur, std::ios::out)); }

std::string output_of_call(FuzzedConsole& s) { return s.out.str().substr(s.out_mark); }

// Discards through the first line feed, at most 256 characters, or to the end.
void check_skip(FuzzedConsole& s, size_t from, size_t to)
{
    const size_t discarded = to - from;
    const bool line_ended = discarded > 0 && s.text[to - 1] == '\n';
    if (discarded > 256 || (discarded < 256 && !line_ended && to != s.text.size()))
        fuzz::abort_broken_property("skip_input_line discarded " + std::to_string(discarded) + " characters");
}

void run(FuzzedConsole& s)
{
    const size_t from = read_position(s);
    s.out_mark = written(s);
    switch (s.op) {
    case Op::skip:
        skip_input_line();
        check_skip(s, from, read_position(s));
        break;
    case Op::read_int: {
        int n = 0;
        leggi_int(n);
        break;
    }
    case Op::read_string: {
        string word;
        leggi_string(word);
        for (const char c : word)
            if (fuzz::is_blank(c))
                fuzz::abort_broken_property("leggi_string read a blank");
        if (word.empty())
            fuzz::abort_broken_property("leggi_string read an empty word");
        break;
    }
    case Op::read_seq: {
        leggi_int_seq();
        const std::string echo = output_of_call(s);
        if (!echo.ends_with(e2e::kSequenceEnd))
            fuzz::abort_broken_property("leggi_int_seq ended without its closing text");
        break;
    }
    }
    if (cin.fail())
        fuzz::abort_broken_property("a read returned normally with cin failed");
    // A call that consumed nothing from the input left would be called forever.
    if (from < s.text.size() && read_position(s) == from)
        fuzz::abort_broken_property("a read returned without consuming input");
}

bool is_read_error(Op op, const std::string& message)
{
    switch (op) {
    case Op::skip:
        return false;
    case Op::read_int:
        return message == "non e' un intero";
    case Op::read_string:
        return message == "non e' una stringa";
    case Op::read_seq:
        return message == "non e' un intero" || message == "non e' una sequenza di <n> interi";
    }
    return false;
}

// A failed read leaves cin failed; a negative count is refused before the
// sequence prompt, with cin still good.
void check_error(FuzzedConsole& s, const std::string& message)
{
    if (s.op == Op::read_seq && message == "negative integer") {
        if (cin.fail() || output_of_call(s) != e2e::kInt)
            fuzz::abort_broken_property("negative count not refused right after its prompt");
        return;
    }
    if (!is_read_error(s.op, message))
        fuzz::abort_broken_property("unexpected error: " + message);
    if (!cin.fail())
        fuzz::abort_broken_property("read error \"" + message + "\" with cin not failed");
}

// Only the storage of a counted sequence can run out, before its prompt.
void check_out_of_memory(FuzzedConsole& s)
{
    if (s.op != Op::read_seq || output_of_call(s) != e2e::kInt)
        fuzz::abort_broken_property("allocation failure outside the sequence storage");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned script = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::stringbuf in(text);
    std::stringbuf out;
    const in_process::StreamRedirect in_redirect(cin, &in);
    const in_process::StreamRedirect out_redirect(cout, &out);
    const fuzz::AllocationCap cap;
    FuzzedConsole s{text, in, out};
    unsigned step = 0;
    const auto next_op = [&] { return static_cast<Op>((script >> (2 * (step++ % 4))) & 3); };
    try {
        do {
            s.op = next_op();
            run(s);
        } while (in.in_avail() > 0);
        s.op = next_op();
        run(s);
    } catch (const std::runtime_error& e) {
        check_error(s, e.what());
    } catch (const std::bad_alloc&) {
        check_out_of_memory(s);
    }
    return 0;
}
