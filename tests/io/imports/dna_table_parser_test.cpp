#include "io/imports/dna_table_parser.h"

#include <gtest/gtest.h>

#include "io/imports/dna_import_text.h"

TEST(DnaTableParser, PairHeaderWithAmelogeninFirst) {
    DnaTableLayout layout;
    ASSERT_TRUE(ParseDnaTableLayout("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\t",
                                    "P1\tX\tY\t15\t16\t", layout));
    EXPECT_EQ(layout.mode, DnaTableMode::Pair);
    EXPECT_EQ(layout.column_names, (std::vector<std::string>{"AMEL", "D3S1358"}));
    EXPECT_EQ(layout.gender_column, 0);
}

TEST(DnaTableParser, CommaHeaderFindsGenderInTheFirstRow) {
    DnaTableLayout layout;
    ASSERT_TRUE(ParseDnaTableLayout("Sample id\tD3S1358\tvWA\tAMEL", "P1\t15,16\t17,17\tX,Y", layout));
    EXPECT_EQ(layout.mode, DnaTableMode::Comma);
    EXPECT_EQ(layout.column_names, (std::vector<std::string>{"D3S1358", "vWA", "AMEL"}));
    EXPECT_EQ(layout.gender_column, 2);
}

TEST(DnaTableParser, LayoutEdgeCases) {
    DnaTableLayout layout;
    EXPECT_FALSE(ParseDnaTableLayout("Sample id\t\tD3 1", "", layout));  // empty second field
    EXPECT_FALSE(ParseDnaTableLayout("no tabs at all", "", layout));
    ASSERT_TRUE(ParseDnaTableLayout("Sample id\tvWA", "", layout));  // one system: comma form
    EXPECT_EQ(layout.mode, DnaTableMode::Comma);
    EXPECT_EQ(layout.gender_column, kNoGenderColumn);
    // A pair header whose last pair lacks its second field ends before it.
    ASSERT_TRUE(ParseDnaTableLayout("Sample id\tA 1\tA 2\tB 1", "", layout));
    EXPECT_EQ(layout.column_names, std::vector<std::string>{"A"});
}

TEST(DnaTableParser, CellsNeverRunIntoTheNextCell) {
    const std::vector<std::string> row = SplitTabFields("P\t12\t13,14\t");
    DnaTableCell c0 = DnaTableCellAt(row, DnaTableMode::Comma, 0);  // no comma in its own cell
    EXPECT_EQ(c0.first, "12");
    EXPECT_EQ(c0.second, "");
    DnaTableCell c1 = DnaTableCellAt(row, DnaTableMode::Comma, 1);
    EXPECT_EQ(c1.first, "13");
    EXPECT_EQ(c1.second, "14");
    DnaTableCell past = DnaTableCellAt(row, DnaTableMode::Pair, 7);  // short row
    EXPECT_EQ(past.first, "");
    EXPECT_EQ(DnaTableCellCount(row, DnaTableMode::Pair), 2u);
    EXPECT_EQ(DnaTableCellCount(SplitTabFields("P"), DnaTableMode::Comma), 0u);
}

TEST(DnaTableParser, SkippedCells) {
    struct Case { const char* first; const char* second; bool skipped; };
    const Case cases[] = {
        {" ", " ", true}, {"12", "", true}, {"\t", "12", true}, {"0", "0", true}, {"x", "x", true},
        {"*", "*", true}, {"-", "-", true}, {"12", "0", false}, {"0", "-", false}, {"12", "14", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        EXPECT_EQ(IsSkippedDnaTableCell({c.first, c.second}), c.skipped);
    }
}
