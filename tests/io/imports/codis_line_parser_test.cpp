#include "io/imports/codis_line_parser.h"

#include <gtest/gtest.h>

TEST(CodisLineParser, TagAndValue) {
    CodisLine line = ParseCodisLine("   <SPECIMENID>Ref &amp; 1</SPECIMENID>");
    ASSERT_TRUE(line.has_tag);
    EXPECT_EQ(line.tag, "SPECIMENID");
    EXPECT_EQ(line.value, "Ref & 1");
    EXPECT_EQ(ParseCodisLine("</LOCUS>").tag, "/LOCUS");
    EXPECT_EQ(ParseCodisLine("<LOCUSNAME>vWA").value, "vWA");
}

TEST(CodisLineParser, LinesWithoutATag) {
    for (const char* text : {"", "no tag", "<unclosed", "text > only", ">x<"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseCodisLine(text).has_tag);
        EXPECT_EQ(CodisAlleleValue(text), "");
    }
}

TEST(CodisLineParser, AlleleValues) {
    struct Case { const char* line; const char* value; };
    const Case cases[] = {
        {"<ALLELEVALUE>13</ALLELEVALUE>", "13"},
        {"<ALLELEVALUE>&lt;8</ALLELEVALUE>", "<8"},
        {"<ALLELEVALUE>&lt;</ALLELEVALUE>", "<"},
        {"<ALLELEVALUE>&gt;</ALLELEVALUE>", ">"},
        {"<ALLELEVALUE><8</ALLELEVALUE>", "<8"},
        {"<ALLELEVALUE></ALLELEVALUE>", ""},
        {"<ALLELEVALUE>", ""},
        {"<ALLELEVALUE><", "<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CodisAlleleValue(c.line), c.value);
    }
}
