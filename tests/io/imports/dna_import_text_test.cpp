#include "io/imports/dna_import_text.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(DnaImportText, LinesEndAtLfOrCrLf) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitImportLines("a\nb\n"), (V{"a", "b"}));
    EXPECT_EQ(SplitImportLines("a\r\nb\r\n\r\nc"), (V{"a", "b", "", "c"}));
    EXPECT_EQ(SplitImportLines(""), V{});
    EXPECT_EQ(SplitImportLines("\n"), V{""});
    // A CR at the end of the text ends the last line, so that it never joins the last cell ("OL\r").
    EXPECT_EQ(SplitImportLines("\r"), V{""});
    EXPECT_EQ(SplitImportLines("a\nOL\r"), (V{"a", "OL"}));
    EXPECT_EQ(SplitImportLines("a\rb\n"), V{"a\rb"});  // inside a line a lone CR is no line break
    EXPECT_EQ(SplitImportLines("a\tX,Y\r\r\nb\r\r\n"), (V{"a\tX,Y", "b"}));  // a doubly converted file
}

TEST(DnaImportText, TabFieldsKeepEmptyOnes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitTabFields("a\tb\t"), (V{"a", "b", ""}));
    EXPECT_EQ(SplitTabFields(""), V{""});
    EXPECT_EQ(FieldAt(V{"a"}, 3), "");
}

TEST(DnaImportText, LeadingDecimalStopsAtTheFirstForeignCharacter) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"0.1", 0.1},  {"0,1", 0.0},   {"  12abc", 12.0}, {"-2.5e-3x", -2.5e-3}, {"1e", 1.0},
        {"+.5", 0.5},  {".", 0.0},     {"", 0.0},         {"abc", 0.0},          {"1e400", HUGE_VAL},
        {"9.3", 9.3},  {"\t7", 7.0},   {"1.5.2", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingDecimal(c.text), c.value);
    }
    EXPECT_EQ(LeadingDecimalLength("OL"), 0u);
    EXPECT_EQ(LeadingDecimalLength(" 12x"), 3u);
}

TEST(DnaImportText, XmlEntitiesAreDecoded) {
    EXPECT_EQ(DecodeXmlEntities("&lt;8"), "<8");
    EXPECT_EQ(DecodeXmlEntities("&gt;&amp;&quot;&apos;"), ">&\"'");
    EXPECT_EQ(DecodeXmlEntities("&#65;&#x42;"), "AB");
    EXPECT_EQ(DecodeXmlEntities("a & b &lt"), "a & b &lt");  // no entity: left as written
    EXPECT_EQ(DecodeXmlEntities("&#0;&#xFFFFFFFFF;"), "&#0;&#xFFFFFFFFF;");
}

TEST(DnaImportText, MessagesQuoteShortPrintableText) {
    EXPECT_EQ(QuoteForMessage("ab\tc"), "\"ab\\tc\"");  // a tab shows as an escape
    EXPECT_EQ(QuoteForMessage(std::string(50, 'z')), "\"" + std::string(40, 'z') + "...\"");
}
