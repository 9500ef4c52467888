#include "io/imports/frequency_table_parser.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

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

// The start of a text tells a project file as the whole table does, and the text is read no further.
TEST(FrequencyTableParser, AProjectFileIsToldByItsStartAlone) {
    const std::string spaces(40, ' ');
    const struct {
        std::string text;
        bool project_file;
    } cases[] = {
        {"\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n", true},
        {"\"Output from genarium, version 3.1.9.2\"\n", true},
        {"#Output from Genarium", true},                          // 21 characters, no line end
        {"\"Output from Genarium\r\r\n", true},                   // CRs end the line as LF does
        {"\"Output from Genari\r\n", false},                      // too short
        {"\n \t\r\n\v\f\r\n" + spaces + "\n\"Output from Genarium\n", true},  // lines without a word
        {spaces + "x\n\"Output from Genarium\n", false},          // the first line with a word decides
        {" \"Output from Genarium, version\n", false},
        {"\t\"Output from Genarium, version\n", false},
        {"D3S1358\n\"Output from Genarium, version\n", false},
        {"\"output from Genarium, version\n", false},
        {"\"Output from GENARIUM, version\n", false},
        {"", false},
        {"\n\n \n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::istringstream in(c.text);
        EXPECT_EQ(TextStartsAsProjectFile(*in.rdbuf()), c.project_file);
        EXPECT_EQ(ParseFrequencyTable(c.text).is_project_file, c.project_file);
    }

    // A header is known after its 21st character; a table after its first line with a word.
    const std::pair<std::string, std::string> read_so_far[] = {
        {"\"Output from Genarium", ", version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2\n"},
        {"\n  \nD3S1358\n", "12\t0.5\n13\t0.5\n"},
    };
    for (const auto& [start, rest] : read_so_far) {
        std::istringstream in(start + rest);
        TextStartsAsProjectFile(*in.rdbuf());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), rest);
    }
}
