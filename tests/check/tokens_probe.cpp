// Probes of the interface of a tokenecho/Tokens header, compiled only, one
// item each where TOKENS_PROBE_<item> is defined: the check of another
// implementation names an item that does not compile. None defined, it holds
// the headers alone.
#include <concepts>
#include <ostream>

#include "MyLib.h"
#include "tokenecho/Tokens.h"

// Each probe takes what it does not test as an argument, so that it needs
// no other item of the interface.
#ifdef TOKENS_PROBE_default_token
void probe_default_token() { [[maybe_unused]] Token t; }
#endif
#ifdef TOKENS_PROBE_char_token
void probe_char_token() { [[maybe_unused]] Token t('+'); }
#endif
#ifdef TOKENS_PROBE_int_token
void probe_int_token() { [[maybe_unused]] Token t(3); }
#endif
#ifdef TOKENS_PROBE_double_token
void probe_double_token() { [[maybe_unused]] Token t(2.5); }
#endif
#ifdef TOKENS_PROBE_sym
void probe_sym(Token& t) { static_assert(std::same_as<decltype(t.sym()), char>, "sym() returns a char"); }
#endif
#ifdef TOKENS_PROBE_num
void probe_num(Token& t) { static_assert(std::same_as<decltype(t.num()), double>, "num() returns a double"); }
#endif
#ifdef TOKENS_PROBE_var
void probe_var(Token& t) { static_assert(std::same_as<decltype(t.var()), int>, "var() returns an int"); }
#endif
#ifdef TOKENS_PROBE_output
// Chained, as writes of tokens are.
void probe_output(std::ostream& os, Token& t)
{
    static_assert(std::same_as<decltype(os << t << t), std::ostream&>, "operator<< returns its stream");
}
#endif
#ifdef TOKENS_PROBE_default_stream
void probe_default_stream() { [[maybe_unused]] Token_stream ts; }
#endif
#ifdef TOKENS_PROBE_get
void probe_get(Token_stream& ts) { static_assert(std::same_as<decltype(ts.get()), Token>, "get() returns a Token"); }
#endif
#ifdef TOKENS_PROBE_putback
void probe_putback(Token_stream& ts, const Token& t) { ts.putback(t); }
#endif
