// tokenecho run end to end: the prompt, the echo of one expression, the errors.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/texts.h"

namespace e2e {
namespace {

struct EchoCase {
    std::string name;
    std::string input;
    std::string out;  // after the prompt
    std::string err;
    int status;
};

std::ostream& operator<<(std::ostream& os, const EchoCase& c) { return os << c.name; }

const EchoCase kEchoCases[] = {
    {"Example", "0 2.5 + x1 ;\n", kEchoHeading + "2.5 + x1 ; ", "", 0},
    {"SemicolonAlone", ";\n", kEchoHeading + "; ", "", 0},
    {"SecondSemicolonUnread", ";;\n", kEchoHeading + "; ", "", 0},
    {"SymbolsWithoutBlanks", "1+2;\n", kEchoHeading + "1 + 2 ; ", "", 0},
    {"OverSeveralLines", "0 1\n+\nx2 ;\n", kEchoHeading + "1 + x2 ; ", "", 0},
    {"NoFinalLineFeed", "x0*03;", kEchoHeading + "x0 * 3 ; ", "", 0},
    {"CarriageReturns", "(\r\n01e6\r\n)\r\n;\r\n", kEchoHeading + "( 1e+06 ) ; ", "", 0},
    {"SixSignificantDigits", "00.1234567 0-2.5e-3;", kEchoHeading + "0.123457 -0.0025 ; ", "", 0},
    {"WhateverFollowsIsIgnored", "x-7; 0 garbage x\n", kEchoHeading + "x-7 ; ", "", 0},
    {"BytesOutsideAscii", "\xc3\xa8=\xe2\x82\xac;\n", kEchoHeading + "\xc3 \xa8 = \xe2 \x82 \xac ; ", "", 0},
    {"EndsBeforeSemicolon", "0 1 + 2\n", "", "bad token\n", 1},
    {"EmptyInput", "", "", "bad token\n", 1},
    {"ZeroWithoutNumber", "0;\n", "", "bad token\n", 1},
    {"XWithoutIndex", "x;\n", "", "bad token\n", 1},
    {"XWithLetter", "1 + xy;\n", "", "bad token\n", 1},
    {"IndexAboveIntRange", "x2147483648;\n", "", "bad token\n", 1},
    {"NumberOverflows", "01e999;\n", "", "bad token\n", 1},
    {"ZeroThenEndOfInput", "1 + 0", "", "bad token\n", 1},
};

class EchoTest : public testing::TestWithParam<EchoCase> {};

TEST_P(EchoTest, Run)
{
    const EchoCase& c = GetParam();
    RunOptions options;
    options.input = c.input;
    ProgramRun run = run_program(TOKENECHO_PATH, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, kEchoPrompt + c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

std::string case_name(const testing::TestParamInfo<EchoCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Expressions, EchoTest, testing::ValuesIn(kEchoCases), case_name);

TEST(EchoTest, StandardInputClosed)
{
    RunOptions options;
    options.close_stdin = true;
    ProgramRun run = run_program(TOKENECHO_PATH, options);
    EXPECT_EQ(run.out, kEchoPrompt);
    EXPECT_EQ(run.err, "bad token\n");
    EXPECT_EQ(run.status, 1);
}

TEST(EchoTest, FullDeviceAsOutputFails)
{
    RunOptions options;
    options.input = "1+2;\n";
    options.stdout_file = "/dev/full";
    ProgramRun run = run_program(TOKENECHO_PATH, options);
    EXPECT_EQ(run.err, "write non riuscita\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace e2e
