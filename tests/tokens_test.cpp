// Token and Token_stream of tokenecho: values, text form and the token syntax.
// The check of another implementation builds these tests on a student's header.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>

#include "tests/support/stream_redirect.h"
// As tokenecho's main includes them: a header may rely on what MyLib.h brings.
#include "MyLib.h"
#include "tokenecho/Tokens.h"

// Whether the header has an item of the interface. The check defines
// TOKENS_LACKS_<item> for each item that its probe (tests/check/tokens_probe.cpp)
// could not compile, and a test is built only when the items it uses are
// there; #if reads a name never defined as 0, so this tree builds them all.
#define TOKENS_HAVE(item) (!TOKENS_LACKS_##item)
#define TOKENS_HAVE_CONSTRUCTORS                                                                                       \
    (TOKENS_HAVE(default_token) && TOKENS_HAVE(char_token) && TOKENS_HAVE(int_token) && TOKENS_HAVE(double_token))
#define TOKENS_HAVE_ACCESSORS (TOKENS_HAVE(sym) && TOKENS_HAVE(num) && TOKENS_HAVE(var))
#define TOKENS_HAVE_STREAM (TOKENS_HAVE(default_stream) && TOKENS_HAVE(get))

namespace {

// In the check of another implementation (E2E_CHECK set) a test that holds a
// choice the interface leaves to the student is left out: it records so with
// the properties of a row left out whole (tests/support/program_case.h), and
// the caller skips it with the reason.
bool left_out_in_check(const char* why)
{
    if (std::getenv("E2E_CHECK") == nullptr)
        return false;
    testing::Test::RecordProperty("left_out", "row");
    testing::Test::RecordProperty("left_out_kind", "open_choice");
    testing::Test::RecordProperty("left_out_why", why);
    return true;
}

// The message of the runtime_error that f throws, or "" if it throws none.
std::string error_of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// The helpers are templates, so that a header that lacks what one calls fails
// only the tests that call it.
std::string text_of(auto t)
{
    std::ostringstream os;
    os << t;
    return os.str();
}

// Kind and value, so that a number 1 and a symbol '1' tell apart.
std::string describe(auto t)
{
    switch (t.sym()) {
    case '0': {
        std::ostringstream os;
        os << "num " << t.num();
        return os.str();
    }
    case 'x':
        return "var " + std::to_string(t.var());
    default:
        return std::string("sym ") + t.sym();
    }
}

#if TOKENS_HAVE_CONSTRUCTORS && TOKENS_HAVE_ACCESSORS
// A token made with no argument has kind ';', the kind of the token that ends
// an expression.
TEST(Token, Constructors)
{
    Token none;
    Token plus('+');
    Token var(3);
    Token num(2.5);
    EXPECT_EQ(none.sym(), ';');
    EXPECT_EQ(plus.sym(), '+');
    EXPECT_EQ(var.sym(), 'x');
    EXPECT_EQ(var.var(), 3);
    EXPECT_EQ(num.sym(), '0');
    EXPECT_EQ(num.num(), 2.5);
}
#endif

#if TOKENS_HAVE(char_token) && TOKENS_HAVE(num) && TOKENS_HAVE(var) && TOKENS_HAVE(output)
// The fields a constructor does not set are zero, so even the tokens that
// nothing makes read as zero rather than as whatever the memory held.
TEST(Token, UnsetFieldsAreZero)
{
    const char* why = "left open: whether a constructor zeroes the fields it does not set, and what a token made "
                      "from the character 0 or x holds";
    if (left_out_in_check(why))
        GTEST_SKIP() << why;
    Token zero_marker('0');
    Token x_marker('x');
    EXPECT_EQ(zero_marker.num(), 0.0);
    EXPECT_EQ(x_marker.var(), 0);
    EXPECT_EQ(text_of(Token('0')), "0 ");
}
#endif

#if TOKENS_HAVE_CONSTRUCTORS && TOKENS_HAVE_ACCESSORS
TEST(Token, Accessors)
{
    struct Case {
        Token token;
        char sym;
        std::string num_error = {};  // empty: it has a number
        std::string var_error = {};  // empty: it has an index
    };
    const std::string not_number = "token non e' un numero";
    const std::string not_variable = "token non e' una variabile";
    const Case cases[] = {
        {.token = Token(), .sym = ';', .num_error = not_number, .var_error = not_variable},
        {.token = Token('7'), .sym = '7', .num_error = not_number, .var_error = not_variable},
        {.token = Token('+'), .sym = '+', .num_error = not_number, .var_error = not_variable},
        {.token = Token(4), .sym = 'x', .num_error = not_number},
        {.token = Token(4.5), .sym = '0', .var_error = not_variable},
    };
    for (Case c : cases) {
        SCOPED_TRACE(describe(c.token));
        EXPECT_EQ(c.token.sym(), c.sym);
        EXPECT_EQ(error_of([&] { c.token.num(); }), c.num_error);
        EXPECT_EQ(error_of([&] { c.token.var(); }), c.var_error);
    }
}
#endif

#if TOKENS_HAVE_CONSTRUCTORS && TOKENS_HAVE(output)
TEST(Token, TextForm)
{
    const std::pair<Token, std::string> cases[] = {
        {Token(0.0), "0 "},
        {Token(-2.5), "-2.5 "},
        {Token(0.25), "0.25 "},
        {Token(3.0), "3 "},
        {Token(1.23456789), "1.23457 "},
        {Token(1e6), "1e+06 "},
        {Token(3), "x3 "},
        {Token(-1), "x-1 "},
        {Token('7'), "7 "},
        {Token(), "; "},
        {Token('('), "( "},
    };
    for (const auto& [token, text] : cases)
        EXPECT_EQ(text_of(token), text);
}
#endif

#if TOKENS_HAVE(double_token) && TOKENS_HAVE(output)
// With default settings a number reads exactly as the standard operator
// writes it, at every edge of the six significant digits and the exponent, and
// for the values that are no ordinary number: infinities, NaNs of either sign
// and subnormals.
TEST(Token, NumberTextMatchesStandardOperator)
{
    using limits = std::numeric_limits<double>;
    const double values[] = {0.0, -0.0, 0.1, 1e-5, 0.0001, 123456.0, 1234567.0, 999999.5, 1e21, 1e-300, 5e-324,
        1.7976931348623157e308, -2.5e-3, 100.0, 0.30000000000000004, 1e100, limits::infinity(), -limits::infinity(),
        limits::quiet_NaN(), std::copysign(limits::quiet_NaN(), -1.0), -limits::denorm_min(), -1e-310,
        -2.2250738585072009e-308};
    for (double value : values) {
        std::ostringstream expected;
        expected << value << ' ';
        EXPECT_EQ(text_of(Token(value)), expected.str()) << value;
    }
}
#endif

// A decimal comma, to show that the stream's locale is honoured.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

#if TOKENS_HAVE(double_token) && TOKENS_HAVE(output)
// Each setting on its own, as the stream's own operator writes the number:
// any one of them must turn the fast path of the default settings off.
TEST(Token, NumberTextFollowsStreamSettings)
{
    struct Case {
        std::function<void(std::ostream&)> set;
        double value;
        std::string text;
    };
    const Case cases[] = {
        {[](std::ostream& os) { os << std::showpos; }, 2.5, "+2.5 "},
        {[](std::ostream& os) { os << std::setprecision(2); }, 1234.5, "1.2e+03 "},
        {[](std::ostream& os) { os << std::setprecision(7); }, 1234567.0, "1234567 "},
        {[](std::ostream& os) { os << std::setw(9); }, 1234.5, "   1234.5 "},
        {[](std::ostream& os) { os << std::scientific << std::uppercase; }, 1234.5, "1.234500E+03 "},
        {[](std::ostream& os) { os << std::showpoint; }, 1234.5, "1234.50 "},
        {[](std::ostream& os) { os << std::setw(8) << std::left; }, 1234.5, "1234.5   "},
        {[](std::ostream& os) { os.imbue(std::locale(std::locale::classic(), new DecimalComma)); }, 1234.5, "1234,5 "},
    };
    for (const Case& c : cases) {
        std::ostringstream os;
        std::ostringstream standard;
        c.set(os);
        c.set(standard);
        Token t(c.value);
        os << t;
        standard << c.value << ' ';
        EXPECT_EQ(os.str(), c.text);
        EXPECT_EQ(os.str(), standard.str());
    }
}
#endif

#if TOKENS_HAVE(double_token) && TOKENS_HAVE(int_token) && TOKENS_HAVE(output)
// The operator uses the stream's formatting as it finds it and changes none.
TEST(Token, TextFormKeepsStreamFormatting)
{
    const char* why = "left open: what a width set on the stream pads in a variable token; only a number is "
                      "written with the stream's formatting";
    if (left_out_in_check(why))
        GTEST_SKIP() << why;
    std::ostringstream os;
    os << std::fixed << std::setprecision(3);
    const auto flags = os.flags();
    Token num(2.5);
    Token var(7);
    os << num << std::setw(4) << var << num;
    EXPECT_EQ(os.str(), "2.500 "
                        "   x7 "
                        "2.500 ");  // the width pads the x alone
    EXPECT_EQ(os.flags(), flags);
    EXPECT_EQ(os.precision(), 3);
}
#endif

#if TOKENS_HAVE(double_token) && TOKENS_HAVE(output)
TEST(Token, TextFormOnFailedStreamIsLost)
{
    std::ostringstream os;
    os.setstate(std::ios::failbit);
    Token t(1.5);
    std::ostream& returned = os << t;
    EXPECT_EQ(&returned, &os);
    EXPECT_EQ(os.str(), "");
    EXPECT_EQ(os.rdstate(), std::ios::failbit);
}
#endif

#if TOKENS_HAVE_STREAM && TOKENS_HAVE_ACCESSORS
struct SyntaxCase {
    std::string name;
    std::string input;
    std::vector<std::string> tokens = {};  // what get returns before "bad token"
};

// A case prints as its name, which also names its test.
std::ostream& operator<<(std::ostream& os, const SyntaxCase& c) { return os << c.name; }

class TokenSyntax : public testing::TestWithParam<SyntaxCase> {};

// Every input ends in an error: either a token fails or the input runs out.
TEST_P(TokenSyntax, TokensThenBadToken)
{
    std::stringbuf input(GetParam().input);
    const in_process::StreamRedirect redirect(std::cin, &input);
    Token_stream ts;
    std::vector<std::string> got;
    std::string error;
    while (error.empty() && got.size() < 10) {
        error = error_of([&] { got.push_back(describe(ts.get())); });
    }
    EXPECT_EQ(got, GetParam().tokens);
    EXPECT_EQ(error, "bad token");
}

const SyntaxCase kSyntaxCases[] = {
    {.name = "DigitsAreSymbols", .input = "12", .tokens = {"sym 1", "sym 2"}},
    {.name = "NumberRightAfterMarker", .input = "03.5", .tokens = {"num 3.5"}},
    {.name = "NumberAfterBlank", .input = "0 3.5", .tokens = {"num 3.5"}},
    {.name = "NumberAfterLineFeeds", .input = "0\n\n3.5", .tokens = {"num 3.5"}},
    {.name = "MarkerThenPoint", .input = "0.25", .tokens = {"num 0.25"}},
    {.name = "ZeroAfterMarker", .input = "00", .tokens = {"num 0"}},
    {.name = "NegativeNumber", .input = "0-2", .tokens = {"num -2"}},
    {.name = "Exponent", .input = "01e3", .tokens = {"num 1000"}},
    {.name = "DecimalWithoutMarker", .input = "1.5", .tokens = {"sym 1", "sym .", "sym 5"}},
    {.name = "Variable", .input = "x3", .tokens = {"var 3"}},
    {.name = "VariableIndexAfterBlank", .input = "x 3", .tokens = {"var 3"}},
    {.name = "NegativeIndex", .input = "x-1", .tokens = {"var -1"}},
    {.name = "IndexWithPlus", .input = "x+5", .tokens = {"var 5"}},
    {.name = "IndexEndsAtPoint", .input = "x3.5", .tokens = {"var 3", "sym .", "sym 5"}},
    {.name = "CapitalXIsSymbol", .input = "X3", .tokens = {"sym X", "sym 3"}},
    {.name = "EveryBlankSkipped", .input = " \t\r\n\v\f(x2)", .tokens = {"sym (", "var 2", "sym )"}},
    {.name = "EachByteASymbol", .input = "\xc3\xa9", .tokens = {"sym \xc3", "sym \xa9"}},
    {.name = "MarkerThenSemicolon", .input = "0;"},
    {.name = "MarkerAtEnd", .input = "0"},
    {.name = "MarkerThenLoneSign", .input = "0-"},
    {.name = "NumberOverflows", .input = "01e400"},
    {.name = "XThenLetter", .input = "xy"},
    {.name = "XAtEnd", .input = "x"},
    {.name = "IndexAboveIntRange", .input = "x2147483648"},
    {.name = "IndexIntMax", .input = "x2147483647", .tokens = {"var 2147483647"}},
    {.name = "BlanksOnly", .input = "  \n\t "},
    {.name = "Empty", .input = ""},
};

INSTANTIATE_TEST_SUITE_P(Inputs, TokenSyntax, testing::ValuesIn(kSyntaxCases), testing::PrintToStringParamName());
#endif

#if TOKENS_HAVE_STREAM
TEST(TokenStream, FailedStateMakesEveryLaterGetThrow)
{
    std::stringbuf input("xy 1 2 ;");
    const in_process::StreamRedirect redirect(std::cin, &input);
    Token_stream ts;
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(error_of([&] { ts.get(); }), "bad token");
}
#endif

#if TOKENS_HAVE_STREAM && TOKENS_HAVE(putback) && TOKENS_HAVE(double_token) && TOKENS_HAVE_ACCESSORS
TEST(TokenStream, HeldTokenComesBeforeInputEvenAtEnd)
{
    std::stringbuf input("");
    const in_process::StreamRedirect redirect(std::cin, &input);
    std::cin.setstate(std::ios::failbit);
    Token_stream ts;
    ts.putback(Token(2.5));
    EXPECT_EQ(describe(ts.get()), "num 2.5");
    EXPECT_EQ(error_of([&] { ts.get(); }), "bad token");
}
#endif

#if TOKENS_HAVE_STREAM && TOKENS_HAVE(putback) && TOKENS_HAVE(int_token) && TOKENS_HAVE_ACCESSORS
TEST(TokenStream, HeldTokenComesBeforeWaitingInput)
{
    std::stringbuf input("+");
    const in_process::StreamRedirect redirect(std::cin, &input);
    Token_stream ts;
    ts.putback(Token(4));
    EXPECT_EQ(describe(ts.get()), "var 4");
    EXPECT_EQ(describe(ts.get()), "sym +");
}
#endif

#if TOKENS_HAVE_STREAM && TOKENS_HAVE(putback) && TOKENS_HAVE(char_token) && TOKENS_HAVE_ACCESSORS
TEST(TokenStream, PutbackOnFullStreamRefusesAndKeepsHeldToken)
{
    const char* why = "left open: a putback while a token is held may replace it or be refused, and this tree's "
                      "refusal has a message of its own";
    if (left_out_in_check(why))
        GTEST_SKIP() << why;
    std::stringbuf input("");
    const in_process::StreamRedirect redirect(std::cin, &input);
    Token_stream ts;
    ts.putback(Token('('));
    EXPECT_EQ(error_of([&] { ts.putback(Token(')')); }), "token_stream gia' pieno");
    EXPECT_EQ(describe(ts.get()), "sym (");
    EXPECT_EQ(error_of([&] { ts.get(); }), "bad token");
}
#endif

}  // namespace
