/*
 * Checks the text helpers for numbers: ParseDecimal reads comma or point decimals and gives -1 for
 * text it refuses, ReplaceCommas rewrites commas in place and counts them, and the formatters
 * print with six significant digits.
 */
#include "core/project/decimal_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParseDecimal, ReadsCommaOrPointAndTellsZeroFromGarbage) {
    struct Case {
        const char* text;
        double expected;
    };
    // Zero is told from garbage by its spelling: "0.00000" gives 0, but "0.000000" and "0.0 " give
    // -1.
    const Case cases[] = {
        {"0,5", 0.5},      {"0.5", 0.5},   {"0,0", 0.0},     {"0.00000", 0.0}, {"0", 0.0},
        {"0.000000", -1.0}, {"abc", -1.0},  {"1,2,3", -1.0},  {"12", 12.0},     {"2.5 cM", 2.5},
        {"", -1.0},         {"-3.5", -3.5}, {"  0.25", 0.25}, {"1e-3", 0.001},  {"nan", -1.0},
        {"inf", -1.0},      {"1e999", -1.0}, {".5", 0.5},     {"+0,75", 0.75},  {"0.0 ", -1.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseDecimal(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReplaceCommas, CountsAndReplacesEveryComma) {
    std::string text = "1,5,0";
    EXPECT_EQ(ReplaceCommas(text), 2);
    EXPECT_EQ(text, "1.5.0");
    std::string none = "1.5";
    EXPECT_EQ(ReplaceCommas(none), 0);
    EXPECT_EQ(none, "1.5");
}

TEST(FormatNumbers, UseTheStreamDefaultWithSixDigits) {
    EXPECT_EQ(FormatReal(0.001), "0.001");
    // With six significant digits, 1234567 rounds to 1.23457e+06, and 1e-6 takes the exponent
    // form.
    EXPECT_EQ(FormatReal(1e-6), "1e-06");
    EXPECT_EQ(FormatReal(1.0 / 3.0), "0.333333");
    EXPECT_EQ(FormatReal(1234567.0), "1.23457e+06");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatInt(0), "0");
}
