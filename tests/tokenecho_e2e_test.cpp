// tokenecho run end to end: the prompt, the echo of one expression, the errors.
#include "support/italian_locale.h"
#include "support/program_case.h"
#include "tables.h"

namespace e2e {
namespace {

// A run of tokenecho.
ProgramCase tokenecho(ProgramCase c)
{
    c.program = Program::tokenecho;
    return c;
}

// A run of tokenecho on input that it refuses: after the prompt only
// "bad token" on standard error, and exit status 1. Every error of tokenecho
// ends so, its text followed by a line feed, unlike consolemenu's: the run
// failed, and says so to a shell. Of that only the prompt is the dialogue's,
// and that neither the heading nor `dropped`, the echo of the tokens read
// before the error, follows it.
ProgramCase refused(ProgramCase c, const std::string& dropped = "")
{
    c.program = Program::tokenecho;
    c.beyond_texts = kRefusedEnding;
    c.out = kEchoPrompt;
    c.err = "bad token\n";
    c.status = 1;
    c.never_after_out = never_after_prompt(dropped);
    return c;
}

// An echo that never reached its reader is a failure, not a success.
const BeyondTexts kFailedEchoReported
    = {Beyond::ending, Departure::mend, "an echo that fails is reported, with status 1, where the texts end with 0"};

}  // namespace

const std::vector<ProgramCase> kExpressionRows = {
    tokenecho({.name = "Example", .input = "0 2.5 + x1 ;\n", .out = echoed("2.5 + x1 ; ")}),
    tokenecho({.name = "ArgumentsAreNoExpression",
        .args = {"--help", "0 1 ;", "-"},
        .input = "0 2.5 + x1 ;\n",
        .out = echoed("2.5 + x1 ; ")}),
    tokenecho({.name = "SemicolonAlone", .input = ";\n", .out = echoed("; ")}),
    tokenecho({.name = "SecondSemicolonUnread", .input = ";;\n", .out = echoed("; ")}),
    tokenecho({.name = "SymbolsWithoutBlanks", .input = "1+2;\n", .out = echoed("1 + 2 ; ")}),
    tokenecho({.name = "EveryKindOfToken",
        .each_call_faulted = true,
        .input = "0 2.5 + x1 * ( 03 - x-2 ) / 01e6 ;\n",
        .out = echoed("2.5 + x1 * ( 3 - x-2 ) / 1e+06 ; ")}),
    tokenecho({.name = "ExpressionOverSeveralLines",
        .each_call_faulted = true,
        .input = "0 1\n+\nx2 ;\n",
        .out = echoed("1 + x2 ; ")}),
    tokenecho({.name = "NoFinalLineFeed", .input = "x0*03;", .out = echoed("x0 * 3 ; ")}),
    tokenecho({.name = "VerticalTabsAndFormFeeds", .input = "\v0\f1\v+\fx2\v;\f\n", .out = echoed("1 + x2 ; ")}),
    tokenecho({.name = "CarriageReturns", .input = "(\r\n01e6\r\n)\r\n;\r\n", .out = echoed("( 1e+06 ) ; ")}),
    tokenecho({.name = "SixSignificantDigits", .input = "00.1234567 0-2.5e-3;", .out = echoed("0.123457 -0.0025 ; ")}),
    tokenecho({.name = "WhateverFollowsIsIgnored", .input = "x-7; 0 garbage x\n", .out = echoed("x-7 ; ")}),
    tokenecho({.name = "BytesOutsideAsciiEachAToken",
        .input = "\xc3\xa8=\xe2\x82\xac;\n",
        .out = echoed("\xc3 \xa8 = \xe2 \x82 \xac ; ")}),
    // Numbers as the stream reads them: it takes a leading point, a negative
    // zero, a subnormal and a value too small for any double (libstdc++ reads
    // an underflow as zero, where an overflow fails), but neither hex nor inf
    // nor nan, which from_chars would take, nor a point or exponent alone.
    tokenecho({.name = "LeadingPoint", .input = "0 .5;", .out = echoed("0.5 ; ")}),
    tokenecho({.name = "NegativeZero", .input = "0-0;", .out = echoed("-0 ; ")}),
    tokenecho({.name = "Subnormal", .input = "0 1e-310;", .out = echoed("1e-310 ; ")}),
    tokenecho({.name = "UnderflowIsZero", .input = "0 1e-400;", .out = echoed("0 ; ")}),
    tokenecho({.name = "NegativeUnderflowIsNegativeZero", .input = "0 -1e-400;\n", .out = echoed("-0 ; ")}),
    tokenecho({.name = "HexIsZeroThenVariable", .input = "0 0x1p3;", .out = echoed("0 x1 p 3 ; ")}),
    refused({.name = "Infinity", .input = "0inf;"}),
    refused({.name = "NotANumber", .input = "0nan;"}),
    refused({.name = "ExponentAlone", .input = "0e;"}),
    refused({.name = "ExponentWithoutDigits", .input = "01e;"}),
    refused({.name = "PointAlone", .input = "0.;"}),
    refused({.name = "NumberAboveDoubleRange", .input = "01e999;\n"}),
    refused({.name = "ZeroWithoutNumber", .input = "0;\n"}),
    refused({.name = "XWithoutIndex", .input = "x;\n"}),
    refused({.name = "XWithLetter", .each_call_faulted = true, .input = "1 + xy;\n"}, "1 + "),
    refused({.name = "VariableIndexAboveIntRange", .input = "x2147483648;\n"}),
    refused({.name = "EmptyInput", .input = ""}),
    refused({.name = "StandardInputClosedIsBadToken", .input_from = Input::closed}),
    // A read error, and a standard input left non-blocking with nothing
    // waiting: the tokens read before are lost with the expression.
    refused({.name = "ReadErrorMidExpression", .input = "0 1 +", .input_from = Input::read_error_after_input}, "1 + "),
    refused({.name = "NothingWaitingMidExpression", .input = "0 1 +", .input_from = Input::nonblocking}, "1 + "),
    refused({.name = "EndsBeforeSemicolon", .input = "0 1 + 2\n"}, "1 + 2 "),
    refused({.name = "EndOfInputAfterBlankLinesOnly", .input = " \n\t\n\n"}),
    refused({.name = "EndOfInputRightAfterZero", .input = "1 + 0"}, "1 + "),
    refused({.name = "EndOfInputAfterZeroAndBlankLines", .input = "1 + 0\n\n"}, "1 + "),
    refused({.name = "EndOfInputRightAfterX", .input = "1 + x"}, "1 + "),
    refused({.name = "EndOfInputAfterXAndBlankLines", .input = "x \n \n"}),
    // The prompt and the echo go to the device, which takes none of them.
    tokenecho({.name = "FullDeviceAsOutput",
        .beyond_texts = kFailedEchoReported,
        .input = "1+2;\n",
        .output_to = OutputFile{"/dev/full"},
        .err = "write non riuscita\n",
        .status = 1}),
    // The prompt goes through, in the flush before the first read; the echo
    // fails only in the final flush.
    tokenecho({.name = "FullAfterPrompt",
        .beyond_texts = kFailedEchoReported,
        .input = "1+2;\n",
        .output_to = OutputFile{"out"},
        .file_size = filled_after(kEchoPrompt),
        .err = "write non riuscita\n",
        .status = 1,
        .after = Files{{"out", kEchoPrompt}}}),
    // Standard output left non-blocking, and its reader not keeping up.
    tokenecho({.name = "FullPipeAsOutput",
        .beyond_texts = kFailedEchoReported,
        .input = "1+2;\n",
        .output_to = Output::full_pipe,
        .err = "write non riuscita\n",
        .status = 1}),
    // The program takes no settings from the environment: a locale that every
    // Debian machine has, and one that no machine has, change no byte.
    tokenecho({.name = "ExampleInUtf8Locale",
        .input = "0 2.5 + x1 ;\n",
        .environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}},
        .out = echoed("2.5 + x1 ; ")}),
    tokenecho({.name = "ExampleInUnknownLocale",
        .input = "0 2.5 + x1 ;\n",
        .environment = {{"LANG", "xx_YY.UTF-8"}, {"LC_ALL", "xx_YY.UTF-8"}},
        .out = echoed("2.5 + x1 ; ")}),
    // A 0 inside what a user takes for a number is the number's marker: a
    // digit before it is a token of its own, and a number is what follows it.
    tokenecho({.name = "OneHundredFive", .input = "105;\n", .out = echoed("1 5 ; ")}),
    tokenecho({.name = "OneHundred", .input = "100;\n", .out = echoed("1 0 ; ")}),
    tokenecho({.name = "OnePointZeroFive", .input = "1.05;\n", .out = echoed("1 . 5 ; ")}),
    refused({.name = "TenPlusFive", .input = "10 + 5;\n"}, "1 "),
    refused({.name = "ThreePointZero", .input = "3.0;\n"}, "3 . "),
    refused({.name = "TwentyMinusX1", .input = "20 - x1;\n"}, "2 "),
};

// The example again, with a number and an index of four digits, in a locale
// that groups thousands with '.' and has a decimal comma: 2.5 is read and
// written as in the C locale, and no number is grouped.
const std::vector<ProgramCase> kExpressionItalianLocaleRows = {
    tokenecho({.name = "ExampleInItalianLocale",
        .input = "0 2.5 + x1234 * 01234 ;\n",
        .out = echoed("2.5 + x1234 * 1234 ; ")}),
};

INSTANTIATE_TEST_SUITE_P(
    Expressions, ProgramTest, testing::ValuesIn(kExpressionRows), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(
    Expressions, ItalianLocaleTest, testing::ValuesIn(kExpressionItalianLocaleRows), testing::PrintToStringParamName());

}  // namespace e2e
