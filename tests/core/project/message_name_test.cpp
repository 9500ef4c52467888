// Names in messages are cut after 40 characters, never inside a character: a name of "x" and thirty
// "Å" (61 bytes) is shown whole, and a longer one ends at a character boundary before "...". Bytes
// that are not UTF-8 show as U+FFFD, characters that would act on the message rather than show in it
// (control characters, direction overrides) as escapes, and two names one message names together
// never look alike unless they are.

#include "core/project/message_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/project/unseen_characters.h"

namespace {

std::string Times(int n, const std::string& piece) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

}  // namespace

TEST(MessageName, CutsAfterFortyCharactersAtACharacterBoundary) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"short", "Father", "Father"},
        {"x and thirty Å (61 bytes, 31 characters)", "x" + Times(30, "Å"), "x" + Times(30, "Å")},
        {"forty Å", Times(40, "Å"), Times(40, "Å")},
        {"forty-one Å", Times(41, "Å"), Times(40, "Å") + "..."},
        {"x and fifty Å", "x" + Times(50, "Å"), "x" + Times(39, "Å") + "..."},
        {"three-byte characters", Times(45, "€"), Times(40, "€") + "..."},
        {"four-byte characters", Times(41, "\xF0\x9F\x98\x80"), Times(40, "\xF0\x9F\x98\x80") + "..."},
        {"thirty-nine ASCII and a two-byte character", std::string(39, 'a') + "Å" + "b",
         std::string(39, 'a') + "Å..."},
        {"tab and DEL as escapes", "a\tb\x7F" "c", "a\\tb\\x7Fc"},
        {"fifty ASCII", std::string(50, 'z'), std::string(40, 'z') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
        EXPECT_EQ(QuotedMessageName(c.name), "\"" + c.shown + "\"");
    }
}

// A name must show as what it is: what would change how a message reads is shown, never acted on.
TEST(MessageName, ShowsBytesThatAreNotUtf8AndCharactersThatActOnTheText) {
    const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD
    const std::string kOverride = "\xE2\x80\xAE";     // U+202E, right-to-left override
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"500 continuation bytes: each one character, cut after 40", std::string(500, '\x80'),
         Times(40, kReplacement) + "..."},
        {"a stray byte among letters", "Fa\xFFther", "Fa" + kReplacement + "ther"},
        {"a sequence cut short at the end", "Father\xC3", "Father" + kReplacement},
        {"a sequence cut short by a letter", "\xE2\x82x", kReplacement + kReplacement + "x"},
        {"an overlong slash", "a\xC0\xAF" "b", "a" + kReplacement + kReplacement + "b"},
        {"a surrogate", "\xED\xA0\x80", Times(3, kReplacement)},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Times(4, kReplacement)},
        {"the right-to-left override", "Child " + kOverride + "rehtaF", "Child \\u202ErehtaF"},
        {"every direction character",
         "\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA9",
         "\\u061C\\u200E\\u200F\\u202A\\u202B\\u202C...",
        },
        {"escape, line feed, carriage return, NUL", std::string("a\x1B[2Jb\nc\rd\0e", 12),
         "a\\x1B[2Jb\\nc\\rd\\x00e"},
        {"a C1 control character", "a\xC2\x85" "b", "a\\u0085b"},
        {"escapes count as the characters they show", "\x1B" + std::string(40, 'a'),
         "\\x1B" + std::string(36, 'a') + "..."},
        {"an escape is never cut", std::string(38, 'a') + kOverride, std::string(38, 'a') + "..."},
        {"the replacement character itself and letters stay", "\xEF\xBF\xBD\xC3\x85", kReplacement + "\xC3\x85"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
        EXPECT_EQ(QuotedMessageName(c.name), "\"" + c.shown + "\"");
    }
}

// Two names one message names together show apart whenever they differ: past the cut, each shows
// its start, "..." and the stretch around the first character that differs.
TEST(MessageName, TwoNamesAlikeUpToTheCutAreToldApart) {
    const std::string forty_five(45, 'A');
    const std::string head(30, 'A');
    struct Case {
        const char* what;
        std::string first;
        std::string second;
        std::string first_shown;
        std::string second_shown;
    };
    const Case cases[] = {
        {"short and different", "Father", "Mother", "Father", "Mother"},
        {"the same name", forty_five, forty_five, std::string(40, 'A') + "...", std::string(40, 'A') + "..."},
        {"different within the cut", "B" + forty_five, "C" + forty_five, "B" + std::string(39, 'A') + "...",
         "C" + std::string(39, 'A') + "..."},
        {"the last character differs", forty_five + "x", forty_five + "y", head + "..." + std::string(10, 'A') + "x",
         head + "..." + std::string(10, 'A') + "y"},
        {"a name and the name it is held as", forty_five, forty_five + " 2", head + "..." + std::string(10, 'A'),
         head + "..." + std::string(10, 'A') + " 2"},
        {"a difference in the middle of long names", forty_five + "x" + std::string(60, 'B'),
         forty_five + "y" + std::string(60, 'B'), head + "..." + std::string(10, 'A') + "x" + std::string(9, 'B') + "...",
         head + "..." + std::string(10, 'A') + "y" + std::string(9, 'B') + "..."},
        {"the start meets the stretch", std::string(40, 'A') + "x" + std::string(10, 'B'),
         std::string(40, 'A') + "y" + std::string(10, 'B'), std::string(40, 'A') + "x" + std::string(9, 'B') + "...",
         std::string(40, 'A') + "y" + std::string(9, 'B') + "..."},
        {"alike whole: bytes that are not UTF-8", "Father\xFF", "Father\xFE", "Father\\xFF", "Father\\xFE"},
        {"alike whole: a backslash or an escape", "a\\x1B", "a\x1B", "a\\\\x1B", "a\\x1B"},
        {"alike whole, long", forty_five + "\xFF", forty_five + "\xFE", head + "..." + std::string(10, 'A') + "\\xFF",
         head + "..." + std::string(10, 'A') + "\\xFE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageNames(c.first, c.second), std::make_pair(c.first_shown, c.second_shown));
        EXPECT_EQ(QuotedMessageNames(c.first, c.second),
                  std::make_pair("\"" + c.first_shown + "\"", "\"" + c.second_shown + "\""));
    }
}

// Characters that show as nothing, as a blank that is no plain space or as a line break make one
// name look like another ("Anna Berg" and "Anna", U+200B, " Berg") or break the message: each shows
// as its escape. Letters, punctuation and the plain space stay as they are.
TEST(MessageName, ShowsFormatSeparatorAndSpaceCharactersEscaped) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"zero-width space", "Anna\xE2\x80\x8B Berg", "Anna\\u200B Berg"},
        {"byte-order mark", "\xEF\xBB\xBF" "Eve", "\\uFEFFEve"},
        {"line separator", "Eve\xE2\x80\xA8" "Adam", "Eve\\u2028Adam"},
        {"paragraph separator", "Eve\xE2\x80\xA9" "Adam", "Eve\\u2029Adam"},
        {"no-break space", "Anna\xC2\xA0" "Berg", "Anna\\u00A0Berg"},
        {"soft hyphen", "An\xC2\xADna", "An\\u00ADna"},
        {"the spaces U+2000 and U+200A, narrow no-break", "a\xE2\x80\x80" "b\xE2\x80\x8A" "c\xE2\x80\xAF" "d",
         "a\\u2000b\\u200Ac\\u202Fd"},
        {"medium mathematical, ideographic and ogham spaces", "d\xE2\x81\x9F" "e\xE3\x80\x80" "f\xE1\x9A\x80" "g",
         "d\\u205Fe\\u3000f\\u1680g"},
        {"word joiner and Arabic number sign", "a\xE2\x81\xA0" "b\xD8\x80" "c", "a\\u2060b\\u0600c"},
        {"a format character above U+FFFF (language tag)", "a\xF3\xA0\x80\x81" "b", "a\\U000E0001b"},
        {"plain space, hyphen, per mille, object replacement and a variation selector stay",
         "A B\xE2\x80\x90" "C\xE2\x80\xB0" "D\xEF\xBF\xBC" "E\xF3\xA0\x84\x80",
         "A B\xE2\x80\x90" "C\xE2\x80\xB0" "D\xEF\xBF\xBC" "E\xF3\xA0\x84\x80"},
        {"an escape above U+FFFF counts as the ten characters it shows",
         std::string(30, 'a') + "\xF3\xA0\x80\x81" + "b",
         std::string(30, 'a') + "\\U000E0001..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
    }
}

// The categories as Unicode 14.0 assigns them (Python's unicodedata): each range's ends and the
// characters beside them.
TEST(UnseenCharacters, FollowTheUnicodeCategories) {
    const char32_t unseen[] = {0x00A0, 0x00AD, 0x0600, 0x0605, 0x061C, 0x06DD, 0x070F, 0x0890, 0x0891, 0x08E2,
                               0x1680, 0x180E, 0x2000, 0x200A, 0x200B, 0x200F, 0x2028, 0x2029, 0x202A, 0x202E,
                               0x202F, 0x205F, 0x2060, 0x2064, 0x2066, 0x206F, 0x3000, 0xFEFF, 0xFFF9, 0xFFFB,
                               0x110BD, 0x110CD, 0x13430, 0x13438, 0x1BCA0, 0x1BCA3, 0x1D173, 0x1D17A, 0xE0001,
                               0xE0020, 0xE007F};
    const char32_t seen[] = {0x0000, 0x001F, 0x0020, 0x0041, 0x007F, 0x009F, 0x00A1, 0x00AC, 0x00AE, 0x05FF,
                             0x0606, 0x061B, 0x0892, 0x1FFF, 0x2010, 0x2027, 0x2030, 0x205E, 0x2065, 0x2070,
                             0x3001, 0xFFF8, 0xFFFC, 0xFFFD, 0xE0000, 0xE0002, 0xE001F, 0xE0080, 0xE0100,
                             0x10FFFF};
    for (const char32_t code : unseen) EXPECT_TRUE(IsUnseenCharacter(code)) << std::hex << static_cast<unsigned>(code);
    for (const char32_t code : seen) EXPECT_FALSE(IsUnseenCharacter(code)) << std::hex << static_cast<unsigned>(code);
    int count = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) count += IsUnseenCharacter(code) ? 1 : 0;
    EXPECT_EQ(count, 181);  // Cf, Zl, Zp and Zs without U+0020 in Unicode 14.0
}

// The rows of one list: names alike up to the cut show the part that tells each apart from the name
// most like it, however many share the start; the same name twice shows the same; names alike whole
// show in the exact form.
TEST(MessageNameList, NamesAlikeUpToTheCutAreToldApart) {
    const std::string forty_five(45, 'A');
    const std::string head(30, 'A');
    const std::string around = head + "..." + std::string(10, 'A');
    const std::string zwsp = "\xE2\x80\x8B";
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"short names", {"Father", "Mother"}, {"Father", "Mother"}},
        {"three alike up to the cut, one different",
         {forty_five + "x", "Father", forty_five + "y", forty_five + "z"},
         {around + "x", "Father", around + "y", around + "z"}},
        {"the same name twice beside one alike", {forty_five + "x", forty_five + "y", forty_five + "x"},
         {around + "x", around + "y", around + "x"}},
        {"a name and the same name longer",
         {forty_five, forty_five + "1", forty_five + "12"},
         {around, head + "..." + std::string(9, 'A') + "1", head + "..." + std::string(9, 'A') + "12"}},
        {"nearest neighbours decide: two differ late, one early",
         {"B" + forty_five + "x", "B" + forty_five + "y", "C" + forty_five},
         {"B" + head.substr(1) + "..." + std::string(10, 'A') + "x", "B" + head.substr(1) + "..." + std::string(10, 'A') + "y",
          "C" + std::string(39, 'A') + "..."}},
        {"a zero-width space tells two names apart that show alike without it", {"Anna Berg", "Anna" + zwsp + " Berg"},
         {"Anna Berg", "Anna\\u200B Berg"}},
        {"alike whole: bytes that are not UTF-8", {"Father\xFF", "Father\xFE", "Father\xFD"},
         {"Father\\xFF", "Father\\xFE", "Father\\xFD"}},
        {"a told-apart text that meets another name shows whole", {"a\\x1B", "a\x1B", "a\\\\x1B"},
         {"a\\\\x1B", "a\\x1B", "a\\\\\\\\x1B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageNameList(c.names), c.shown);
        const ListedMessageNames listed(c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(listed.Shown(c.names[i]), c.shown[i]) << i;
    }
    EXPECT_EQ(ListedMessageNames({forty_five + "x", forty_five + "y"}).Shown(forty_five + "z"),
              std::string(40, 'A') + "...");
}
