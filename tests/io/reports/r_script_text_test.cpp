#include "io/reports/r_script_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    lines.push_back(text.substr(begin));
    return lines;
}

}  // namespace

// Each name's literal: as written where every character shows, by code points where a character
// would hide something (R refuses the bidi controls as written), by bytes where the name is not
// UTF-8 (R refuses \u and \x escapes together).
TEST(RStringLiteral, WritesEachKindOfName) {
    struct Case {
        const char* what;
        std::string name;
        std::string literal;
    };
    const std::vector<Case> cases = {
        {"plain", "plain", R"("plain")"},
        {"empty", "", R"("")"},
        {"quotes", "say \"hi\"", R"("say \"hi\"")"},
        {"backslashes", "C:\\dir\\", R"("C:\\dir\\")"},
        {"an escape typed as text", "\\u{202E}\\x41", R"("\\u{202E}\\x41")"},
        {"R code", "\"); system(\"touch x\"); (\"", R"("\"); system(\"touch x\"); (\"")"},
        {"line breaks and tabs", "a\nb\r\nc\td", R"("a\nb\r\nc\td")"},
        {"control characters", "x\x01y\x1B[31m\x7F", R"("x\x01y\x1B[31m\x7F")"},
        {"only control characters", "\x01\x02\x1F", R"("\x01\x02\x1F")"},
        {"accent as one character", "Ren\xC3\xA9" "e", "\"Ren\xC3\xA9" "e\""},
        {"accent as a combining mark", "Rene\xCC\x81" "e", "\"Rene\xCC\x81" "e\""},
        {"a control beside an accent", "\xC3\xA9\x01", "\"\xC3\xA9\\x01\""},
        {"Persian with a joiner between letters", "\xD9\x85\xD9\x87\xE2\x80\x8D\xD8\xB1",
         "\"\xD9\x85\xD9\x87\xE2\x80\x8D\xD8\xB1\""},
        {"a joiner at the end", "\xD9\x85\xD9\x87\xE2\x80\x8D", R"("\u{0645}\u{0647}\u{200D}")"},
        {"right-to-left override", "abc\xE2\x80\xAE" "fdp.exe", R"("abc\u{202E}fdp.exe")"},
        {"isolates", "\xE2\x81\xA6x\xE2\x81\xA9", R"("\u{2066}x\u{2069}")"},
        {"every other character by code beside one hidden",
         "\xC3\xA9\xE2\x80\x8B" "a\x01\n", R"("\u{00E9}\u{200B}a\u{0001}\n")"},
        {"no-break space", "a\xC2\xA0" "b", R"("a\u{00A0}b")"},
        {"C1 control", "a\xC2\x85" "b", R"("a\u{0085}b")"},
        {"line separator", "a\xE2\x80\xA8" "b", R"("a\u{2028}b")"},
        {"a tag that follows no emoji", "a\xF3\xA0\x80\x81", R"("a\U{000E0001}")"},
        {"a flag's region tags", "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3"
                                 "\xF3\xA0\x81\xB4\xF3\xA0\x81\xBF",
         "\"\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3"
         "\xF3\xA0\x81\xB4\xF3\xA0\x81\xBF\""},
        {"Latin-1 byte", "M\xFCller", R"("M\xFCller")"},
        {"not UTF-8 with an accent, a bidi control and controls", "\xC3\xA9\xFF\xE2\x80\xAE\x01\n\"",
         R"("\xC3\xA9\xFF\xE2\x80\xAE\x01\n\"")"},
        {"an encoded surrogate", "\xED\xA0\x80", R"("\xED\xA0\x80")"},
        {"a sequence cut short", "ab\xE2\x80", R"("ab\xE2\x80")"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> literal = RStringLiteral(c.name);
        ASSERT_TRUE(literal.has_value()) << c.what;
        EXPECT_EQ(*literal, c.literal) << c.what;
    }
}

TEST(RStringLiteral, NulCannotBeWritten) {
    EXPECT_FALSE(RStringLiteral(std::string("a\0b", 3)).has_value());
    EXPECT_FALSE(RStringLiteral(std::string(1, '\0')).has_value());
}

// A long literal is pasted from pieces, split between characters and short enough for a line.
TEST(RStringLiteral, LongNamesArePastedFromPieces) {
    std::string override_run;
    for (int k = 0; k < 300; ++k) override_run += "\xE2\x80\xAE";
    const std::string literal = RStringLiteral(override_run).value();
    ASSERT_EQ(literal.rfind("paste0(\"", 0), 0u);
    ASSERT_EQ(literal.back(), ')');
    std::string joined;
    const std::string inner = literal.substr(7, literal.size() - 8);
    std::size_t pieces = 0;
    for (std::size_t begin = 0; begin < inner.size(); ++pieces) {
        std::size_t end = inner.find("\",\"", begin);
        end = end == std::string::npos ? inner.size() : end + 1;
        const std::string piece = inner.substr(begin, end - begin);
        EXPECT_LE(piece.size(), kRLiteralPieceBytes);
        ASSERT_GE(piece.size(), 2u);
        const std::string body = piece.substr(1, piece.size() - 2);
        EXPECT_EQ(body.size() % 8, 0u) << "a piece ends inside an escape";
        joined += body;
        begin = end + 1;
    }
    EXPECT_EQ(pieces, 3u);
    std::string expected;
    for (int k = 0; k < 300; ++k) expected += "\\u{202E}";
    EXPECT_EQ(joined, expected);

    // Just within a piece: one literal.
    EXPECT_EQ(RStringLiteral(std::string(kRLiteralPieceBytes - 2, 'a')).value().front(), '"');
    EXPECT_EQ(RStringLiteral(std::string(kRLiteralPieceBytes - 1, 'a')).value().rfind("paste0(", 0), 0u);
}

// Long lines break after commas outside literals (a comma or quote inside one stays); short lines,
// comments and the end of the script stay as they are.
TEST(WrapRLines, BreaksLongLinesBetweenItems) {
    std::string list = "x <- c(";
    for (int k = 0; k < 2000; ++k) list += std::string(k > 0 ? ", " : "") + R"("a,\"b, )" + std::to_string(k) + "\"";
    list += ")";
    const std::string comment = "# " + std::string(3000, 'c') + ", d";
    const std::string script = "short, line\n" + list + "\n" + comment + "\nlast";
    const std::string wrapped = WrapRLines(script);
    const std::vector<std::string> lines = Lines(wrapped);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "short, line");
    EXPECT_EQ(lines[lines.size() - 2], comment);
    EXPECT_EQ(lines.back(), "last");
    std::string rejoined;
    for (std::size_t k = 1; k + 2 < lines.size(); ++k) {
        EXPECT_LE(lines[k].size(), kRLineBytes);
        EXPECT_EQ(lines[k].back() == ',', k + 3 < lines.size()) << "line " << k;
        rejoined += lines[k] + (k + 3 < lines.size() ? " " : "");
    }
    EXPECT_EQ(rejoined, list);
    EXPECT_EQ(WrapRLines("a\n\nb\n"), "a\n\nb\n");
}
