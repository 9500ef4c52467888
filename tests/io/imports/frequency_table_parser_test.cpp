#include "io/imports/frequency_table_parser.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Names(const FrequencyTableBlock& block) {
    std::vector<std::string> names;
    for (const auto& a : block.alleles) names.push_back(a.name);
    return names;
}

}  // namespace

TEST(FrequencyTableParser, BlocksSeparatedByBlankLines) {
    FrequencyTable t = ParseFrequencyTable("\nD3\t\n12\t0,1\n13\t0.2\n \t \nvWA\n17\t0.5\n\n\n");
    ASSERT_EQ(t.blocks.size(), 2u);
    EXPECT_EQ(t.blocks[0].name, "D3");
    EXPECT_EQ(Names(t.blocks[0]), (std::vector<std::string>{"12", "13"}));
    EXPECT_EQ(t.blocks[0].alleles[0].frequency_text, "0,1");
    EXPECT_EQ(t.blocks[0].alleles[0].line, 3);
    EXPECT_EQ(t.blocks[1].name, "vWA");
    EXPECT_FALSE(t.is_project_file);
}

TEST(FrequencyTableParser, SingleWordLineStartsTheNextBlock) {
    FrequencyTable t = ParseFrequencyTable("D3\n12\t0.1\nvWA\t\t\n17\t0.5");
    ASSERT_EQ(t.blocks.size(), 2u);
    EXPECT_TRUE(t.blocks[0].ended_by_single_word);
    EXPECT_EQ(t.blocks[1].name, "vWA");
}

TEST(FrequencyTableParser, LeadingTabEndsABlockAfterItsFirstAllele) {
    FrequencyTable t = ParseFrequencyTable("D3\n\t0.3\n12\t0.1\n\tjunk\nvWA\n17\t0.5");
    ASSERT_EQ(t.blocks.size(), 2u);
    EXPECT_EQ(Names(t.blocks[0]), (std::vector<std::string>{"", "12"}));
}

TEST(FrequencyTableParser, AlleleLineWithoutFrequency) {
    FrequencyTable t = ParseFrequencyTable("D3\n12 0.1 x\n");
    ASSERT_EQ(t.blocks.size(), 1u);
    EXPECT_EQ(t.blocks[0].alleles[0].name, "12 0.1 x");
    EXPECT_EQ(t.blocks[0].alleles[0].frequency_text, "");
}

TEST(FrequencyTableParser, ProjectFileHeader) {
    EXPECT_TRUE(ParseFrequencyTable("\n\"Output from Genarium, version 3.1.9.2\"\nD3\n").is_project_file);
    EXPECT_TRUE(IsProjectFileHeader("\"Output from genarium"));
    EXPECT_FALSE(IsProjectFileHeader("Output from Genarium"));
}

TEST(FrequencyTableParser, WriterFormat) {
    EXPECT_EQ(FormatTableFrequency(0.0123456789), "0.0123457");
    EXPECT_EQ(FormatTableFrequency(1e-5), "1e-05");
    EXPECT_EQ(FormatTableFrequency(0.25), "0.25");
    EXPECT_EQ(FormatTableFrequency(1234567.0), "1.23457e+06");
    EXPECT_EQ(FormatFrequencyTableBlock("D3", {{"12", 0.5}, {"13", 0.5}}), "D3\n12\t0.5\n13\t0.5\n");
}
