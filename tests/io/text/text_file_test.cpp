#include "io/text/text_file.h"

#include <gtest/gtest.h>

#include "io/imports/import_temp_file.h"
#include "io/imports/import_test_support.h"

using namespace import_test;

namespace {

TEST(TextFile, RecognisesUtf8) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("M\xc3\xbcller \xe2\x82\xac \xf0\x9f\xa7\xac"));
    EXPECT_FALSE(IsValidUtf8("M\xfcller"));          // Windows-1252
    EXPECT_FALSE(IsValidUtf8("end \xc3"));            // cut short
    EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));            // overlong
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));        // surrogate
    EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));    // beyond Unicode
    EXPECT_FALSE(IsValidUtf8("\x80"));                // a continuation byte alone
}

TEST(TextFile, Windows1252BecomesUtf8) {
    EXPECT_EQ(Windows1252ToUtf8("M\xfcller"), "M\xc3\xbcller");
    EXPECT_EQ(Windows1252ToUtf8("\x80 \x9c \xff"), "\xe2\x82\xac \xc5\x93 \xc3\xbf");
    EXPECT_EQ(Windows1252ToUtf8("plain"), "plain");
}

TEST(TextFile, OnlyTheBytesThatAreNotUtf8AreReadAsWindows1252) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
        std::string notice;  // empty: nothing to tell
    };
    const Case cases[] = {
        {"valid UTF-8 stays", "M\xc3\xbcller\r\n\xe2\x82\xac", "M\xc3\xbcller\r\n\xe2\x82\xac", ""},
        {"byte-order mark dropped", "\xEF\xBB\xBF" "D3S1358\t\n", "D3S1358\t\n", ""},
        {"a mark only at the start", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF", ""},
        {"one bad byte on line 3",
         "M\xc3\xbcller\nx\n" "J\xf6rg\n\xc3\xa9t\xc3\xa9",
         "M\xc3\xbcller\nx\n" "J\xc3\xb6rg\n\xc3\xa9t\xc3\xa9",
         "f.txt, line 3: characters that are not UTF-8 were read as Windows-1252. Check the names on this line."},
        {"a sequence cut short", "a\n\xc3" "b", "a\n\xc3\x83" "b",
         "f.txt, line 2: characters that are not UTF-8 were read as Windows-1252. Check the names on this line."},
        {"many lines named in short", "\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n",
         "\xe2\x82\xac\n\xe2\x82\xac\n\xe2\x82\xac\n\xe2\x82\xac\n\xe2\x82\xac\n\xe2\x82\xac\n\xe2\x82\xac\n",
         "f.txt, lines 1, 2, 3, 4, 5 and 2 more: characters that are not UTF-8 were read as Windows-1252. "
         "Check the names on these lines."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = DecodeText(c.bytes, "f.txt", TextCheck::kNames);
        EXPECT_FALSE(decoded.refused);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.notice, c.notice);
    }
}

TEST(TextFile, BinaryTextIsRefusedNamingTheLine) {
    struct Case {
        const char* what;
        std::string bytes;
        TextCheck check;
        std::string refusal;  // empty: read
    };
    const Case cases[] = {
        {"NUL byte", std::string("a\tb\nc\0d", 7), TextCheck::kNames,
         "f.txt, line 2: a NUL byte: this is not a text file. Nothing of the file was read."},
        {"NUL byte in free text", std::string("a\n\nc\0d", 6), TextCheck::kNoNul,
         "f.txt, line 3: a NUL byte: this is not a text file. Nothing of the file was read."},
        {"control character", "Fam\x01ly\n", TextCheck::kNames,
         "f.txt, line 1: the control character 0x01 where names stand: this is not a text file. "
         "Nothing of the file was read."},
        {"DEL", "a\n\x7f", TextCheck::kNames,
         "f.txt, line 2: the control character 0x7F where names stand: this is not a text file. "
         "Nothing of the file was read."},
        {"control character in free text", "note\x1b[0m\n", TextCheck::kNoNul, ""},
        {"TAB, CR and LF are text", "a\tb\r\nc\n", TextCheck::kNames, ""},
        {"UTF-16", std::string("\xFF\xFE" "D\0" "3\0", 6), TextCheck::kNoNul,
         "f.txt, line 1: the file is UTF-16 text; save it as UTF-8 (or ANSI) text. Nothing of the file was read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = DecodeText(c.bytes, "f.txt", c.check);
        EXPECT_EQ(decoded.refused, !c.refusal.empty());
        EXPECT_EQ(decoded.refusal, c.refusal);
        if (decoded.refused) {
            EXPECT_TRUE(decoded.text.empty());
        }
    }
    EXPECT_EQ(ControlCharacterRefusal("a\nb\n\x02", "f.txt"),
              "f.txt, line 3: the control character 0x02 where names stand: this is not a text file. "
              "Nothing of the file was read.");
    EXPECT_EQ(ControlCharacterRefusal("a\tb\r\n", "f.txt"), "");
}

TEST(TextFile, ImportersAreToldWhatTheirTextNeedsTold) {
    ScriptedQuestions q;
    std::string text;
    TempFile refused(std::string("x\0", 2), "bin.txt");
    EXPECT_FALSE(ReadImportFile(refused.path(), q, text));
    TempFile old("J\xf6rg\n", "old.txt");
    EXPECT_TRUE(ReadImportFile(old.path(), q, text));
    EXPECT_EQ(text, "J\xc3\xb6rg\n");
    EXPECT_FALSE(ReadImportFile(old.folder() + "/missing.txt", q, text));
    ASSERT_EQ(q.told.size(), 2u);  // nothing for a file that is not there
    EXPECT_EQ(q.told[0], "bin.txt, line 1: a NUL byte: this is not a text file. Nothing of the file was read.");
    EXPECT_EQ(q.told[1].substr(0, 15), "old.txt, line 1");
}

}  // namespace
