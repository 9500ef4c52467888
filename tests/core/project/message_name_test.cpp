// Names in messages are cut after 40 characters, never inside a character: a name of "x" and thirty
// "Å" (61 bytes) is shown whole, and a longer one ends at a character boundary before "...". Bytes
// that are not UTF-8 show as U+FFFD, characters that would act on the message rather than show in it
// (control characters, direction overrides) as escapes, and two names one message names together
// never look alike unless they are.

#include "core/project/message_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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
