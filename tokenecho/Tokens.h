// The tokens of tokenecho: Token, a kind with an optional value, its text form,
// and Token_stream, which reads tokens from standard input and can hold one back.
#ifndef TOKENS_H
#define TOKENS_H

#include <array>
#include <charconv>
#include <locale>

#include "MyLib.h"

// Kind '0' is a number with value d, kind 'x' a variable with index i, any
// other kind a symbol standing for that character. Unset fields stay zero.
class Token {
public:
    Token() = default;
    explicit Token(char ch) : kind(ch) {}
    explicit Token(int index) : kind('x'), i(index) {}
    explicit Token(double value) : kind('0'), d(value) {}

    char sym() { return kind; }

    double num()
    {
        if (kind != '0')
            throw runtime_error("token non e' un numero");
        return d;
    }

    int var()
    {
        if (kind != 'x')
            throw runtime_error("token non e' una variabile");
        return i;
    }

private:
    char kind = ';';
    int i = 0;
    double d = 0.0;
};

// Writes a number exactly as the stream's output operator would. With the
// default settings (six significant digits, no flags, no width, the classic
// locale) to_chars gives the same text without the operator's costly detour
// through the C library for every number; any other setting takes the operator.
inline void write_number(ostream& os, double value)
{
    const bool default_format = os.flags() == (ios::skipws | ios::dec) && os.precision() == 6 && os.width() == 0
                                && os.getloc() == locale::classic();
    if (!default_format) {
        os << value;
        return;
    }
    array<char, 32> text{};
    const char* last = to_chars(text.data(), text.data() + text.size(), value, chars_format::general, 6).ptr;
    os.write(text.data(), last - text.data());
}

// Writes the token's text and one blank, with the stream's own formatting.
inline ostream& operator<<(ostream& os, Token& t)
{
    switch (t.sym()) {
    case '0':
        write_number(os, t.num());
        break;
    case 'x':
        os << 'x' << t.var();
        break;
    default:
        os << t.sym();
    }
    return os << ' ';
}

// A number is introduced by the marker 0 and a variable by x; every other
// character is a token of its own. A failed read leaves cin failed, so every
// later get throws too.
class Token_stream {
public:
    Token get()
    {
        if (full) {
            full = false;
            return buffer;
        }
        char ch;
        if (!(cin >> ch))
            throw runtime_error("bad token");
        switch (ch) {
        case '0': {
            double value;
            if (!(cin >> value))
                throw runtime_error("bad token");
            return Token(value);
        }
        case 'x': {
            int index;
            if (!(cin >> index))
                throw runtime_error("bad token");
            return Token(index);
        }
        default:
            return Token(ch);
        }
    }

    // Refuses a second token rather than dropping the one already held.
    void putback(const Token& t)
    {
        if (full)
            throw runtime_error("token_stream gia' pieno");
        buffer = t;
        full = true;
    }

private:
    bool full = false;
    // The held-back token, returned only while full is true. Until a putback
    // fills it, 'q' is a placeholder that get never returns.
    Token buffer{'q'};
};

#endif
