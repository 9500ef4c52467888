#include "io/imports/genemapper_export_parser.h"

#include <gtest/gtest.h>

TEST(GenemapperExportParser, SamplesOnceInFirstLineOrderUpToTheFirstEmptyLine) {
    const char* text =
        "Sample Name\tMarker\tAllele 1\tAllele 2\r\n"
        "S1\tD8S1179\t13\t14\r\n"
        "S2\tD8S1179\t12\t\r\n"
        "S1\tAMEL\tX\tY\r\n"
        "\r\n"
        "S3\tD8S1179\t10\t11\r\n";
    GenemapperExport table = ParseGenemapperExport(text, 4);
    EXPECT_EQ(table.samples, (std::vector<std::string>{"S1", "S2"}));
    ASSERT_EQ(table.lines.size(), 3u);
    EXPECT_EQ(table.lines[1].allele2, "12");  // empty allele 2 equals allele 1
    EXPECT_EQ(table.lines[2].line, 4);
}

TEST(GenemapperExportParser, BlanksHeightsAndShortLines) {
    const char* text =
        "header\n"
        " S1\t D8\t 13\t \t 800\t\n"
        "S2\t\t\t\t\t\n"
        "S3\tvWA\t17\t18\t500\t450";
    GenemapperExport table = ParseGenemapperExport(text, 6);
    EXPECT_EQ(table.error, "");
    ASSERT_EQ(table.lines.size(), 3u);
    const GenemapperLine& a = table.lines[0];
    EXPECT_EQ(a.sample, " S1");  // field 1 keeps its blank
    EXPECT_EQ(a.marker, "D8");
    EXPECT_EQ(a.allele2, "13");  // a single blank equals allele 1
    EXPECT_EQ(a.height1, "800");
    EXPECT_EQ(a.height2, "800");
    EXPECT_EQ(table.lines[1].sample, "S2");
    EXPECT_EQ(table.lines[1].marker, "");
    EXPECT_EQ(table.lines[2].height2, "450");
    EXPECT_TRUE(ParseGenemapperExport("", 4).samples.empty());

    // A line without all of the header's fields leaves nothing read.
    GenemapperExport cut = ParseGenemapperExport("h\nS1\tvWA\t17\t18\nS2\tvWA\t17\n", 4);
    EXPECT_EQ(cut.error, "line 3: 3 fields where the header has 4");
    EXPECT_TRUE(cut.lines.empty());
    EXPECT_TRUE(cut.samples.empty());
}
