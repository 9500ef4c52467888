// Names in files: whole where a file keeps them, cut to a report's column where a table holds them,
// written by the rule the windows show names by (escapes for what would break a line or a column or
// hide something, U+FFFD for bytes that are not UTF-8), and never two alike. A column is counted in
// characters as they show, so that a letter is never cut from its marks and columns line up.

#include "core/project/message_name.h"
#include "core/project/written_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/project/text_columns.h"

namespace {

std::string Times(int n, const std::string& piece) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

const std::string kAcute = "\xCC\x81";      // U+0301, a combining acute accent
const std::string kZwnj = "\xE2\x80\x8C";   // U+200C, zero-width non-joiner
const std::string kOverride = "\xE2\x80\xAE";  // U+202E
const std::string kReplacement = "\xEF\xBF\xBD";
// Persian "mikhaham" written with the zero-width non-joiner after its prefix.
const std::string kPersian = "\xD9\x85\xDB\x8C" + kZwnj + "\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85";

// A message's text without the marks that set a right-to-left name apart from the message around it.
std::string WithoutIsolateMarks(const std::string& text) {
    const std::string start = "\xE2\x80\x8E\xE2\x81\xA8";  // U+200E, U+2068
    const std::string end = "\xE2\x81\xA9";                  // U+2069
    if (!text.starts_with(start) || !text.ends_with(end)) return text;
    return text.substr(start.size(), text.size() - start.size() - end.size());
}

}  // namespace

TEST(TextColumns, CountsCharactersAsTheyShow) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t columns;
        std::size_t clusters;
    };
    const Case cases[] = {
        {"ASCII", "Anna", 4, 4},
        {"composed é", "Ren\xC3\xA9" "e", 5, 5},
        {"e and an accent", "Rene" + kAcute + "e", 5, 5},
        {"two accents on one letter", "a" + kAcute + "\xCC\x88" "b", 2, 2},
        {"Persian with its joiner", kPersian, 7, 7},
        {"wide characters", "\xE5\xB1\xB1\xE7\x94\xB0", 4, 2},  // 山田
        {"byte that is not UTF-8", "a\xFF" "b", 3, 3},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextColumns(c.text), c.columns);
        EXPECT_EQ(TextClusters(c.text).size(), c.clusters);
    }
}

TEST(WrittenName, WholeWithEscapesWhateverItsLength) {
    struct Case {
        const char* what;
        std::string name;
        std::string written;
    };
    const Case cases[] = {
        {"tab and line break", "Anna\tB\nC\r", "Anna\\tB\\nC\\r"},
        {"only control characters", "\x01\x02\x1B", "\\x01\\x02\\x1B"},
        {"direction override", "abc" + kOverride + "def", "abc\\u202Edef"},
        {"bytes that are not UTF-8", "M\xFC" "ller\xC3", "M" + kReplacement + "ller" + kReplacement},
        {"300 characters, no cut", std::string(300, 'x'), std::string(300, 'x')},
        {"Persian with its joiner, as written", kPersian, kPersian},
        {"quote and backslash as written", "\"A\\B\"", "\"A\\B\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrittenName(c.name), c.written);
    }
}

TEST(WrittenNameList, AlikeNamesAreWrittenExactlyOthersAsThey) {
    const std::vector<std::string> names = {
        "Ren\xC3\xA9" "e",  // é composed
        "Rene" + kAcute + "e",
        "A\xFF",  // two names whose bytes that are not UTF-8 both show as U+FFFD
        "A\xFE",
        "Plain",
        "Ren\xC3\xA9" "e",  // the same name again
    };
    const std::vector<std::string> written = WrittenNameList(names);
    ASSERT_EQ(written.size(), names.size());
    EXPECT_EQ(written[4], "Plain");
    EXPECT_EQ(written[2], "A\\xFF");
    EXPECT_EQ(written[3], "A\\xFE");
    EXPECT_NE(written[0], written[1]);
    EXPECT_EQ(written[5], written[0]);
    // No two different names are written alike, and none holds a tab, line break or bad byte.
    EXPECT_EQ(std::set<std::string>(written.begin(), written.begin() + 5).size(), 5u);
    for (const std::string& text : written) EXPECT_EQ(text.find_first_of("\t\r\n"), std::string::npos);
}

TEST(ColumnNameList, CutsByCharactersWithinTheColumn) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"fits", "Anna", "Anna"},
        {"exactly twenty", std::string(20, 'a'), std::string(20, 'a')},
        {"twenty-one", std::string(21, 'a'), std::string(17, 'a') + "..."},
        {"accented letters count one each", Times(20, "e" + kAcute), Times(20, "e" + kAcute)},
        {"a letter is never cut from its marks", Times(21, "e" + kAcute), Times(17, "e" + kAcute) + "..."},
        {"an escape is never cut", std::string(15, 'a') + "\t" + "bbbbbb", std::string(15, 'a') + "\\t..."},
        {"an escape that does not fit is left out", std::string(16, 'a') + kOverride + "b",
         std::string(16, 'a') + "..."},
        {"a backslash keeps its mark", "\\" + kAcute + std::string(20, 'b'), "\\" + kAcute + std::string(16, 'b') + "..."},
        {"wide characters count two", Times(11, "\xE5\xB1\xB1"), Times(8, "\xE5\xB1\xB1") + "..."},
        {"300 characters", std::string(300, 'x'), std::string(17, 'x') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = ColumnNameList({c.name}, 20).front();
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(TextColumns(shown), 20u);
    }
}

TEST(ColumnNameList, NamesAlikeAfterTheCutAreToldApart) {
    const std::string body1 = "Unidentified remains, site 12, body 0001 (left femur)";
    const std::string body2 = "Unidentified remains, site 12, body 0002 (left femur)";
    const std::vector<std::string> names = {body1, body2, "Short", body1};
    const std::vector<std::string> shown = ColumnNameList(names, 20);
    EXPECT_EQ(shown[0], "Unide...0001 (lef...");
    EXPECT_EQ(shown[1], "Unide...0002 (lef...");
    EXPECT_EQ(shown[2], "Short");
    EXPECT_EQ(shown[3], shown[0]);
    for (const std::string& text : shown) EXPECT_LE(TextColumns(text), 20u);

    // Names that differ only at their end, and ones that still look alike in the readable form.
    const std::vector<std::string> tails = {std::string(40, 'a') + "1", std::string(40, 'a') + "2",
                                            std::string(30, 'b') + "\xFF", std::string(30, 'b') + "\xFE",
                                            std::string(25, 'c') + "Ren\xC3\xA9" "e",
                                            std::string(25, 'c') + "Rene" + kAcute + "e"};
    const std::vector<std::string> apart = ColumnNameList(tails, 20);
    EXPECT_EQ(apart[0], "aaaaa...aaa1");
    EXPECT_EQ(apart[1], "aaaaa...aaa2");
    EXPECT_EQ(std::set<std::string>(apart.begin(), apart.end()).size(), apart.size());
    for (const std::string& text : apart) EXPECT_EQ(text.find_first_of("\t\r\n"), std::string::npos);
}

// A window and a file tell the same two names apart by the same difference: a message, a whole
// written name and a report's column each show what tells them apart as the same escape, and what the
// two names share as written, not every look-alike letter or mark of both; short, a message's text
// and a file's are one.
TEST(WrittenNameList, TellsNamesApartByTheDifferenceTheWindowsShow) {
    const std::string zwj = "\xE2\x80\x8D";
    const std::string ka_virama = "\xE0\xA4\x95\xE0\xA5\x8D";        // Devanagari ka, virama
    const std::string ssa_ma_aa = "\xE0\xA4\xB7\xE0\xA4\xAE\xE0\xA4\xBE";  // ssa, ma, vowel sign aa
    const std::string ksha_plain = ka_virama + ssa_ma_aa;
    const std::string ksha = ka_virama + zwj + ssa_ma_aa;
    const std::string alireza_plain = "\xD8\xB9\xD9\x84\xDB\x8C\xD8\xB1\xD8\xB6\xD8\xA7";
    const std::string alireza = "\xD8\xB9\xD9\x84\xDB\x8C" + kZwnj + "\xD8\xB1\xD8\xB6\xD8\xA7";
    // Cyrillic "Saira" with its short i as one character and as i and a breve; its С, а and р look
    // like Latin letters.
    const std::string saira = "\xD0\xA1\xD0\xB0\xD0\xB9\xD1\x80\xD0\xB0";
    const std::string saira_apart = "\xD0\xA1\xD0\xB0\xD0\xB8\xCC\x86\xD1\x80\xD0\xB0";
    struct Case {
        const char* what;
        std::string first;
        std::string second;
        std::string second_shown;  // whole, by a message and a file alike; empty for a name past the cut
        std::string difference;    // what shows in every text of the second name
        std::string never;         // what no text of either name shows
    };
    const Case cases[] = {
        {"an accent written apart from its letter", "Ren\xC3\xA9" "e", "Rene" + kAcute + "e", "Rene\\u0301e",
         "\\u0301", "\\u00E9"},
        {"Hindi with and without a joiner", ksha_plain, ksha, ka_virama + "\\u200D" + ssa_ma_aa, "\\u200D",
         "\\u094D"},
        {"Persian with and without a non-joiner", alireza_plain, alireza,
         "\xD8\xB9\xD9\x84\xDB\x8C\\u200C\xD8\xB1\xD8\xB6\xD8\xA7", "\\u200C", "\\u06CC"},
        {"a Cyrillic letter written in two ways beside look-alikes", saira, saira_apart,
         "\xD0\xA1\xD0\xB0\xD0\xB8\\u0306\xD1\x80\xD0\xB0", "\\u0306", "\\u0421"},
        {"bytes that are not UTF-8", "Father\xFF", "Father\xFE", "Father\\xFE", "\\xFE", kReplacement},
        {"a backslash written before x1B, and the escape", "a\x1B", "a\\x1B", "a\\\\x1B", "\\\\", kReplacement},
        {"past the cut, a joiner", std::string(45, 'a') + " " + ksha_plain, std::string(45, 'a') + " " + ksha, "",
         "\\u200D", "\\u094D"},
        {"past the cut, a letter written in two ways", std::string(45, 'b') + " " + saira,
         std::string(45, 'b') + " " + saira_apart, "", "\\u0306", "\\u0421"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> names = {c.first, c.second};
        std::vector<std::string> message = MessageNameList(names);
        for (std::string& text : message) text = WithoutIsolateMarks(text);
        const std::vector<std::vector<std::string>> texts = {message, WrittenNameList(names),
                                                             ColumnNameList(names, 20)};
        for (const std::vector<std::string>& shown : texts) {
            EXPECT_NE(shown[0], shown[1]);
            EXPECT_NE(shown[1].find(c.difference), std::string::npos) << shown[1];
            for (const std::string& text : shown) EXPECT_EQ(text.find(c.never), std::string::npos) << text;
        }
        if (!c.second_shown.empty()) {
            EXPECT_EQ(message[1], c.second_shown);
            EXPECT_EQ(texts[1], message);
            EXPECT_EQ(texts[2], message);
        }
    }
}
