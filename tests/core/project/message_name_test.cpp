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
        {"plain space, hyphen, per mille and object replacement stay; a variation selector after a letter not",
         "A B\xE2\x80\x90" "C\xE2\x80\xB0" "D\xEF\xBF\xBC" "E\xF3\xA0\x84\x80",
         "A B\xE2\x80\x90" "C\xE2\x80\xB0" "D\xEF\xBF\xBC" "E\\U000E0100"},
        {"an escape above U+FFFF counts as the ten characters it shows",
         std::string(30, 'a') + "\xF3\xA0\x80\x81" + "b",
         std::string(30, 'a') + "\\U000E0001..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
    }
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

// A zero-width non-joiner or joiner is part of how many names are spelled (Persian and Hindi words,
// emoji sequences), as are the region tags of a flag: between characters that show, they show as
// written. Where a joiner joins nothing that shows (at either end of the name, beside a space, an
// invisible character or another joiner) it hides something, and shows escaped, as do tags that spell
// no region after an emoji.
TEST(MessageName, JoinersBetweenCharactersThatShowShowAsWritten) {
    const std::string zwnj = "\xE2\x80\x8C";
    const std::string zwj = "\xE2\x80\x8D";
    const std::string vs16 = "\xEF\xB8\x8F";
    const std::string black_flag = "\xF0\x9F\x8F\xB4";
    const std::string cancel_tag = "\xF3\xA0\x81\xBF";
    // Tag letters a..z are U+E0061..U+E007A: F3 A0 81 A1..BA.
    const auto tags = [](const std::string& letters) {
        std::string text;
        for (const char c : letters) text += std::string("\xF3\xA0\x81") + static_cast<char>(0xA1 + (c - 'a'));
        return text;
    };
    const std::string scotland = black_flag + tags("gbsct") + cancel_tag;
    const std::string man = "\xF0\x9F\x91\xA8", woman = "\xF0\x9F\x91\xA9", girl = "\xF0\x9F\x91\xA7",
                      boy = "\xF0\x9F\x91\xA6";
    const std::string medium_skin = "\xF0\x9F\x8F\xBD", dark_skin = "\xF0\x9F\x8F\xBF";
    const std::string handshake = "\xF0\x9F\xA4\x9D";
    const std::string white_flag = "\xF0\x9F\x8F\xB3", rainbow = "\xF0\x9F\x8C\x88";
    const std::string ka = "\xE0\xA4\x95", virama = "\xE0\xA5\x8D", ssa = "\xE0\xA4\xB7";  // Devanagari
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        // "Alireza" and "mikhaham" as Persian writes them, a non-joiner after the final yeh.
        // Right to left: between the isolate marks U+2068 and U+2069, after a left-to-right mark.
        {"Persian name with a non-joiner", "\xD8\xB9\xD9\x84\xDB\x8C" + zwnj + "\xD8\xB1\xD8\xB6\xD8\xA7",
         "\xE2\x80\x8E\xE2\x81\xA8\xD8\xB9\xD9\x84\xDB\x8C" + zwnj + "\xD8\xB1\xD8\xB6\xD8\xA7\xE2\x81\xA9"},
        {"Persian word with a non-joiner", "\xD9\x85\xDB\x8C" + zwnj + "\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85",
         "\xE2\x80\x8E\xE2\x81\xA8\xD9\x85\xDB\x8C" + zwnj + "\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85\xE2\x81\xA9"},
        {"Hindi: a joiner after a virama", ka + virama + zwj + ssa, ka + virama + zwj + ssa},
        {"Hindi: a non-joiner after a virama", ka + virama + zwnj + ssa, ka + virama + zwnj + ssa},
        {"emoji family", man + zwj + woman + zwj + girl + zwj + boy, man + zwj + woman + zwj + girl + zwj + boy},
        {"emoji with skin tones", woman + medium_skin + zwj + handshake + zwj + man + dark_skin,
         woman + medium_skin + zwj + handshake + zwj + man + dark_skin},
        {"emoji with a variation selector", white_flag + vs16 + zwj + rainbow, white_flag + vs16 + zwj + rainbow},
        {"a flag with region tags, in a name", "Ann " + scotland, "Ann " + scotland},
        {"a joiner after a flag's tags", scotland + zwj + rainbow, scotland + zwj + rainbow},
        {"a joiner at the start", zwj + "Anna", "\\u200DAnna"},
        {"a non-joiner at the end", "Anna" + zwnj, "Anna\\u200C"},
        {"a joiner before a space", "Anna" + zwj + " Berg", "Anna\\u200D Berg"},
        {"a joiner after a space", "Anna " + zwnj + "Berg", "Anna \\u200CBerg"},
        {"two joiners", "An" + zwj + zwj + "na", "An\\u200D\\u200Dna"},
        {"a joiner and a non-joiner", "An" + zwj + zwnj + "na", "An\\u200D\\u200Cna"},
        {"a joiner beside a zero-width space", "An" + zwj + "\xE2\x80\x8B" "na", "An\\u200D\\u200Bna"},
        {"a joiner beside a Hangul filler, which shows as nothing", "a" + zwj + "\xE3\x85\xA4",
         "a\\u200D\\u3164"},
        {"a joiner beside a byte that is not UTF-8", "a" + zwj + "\xFF", "a\\u200D\xEF\xBF\xBD"},
        {"a joiner beside punctuation", "Anna-" + zwj + "Berg", "Anna-\\u200DBerg"},
        {"tags after a letter", "A" + tags("gb") + cancel_tag, "A\\U000E0067\\U000E0062\\U000E007F"},
        {"tags never closed", black_flag + tags("gb"), black_flag + "\\U000E0067\\U000E0062"},
        // Eight tags: escaped, the cut after the third escape.
        {"tags spelling more than a region", black_flag + tags("gbsctlaa") + cancel_tag,
         black_flag + "\\U000E0067\\U000E0062\\U000E0073..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
    }
}

// A joiner shown as written counts as a character shown; the cut falls between grapheme clusters,
// never right after a joiner shown as written (it would join the "..."), nor inside an emoji
// sequence or between a flag and the tags that close it.
TEST(MessageName, TheCutKeepsJoinersAndFlagTagsWhole) {
    const std::string zwj = "\xE2\x80\x8D";
    const std::string ka = "\xE0\xA4\x95", virama = "\xE0\xA5\x8D", ssa = "\xE0\xA4\xB7";
    const std::string family = "\xF0\x9F\x91\xA8" + zwj + "\xF0\x9F\x91\xA9" + zwj + "\xF0\x9F\x91\xA7";  // 5
    const std::string scotland = "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3"
                                 "\xF3\xA0\x81\xA3\xF3\xA0\x81\xB4\xF3\xA0\x81\xBF";  // the flag and six tags
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"thirty-five letters and a family of five characters", std::string(35, 'a') + family,
         std::string(35, 'a') + family},
        {"one more letter: the family is one grapheme cluster", std::string(36, 'a') + family,
         std::string(36, 'a') + "..."},
        {"the fortieth character a joiner: the conjunct stays whole",
         std::string(36, 'a') + " " + ka + virama + zwj + ssa, std::string(36, 'a') + " ..."},
        {"a flag and its tags within the cut", std::string(33, 'a') + scotland, std::string(33, 'a') + scotland},
        {"the tags past the cut: the flag goes with them", std::string(34, 'a') + scotland,
         std::string(34, 'a') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
    }
}

// Names that are one name to every comparison (Renée with é as one character or as e and an accent),
// and names alike but for a joiner shown as written, look alike on screen: a list holding both shows
// them apart, the exact form showing the joiner, the accent written apart or the character written
// otherwise as its escape.
TEST(MessageNameList, CanonicallyEquivalentNamesAndJoinedNamesAreToldApart) {
    const std::string composed = "Ren\xC3\xA9" "e";    // U+00E9
    const std::string decomposed = "Rene\xCC\x81" "e";  // e, U+0301
    const std::string forty_five(45, 'A');
    const std::string around = std::string(30, 'A') + "..." + std::string(10, 'A');
    const std::string zwj = "\xE2\x80\x8D";
    const std::string man = "\xF0\x9F\x91\xA8", woman = "\xF0\x9F\x91\xA9";
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"an accent composed and apart", {composed, decomposed, "Anna"}, {composed, "Rene\\u0301e", "Anna"}},
        {"the same composed name twice", {composed, composed}, {composed, composed}},
        {"a joiner between letters", {"An" + zwj + "na", "Anna"}, {"An\\u200Dna", "Anna"}},
        {"a joiner in an emoji sequence", {man + zwj + woman, man + woman}, {man + "\\u200D" + woman, man + woman}},
        {"the angstrom sign and the letter", {"\xE2\x84\xAB", "\xC3\x85"}, {"\\u212B", "\xC3\x85"}},
        {"a Hangul syllable and its jamo", {"\xED\x95\x9C", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"},
         {"\xED\x95\x9C", "\xE1\x84\x92\\u1161\\u11AB"}},
        {"alike up to the cut, an accent past it", {forty_five + "\xC3\xA9", forty_five + "e\xCC\x81"},
         {around + "\xC3\xA9", around + "e\\u0301"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageNameList(c.names), c.shown);
        const ListedMessageNames listed(c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(listed.Shown(c.names[i]), c.shown[i]) << i;
    }
    EXPECT_EQ(MessageNames(composed, decomposed), std::make_pair(composed, std::string("Rene\\u0301e")));
    EXPECT_EQ(MessageNameLook(decomposed), MessageNameLook(composed));
    // A joiner shown as written shows as nothing; between Latin letters it is escaped.
    const std::string ka = "\xE0\xA4\x95", virama = "\xE0\xA5\x8D", ssa = "\xE0\xA4\xB7";
    EXPECT_EQ(MessageNameLook(ka + virama + zwj + ssa), MessageNameLook(ka + virama + ssa));
    EXPECT_NE(MessageNameLook("An" + zwj + "na"), MessageNameLook("Anna"));
}
