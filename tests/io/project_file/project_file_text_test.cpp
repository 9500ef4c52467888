#include "io/project_file/project_file_text.h"

#include <gtest/gtest.h>

#include <locale>

#include "io/project_file/project_file_number.h"

namespace project_file {
namespace {

TEST(ProjectFileText, PrimitivesReadCrLfLikeLf) {
    TextCursor in("\"a\"\r\n12 \t(Peak heights)\r\n#TRUE# x\r\n3.5e-2\r\nlast");
    EXPECT_EQ(*in.Line(), "\"a\"");
    EXPECT_EQ(*in.Integer(), 12);
    EXPECT_EQ(in.Rest(), " \t(Peak heights)");
    EXPECT_EQ(*in.Word(), "#TRUE#");
    EXPECT_EQ(in.Rest(), " x");
    EXPECT_DOUBLE_EQ(*in.Real(), 0.035);
    EXPECT_EQ(in.Rest(), "");
    EXPECT_EQ(*in.Line(), "last");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Line());
    EXPECT_FALSE(in.Word());
    EXPECT_FALSE(in.Integer());
    EXPECT_FALSE(in.Real());
    EXPECT_EQ(in.Rest(), "");
}

TEST(ProjectFileText, NumbersAreNotReadFromText) {
    TextCursor in("abc");
    EXPECT_FALSE(in.Integer());
    EXPECT_FALSE(in.Real());
    TextCursor inf("inf nan 0x10");
    EXPECT_FALSE(inf.Real());
    TextCursor big("99999999999999999999999");
    EXPECT_FALSE(big.Integer());
}

TEST(ProjectFileText, QuotedValuesShorterThanTwo) {
    EXPECT_EQ(QuotedText(""), "");
    EXPECT_EQ(QuotedText("\""), "");
    EXPECT_EQ(QuotedText("\"\""), "");
    EXPECT_EQ(QuotedText("\"ab\""), "ab");
    EXPECT_EQ(ValueText(""), "");
    EXPECT_EQ(ValueText(" x y"), "x y");
}

TEST(ProjectFileText, GeneralNotationLikePrintf) {
    struct Case { double value; int digits; const char* text; };
    const Case cases[] = {{0.0001, 6, "0.0001"}, {0.123456789012, 10, "0.123456789"}, {2.5, 6, "2.5"},
                          {0.001, 6, "0.001"},   {1e-05, 6, "1e-05"},                {0, 6, "0"},
                          {2500, 10, "2500"},    {1234567, 6, "1.23457e+06"},         {-0.5, 6, "-0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text);
    }
}

TEST(ProjectFileText, EscapingRoundTrips) {
    const std::string texts[] = {"line 1\r\nline 2\n", "tab\there", "esc\x1b", "C:\\new\\table", "\"q\""};
    for (const std::string& t : texts) {
        const std::string encoded = EncodeText(t);
        EXPECT_EQ(encoded.find('\n'), std::string::npos);
        EXPECT_EQ(encoded.find('\r'), std::string::npos);
        EXPECT_EQ(DecodeText(encoded), t);
        const std::string separated = EncodeText(t, true);
        EXPECT_EQ(separated.find('\t'), std::string::npos);
        EXPECT_EQ(DecodeText(separated), t);
    }
    // Texts without line breaks or ESC are written exactly as stored, a TAB included.
    EXPECT_EQ(EncodeText("tab\there"), "tab\there");
    EXPECT_EQ(EncodeText("C:\\new \"x\""), "C:\\new \"x\"");
    EXPECT_EQ(DecodeText(ProtectCharacter("Missing person", 0)), "Missing person");
    EXPECT_NE(ProtectCharacter("Missing person", 0), "Missing person");
}

// A user locale with a decimal comma changes nothing: numbers are always written and read with a point.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ProjectFileText, NumbersIgnoreTheUserLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(FormatGeneral(0.25, 10), "0.25");
    TextCursor in("0.25\n");
    EXPECT_DOUBLE_EQ(*in.Real(), 0.25);
    EXPECT_DOUBLE_EQ(ParseNumber("2.5"), 2.5);
    std::locale::global(previous);
}

TEST(ParseNumber, LeadingNumberOrMinusOne) {
    EXPECT_DOUBLE_EQ(ParseNumber("3.1.9.2"), 3.1);
    EXPECT_DOUBLE_EQ(ParseNumber("  9.3a"), 9.3);
    EXPECT_DOUBLE_EQ(ParseNumber("1.97"), 1.97);
    EXPECT_DOUBLE_EQ(ParseNumber("0"), 0.0);
    EXPECT_DOUBLE_EQ(ParseNumber("abc"), -1.0);
    EXPECT_DOUBLE_EQ(ParseNumber(""), -1.0);
    EXPECT_DOUBLE_EQ(ParseNumber("9,3"), 9.0);  // no comma as decimal mark
    EXPECT_DOUBLE_EQ(LeadingNumber("OL"), 0.0);
}

}  // namespace
}  // namespace project_file
