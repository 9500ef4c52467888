// How names show on screen, by a table of names: every character that shows as nothing shows as its
// escape, and so does every letter of another script inside a word ("Оlga" with a Cyrillic О), while
// words of one script, and the writing systems that mix scripts by nature, show as written; joiners
// show as written where their script gives them work (Persian, Hindi, Bengali, Sinhala, Malayalam,
// emoji), escaped between Latin letters; the cut at 40 characters keeps every grapheme cluster whole;
// a right-to-left name stands between isolate marks; and names alike but for one joiner show that
// joiner's code, not every mark of both names.

#include "core/project/message_name.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "core/project/unseen_characters.h"

namespace {

// The UTF-8 of the code points given.
std::string U(std::initializer_list<char32_t> codes) {
    std::string text;
    for (const char32_t code : codes) {
        utf8proc_uint8_t bytes[4];
        const utf8proc_ssize_t length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes);
        text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }
    return text;
}

std::string Times(std::size_t n, const std::string& piece) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

const std::string kIsolateStart = U({0x200E, 0x2068});  // a left-to-right mark, the first strong isolate
const std::string kIsolateEnd = U({0x2069});
std::string Isolated(const std::string& text) { return kIsolateStart + text + kIsolateEnd; }

const std::string kZwnj = U({0x200C});
const std::string kZwj = U({0x200D});

struct Case {
    const char* what;
    std::string name;
    std::string shown;
};

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageName(c.name), c.shown);
    }
}

}  // namespace

// The characters the program's own table left out, and the other kinds Unicode's data names: each
// shows as its escape beside a name, so that "Anna" and "Anna" with it never show alike.
TEST(MessageNameRules, EveryCharacterThatShowsAsNothingIsEscaped) {
    const struct {
        char32_t code;
        const char* escape;
    } unseen[] = {
        {0x034F, "\\u034F"},  // combining grapheme joiner
        {0x115F, "\\u115F"},  // Hangul choseong filler
        {0x1160, "\\u1160"},  // Hangul jungseong filler
        {0x3164, "\\u3164"},  // Hangul filler
        {0xFFA0, "\\uFFA0"},  // halfwidth Hangul filler
        {0x2800, "\\u2800"},  // braille pattern blank
        {0x17B4, "\\u17B4"},  // Khmer inherent vowel
        {0x17B5, "\\u17B5"},
        {0x180B, "\\u180B"},  // Mongolian free variation selector after a Latin letter
        {0x180E, "\\u180E"},  // Mongolian vowel separator
        {0x2065, "\\u2065"},  // kept for invisible operators, unassigned
        {0xFE0F, "\\uFE0F"},  // emoji variation selector after a letter
        {0xFE00, "\\uFE00"},
        {0xE0100, "\\U000E0100"},  // ideographic variation selector after a letter
        {0xE0041, "\\U000E0041"},  // a tag after no flag
        {0xE0001, "\\U000E0001"},  // language tag
        {0x200B, "\\u200B"},       // zero-width space
        {0x2060, "\\u2060"},       // word joiner
        {0x00AD, "\\u00AD"},       // soft hyphen
        {0x00A0, "\\u00A0"},       // no-break space
        {0x3000, "\\u3000"},       // ideographic space
        {0xFEFF, "\\uFEFF"},       // byte-order mark
        {0x1D159, "\\U0001D159"},  // musical null notehead
        {0x1D173, "\\U0001D173"},  // musical begin beam
        {0xE000, "\\uE000"},       // private use
        {0x0378, "\\u0378"},       // unassigned
        {0xFFFF, "\\uFFFF"},       // noncharacter
        {0x200D, "\\u200D"},       // a joiner at the end
    };
    for (const auto& c : unseen) {
        SCOPED_TRACE(c.escape);
        EXPECT_TRUE(IsUnseenCharacter(c.code));
        EXPECT_EQ(MessageName("Anna" + U({c.code})), std::string("Anna") + c.escape);
        EXPECT_EQ(MessageName(U({c.code}) + "Anna"), c.escape + std::string("Anna"));
        EXPECT_NE(MessageName("Anna" + U({c.code})), MessageName("Anna"));
    }
    // A member named "Missing person" and a character that shows as nothing reads as that name.
    EXPECT_EQ(MessageName("Missing person" + U({0x034F})), "Missing person\\u034F");
    // What shows stays as written.
    for (const char32_t code : {char32_t{'A'}, char32_t{0x00E9}, char32_t{0x0416}, char32_t{0x05D0}, char32_t{0x0915},
                                char32_t{0x4E2D}, char32_t{0xFFFC}, char32_t{0xFFFD}, char32_t{0x1F600}, char32_t{0x0301}})
        EXPECT_FALSE(IsUnseenCharacter(code)) << std::hex << static_cast<unsigned>(code);
}

// Two libraries agree: every code point utf8proc calls ignorable, and every format, line, paragraph
// and space character but U+0020 in its data, is one the names show escaped.
TEST(MessageNameRules, UnseenCharactersAgreeWithTheOtherLibrarysData) {
    int unseen = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(code));
        const bool data_says = p->ignorable || p->category == UTF8PROC_CATEGORY_CF ||
                               p->category == UTF8PROC_CATEGORY_ZL || p->category == UTF8PROC_CATEGORY_ZP ||
                               (p->category == UTF8PROC_CATEGORY_ZS && code != U' ');
        if (data_says) {
            EXPECT_TRUE(IsUnseenCharacter(code)) << std::hex << static_cast<unsigned>(code);
        }
        unseen += IsUnseenCharacter(code) ? 1 : 0;
    }
    // Assigned characters that show are the great majority; the unassigned and private-use code
    // points are about 900,000.
    EXPECT_GT(unseen, 800000);
    EXPECT_LT(unseen, 1000000);
}

// A letter of another script inside a word shows escaped; a word of one script shows as written, and
// so do the writing systems that mix scripts by nature.
TEST(MessageNameRules, LettersOfAnotherScriptInAWordAreEscaped) {
    Check({
        {"Cyrillic O in Olga", U({0x041E}) + "lga", "\\u041Elga"},
        {"Cyrillic a at the end", "Olg" + U({0x0430}), "Olg\\u0430"},
        {"Cyrillic M in Missing person", U({0x041C}) + "issing person", "\\u041Cissing person"},
        {"Greek Alpha in Anna", U({0x0391}) + "nna", "\\u0391nna"},
        {"Cyrillic e and o in one word", "J" + U({0x043E}) + "hn P" + U({0x0435}) + "ters",
         "J\\u043Ehn P\\u0435ters"},
        {"an Arabic-Indic digit in a Latin word", "Anna" + U({0x0663}), "Anna\\u0663"},
        {"Latin and Han in one word", "Tokyo" + U({0x6771, 0x4EAC}), "Tokyo\\u6771\\u4EAC"},
        {"a Cyrillic word beside a Latin one", U({0x041E, 0x043B, 0x044C, 0x0433, 0x0430}) + " Berg",
         U({0x041E, 0x043B, 0x044C, 0x0433, 0x0430}) + " Berg"},
        {"a Greek word", U({0x0391, 0x03BD, 0x03BD, 0x03B1}), U({0x0391, 0x03BD, 0x03BD, 0x03B1})},
        {"Japanese: Han and Hiragana", U({0x7530, 0x4E2D, 0x3055, 0x304F, 0x3089}),
         U({0x7530, 0x4E2D, 0x3055, 0x304F, 0x3089})},
        {"Japanese: Han, Katakana and Hiragana", U({0x5C71, 0x7530, 0x30BF, 0x30ED, 0x30A6, 0x304F, 0x3093}),
         U({0x5C71, 0x7530, 0x30BF, 0x30ED, 0x30A6, 0x304F, 0x3093})},
        {"Korean: Hangul with Han", U({0xAE40, 0xBBFC, 0xC218, 0x91D1}), U({0xAE40, 0xBBFC, 0xC218, 0x91D1})},
        {"Chinese with Bopomofo", U({0x4E2D, 0x3105}), U({0x4E2D, 0x3105})},
        {"digits and a hyphen between words of two scripts", "Anna-" + U({0x0410, 0x043D, 0x043D, 0x0430}) + " 2",
         "Anna-" + U({0x0410, 0x043D, 0x043D, 0x0430}) + " 2"},
        {"an accent on a Cyrillic letter among Latin ones: the letter and its accent",
         "Ol" + U({0x0435, 0x0301}) + "na", "Ol\\u0435\\u0301na"},
    });
}

// A joiner shows as written where its script gives it work, and as its escape elsewhere.
TEST(MessageNameRules, JoinersShowAsWrittenWhereTheirScriptJoins) {
    const std::string virama = U({0x094D});
    const std::string woman = U({0x1F469}), man = U({0x1F468}), girl = U({0x1F467}), boy = U({0x1F466});
    const std::string scotland = U({0x1F3F4, 0xE0067, 0xE0062, 0xE0073, 0xE0063, 0xE0074, 0xE007F});
    const std::vector<Case> written = {
        // "Alireza" as Persian writes it, a non-joiner after the yeh.
        {"Persian: Alireza", U({0x0639, 0x0644, 0x06CC}) + kZwnj + U({0x0631, 0x0636, 0x0627}), ""},
        {"Persian: mikhaham", U({0x0645, 0x06CC}) + kZwnj + U({0x062E, 0x0648, 0x0627, 0x0647, 0x0645}), ""},
        {"Persian: a non-joiner after a vowel mark", U({0x0645, 0x0650}) + kZwnj + U({0x0631}), ""},
        {"Hindi: a half form", U({0x0915}) + virama + kZwj + U({0x0937}), ""},
        {"Hindi: the explicit virama", U({0x0915}) + virama + kZwnj + U({0x0937}), ""},
        {"Bengali: ra-phala (RAB)", U({0x09B0}) + kZwj + U({0x09CD, 0x09AF, 0x09BE, 0x09AC}), ""},
        {"Bengali: the explicit hasant", U({0x0995, 0x09CD}) + kZwnj + U({0x09B7}), ""},
        {"Sinhala: Sri", U({0x0DC1, 0x0DCA}) + kZwj + U({0x0DBB, 0x0DD3}), ""},
        {"Sinhala: yansaya", U({0x0D9A, 0x0DCA}) + kZwj + U({0x0DBA}), ""},
        {"Malayalam: a chillu written with a joiner, at the end", U({0x0D05, 0x0D35, 0x0D28, 0x0D4D}) + kZwj, ""},
        {"Malayalam: a chillu before a space",
         U({0x0D05, 0x0D35, 0x0D28, 0x0D4D}) + kZwj + " " + U({0x0D35, 0x0D28, 0x0D4D, 0x0D28, 0x0D41}), ""},
        {"Malayalam: a joiner inside a word", U({0x0D15, 0x0D4D}) + kZwj + U({0x0D15}), ""},
        {"emoji: a family", man + kZwj + woman + kZwj + girl + kZwj + boy, ""},
        {"emoji: skin tones", woman + U({0x1F3FD}) + kZwj + U({0x1F91D}) + kZwj + man + U({0x1F3FF}), ""},
        {"emoji: the rainbow flag", U({0x1F3F3, 0xFE0F}) + kZwj + U({0x1F308}), ""},
        {"emoji: a heart with its selector", "Ann " + U({0x2764, 0xFE0F}), ""},
        {"emoji: a keycap", "Ann " + U({'1', 0xFE0F, 0x20E3}), ""},
        {"a flag with the tags of its region", "Ann " + scotland, ""},
        {"a joiner after a flag's tags", scotland + kZwj + U({0x1F308}), ""},
        {"a Han ideograph with its variation selector", U({0x845B, 0xE0100}), ""},
    };
    for (const Case& c : written) {
        SCOPED_TRACE(c.what);
        const std::string shown = MessageName(c.name);
        EXPECT_TRUE(shown == c.name || shown == Isolated(c.name)) << shown;
    }
    Check({
        {"between Latin letters", "Miss" + kZwj + "ing person", "Miss\\u200Ding person"},
        {"a non-joiner between Latin letters", "An" + kZwnj + "na", "An\\u200Cna"},
        {"between Cyrillic letters", U({0x0410, 0x043D}) + kZwj + U({0x043D, 0x0430}),
         U({0x0410, 0x043D}) + "\\u200D" + U({0x043D, 0x0430})},
        // One word of two scripts: the letter of the script met first holds, the other is escaped.
        {"between a Latin letter and a Devanagari one", "a" + kZwj + U({0x0915}), "a\\u200D\\u0915"},
        {"between a Latin word and a Devanagari one", "Ann " + U({0x0915}) + kZwj + " " + U({0x0915}),
         "Ann " + U({0x0915}) + "\\u200D " + U({0x0915})},
        {"between Devanagari and Bengali", U({0x0915}) + virama + kZwj + U({0x09B7}),
         U({0x0915}) + virama + "\\u200D\\u09B7"},
        {"at the start", kZwj + "Anna", "\\u200DAnna"},
        {"beside a space", "Anna" + kZwj + " Berg", "Anna\\u200D Berg"},
        {"two joiners", U({0x0915}) + virama + kZwj + kZwj + U({0x0937}),
         U({0x0915}) + virama + "\\u200D\\u200D" + U({0x0937})},
        {"beside a Hangul filler", "a" + kZwj + U({0x3164}), "a\\u200D\\u3164"},
        {"a non-joiner between emoji", man + kZwnj + woman, man + "\\u200C" + woman},
        {"a joiner between an emoji and a letter", man + kZwj + "a", man + "\\u200Da"},
        {"tags after another emoji", man + U({0xE0067, 0xE0062, 0xE007F}), man + "\\U000E0067\\U000E0062\\U000E007F"},
        {"tags after a letter", "A" + U({0xE0067, 0xE0062, 0xE007F}), "A\\U000E0067\\U000E0062\\U000E007F"},
        {"a flag's tags never closed", U({0x1F3F4, 0xE0067, 0xE0062}), U({0x1F3F4}) + "\\U000E0067\\U000E0062"},
        {"a selector after a digit without its keycap", "Ann 1" + U({0xFE0F}), "Ann 1\\uFE0F"},
    });
}

// The cut after 40 characters falls between grapheme clusters: a letter keeps its marks, an emoji
// sequence and a flag their parts, a conjunct joined by a joiner its letters; a name never shows a
// mark with nothing to sit on.
TEST(MessageNameRules, TheCutKeepsEveryGraphemeWhole) {
    // n characters before the word tried, a blank last: that word is a word of its own script.
    const auto filler = [](std::size_t n) { return std::string(n - 1, 'a') + " "; };
    const std::string e_acute = "e" + U({0x0301});
    const std::string family = U({0x1F468}) + kZwj + U({0x1F469}) + kZwj + U({0x1F467});  // 5 characters
    const std::string scotland = U({0x1F3F4, 0xE0067, 0xE0062, 0xE0073, 0xE0063, 0xE0074, 0xE007F});
    const std::string han = U({0x1112, 0x1161, 0x11AB});  // a Hangul syllable written as its three jamo
    const std::string conjunct = U({0x0915, 0x094D}) + kZwj + U({0x0937});
    Check({
        {"an accent past the cut goes with its letter", std::string(38, 'a') + "A" + e_acute,
         std::string(38, 'a') + "A..."},
        {"an accent within the cut stays", std::string(37, 'a') + "A" + e_acute + "x",
         std::string(37, 'a') + "A" + e_acute + "..."},
        {"an emoji family at the cut", std::string(36, 'a') + family, std::string(36, 'a') + "..."},
        {"an emoji family within the cut", std::string(35, 'a') + family, std::string(35, 'a') + family},
        {"a flag and its tags at the cut", std::string(34, 'a') + scotland, std::string(34, 'a') + "..."},
        {"a flag and its tags within the cut", std::string(33, 'a') + scotland, std::string(33, 'a') + scotland},
        {"a Hangul syllable in jamo at the cut", filler(38) + han, filler(38) + "..."},
        {"a Hangul syllable in jamo within the cut", filler(37) + han, filler(37) + han},
        {"a conjunct joined by a joiner at the cut", filler(37) + conjunct + "x", filler(37) + "..."},
        {"a conjunct joined by a joiner within the cut", filler(36) + conjunct + "x", filler(36) + conjunct + "..."},
        {"marks at the start of a name", U({0x0301, 0x0301}) + "Anna", "\\u0301\\u0301Anna"},
        {"a mark after an escape", "Anna" + U({0x200B, 0x0301}), "Anna\\u200B\\u0301"},
        {"a name only of marks", Times(100, U({0x0301})), Times(6, "\\u0301") + "..."},
        {"a letter under more than 30 marks: the 31st on escaped", "a" + Times(31, U({0x0301})) + "b",
         "a" + Times(30, U({0x0301})) + "\\u0301b"},
        {"a letter under 30 marks", "a" + Times(30, U({0x0301})), "a" + Times(30, U({0x0301}))},
        {"a name only of characters that show as nothing", Times(50, U({0x200B})), Times(6, "\\u200B") + "..."},
    });
}

// A name that holds a character written from right to left stands between the isolate marks, so
// that the message around it keeps its order; other names show without them.
TEST(MessageNameRules, RightToLeftNamesAreIsolated) {
    const std::string arabic = U({0x0639, 0x0644, 0x064A});
    const std::string hebrew = U({0x05D3, 0x05D5, 0x05D3});
    Check({
        {"Arabic", arabic, Isolated(arabic)},
        {"Hebrew", hebrew, Isolated(hebrew)},
        {"Hebrew and a number", hebrew + " 2", Isolated(hebrew + " 2")},
        {"Latin", "Anna", "Anna"},
        {"an Arabic letter escaped in a Latin word", "Ann" + U({0x0627}), "Ann\\u0627"},
        {"cut inside the marks", std::string(45, 'a') + hebrew, std::string(40, 'a') + "..."},
    });
    EXPECT_EQ(QuotedMessageName(arabic), "\"" + Isolated(arabic) + "\"");
    EXPECT_EQ(MessageNameList({arabic, "Anna"}), (std::vector<std::string>{Isolated(arabic), "Anna"}));
}

// Names alike but for one joiner show that joiner's code and keep every vowel sign and virama of both
// as written; names alike across scripts show the look-alike letters' codes.
TEST(MessageNameRules, NamesAlikeShowOnlyWhatDiffers) {
    const std::string ksha = U({0x0915, 0x094D}) + kZwj + U({0x0937, 0x092E, 0x093E});  // with a half form
    const std::string ksha_plain = U({0x0915, 0x094D, 0x0937, 0x092E, 0x093E});
    const std::string alireza = U({0x0639, 0x0644, 0x06CC}) + kZwnj + U({0x0631, 0x0636, 0x0627});
    const std::string alireza_plain = U({0x0639, 0x0644, 0x06CC, 0x0631, 0x0636, 0x0627});
    const std::string sri = U({0x0DC1, 0x0DCA}) + kZwj + U({0x0DBB, 0x0DD3});
    const std::string sri_plain = U({0x0DC1, 0x0DCA, 0x0DBB, 0x0DD3});
    const std::string papa_cyrillic = U({0x0420, 0x0430, 0x0440, 0x0430});
    const std::string heart = U({0x2764});
    struct ListCase {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> shown;
    };
    const ListCase cases[] = {
        {"Hindi with and without a joiner", {ksha, ksha_plain},
         {U({0x0915, 0x094D}) + "\\u200D" + U({0x0937, 0x092E, 0x093E}), ksha_plain}},
        {"Persian with and without a non-joiner", {alireza, alireza_plain},
         {Isolated(U({0x0639, 0x0644, 0x06CC}) + "\\u200C" + U({0x0631, 0x0636, 0x0627})), Isolated(alireza_plain)}},
        {"Sinhala with and without a joiner", {sri_plain, sri},
         {sri_plain, U({0x0DC1, 0x0DCA}) + "\\u200D" + U({0x0DBB, 0x0DD3})}},
        {"a heart with and without its emoji selector", {heart + U({0xFE0F}), heart}, {heart + "\\uFE0F", heart}},
        {"a Cyrillic word that looks Latin", {"Papa", papa_cyrillic}, {"Papa", "\\u0420\\u0430\\u0440\\u0430"}},
        {"a fullwidth letter", {"Anna", U({0xFF21}) + "nna"}, {"Anna", "\\uFF21nna"}},
        // The escape counts as the six characters it shows: the stretch after it ends sooner.
        {"names alike up to the cut, the joiner past it",
         {std::string(40, 'a') + " " + ksha, std::string(40, 'a') + " " + ksha_plain},
         {std::string(30, 'a') + "..." + std::string(9, 'a') + " " + U({0x0915, 0x094D}) + "\\u200D" + U({0x0937}) +
              "...",
          std::string(30, 'a') + "..." + std::string(9, 'a') + " " + ksha_plain}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageNameList(c.names), c.shown);
        const ListedMessageNames listed(c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(listed.Shown(c.names[i]), c.shown[i]) << i;
    }
}

// Around the place where two long names differ, the stretch shown opens with a whole cluster, never
// with a mark parted from its letter.
TEST(MessageNameRules, TheStretchAroundADifferenceOpensWithAWholeCluster) {
    const std::string e_acute = "e" + U({0x0301});
    const std::string a = std::string(30, 'A') + Times(8, e_acute) + "x" + std::string(10, 'B');
    const std::string b = std::string(30, 'A') + Times(8, e_acute) + "y" + std::string(10, 'B');
    const std::vector<std::string> shown = MessageNameList({a, b});
    // Ten characters before the difference: five accented letters of two characters each.
    EXPECT_EQ(shown[0], std::string(30, 'A') + "..." + Times(5, e_acute) + "x" + std::string(9, 'B') + "...");
    EXPECT_EQ(shown[1], std::string(30, 'A') + "..." + Times(5, e_acute) + "y" + std::string(9, 'B') + "...");
}

// Bad input shows escaped, and quickly: a 200 KB name, a name of 100,000 marks, bytes that are not
// UTF-8; two such names in one list are told apart without showing them whole.
TEST(MessageNameRules, LongAndBrokenNamesShowEscapedAndCut) {
    const std::string replacement = U({0xFFFD});
    std::string long_name(200 * 1024, 'a');
    long_name[3] = '\xFF';
    EXPECT_EQ(MessageName(long_name), "aaa" + replacement + std::string(36, 'a') + "...");
    const std::string marks = Times(100000, U({0x0301}));
    EXPECT_EQ(MessageName(marks), Times(6, "\\u0301") + "...");
    std::string alternating = "e";
    for (int i = 0; i < 50000; ++i) alternating += U({0x0301, 0x0316});
    EXPECT_EQ(MessageName(alternating), "e" + Times(15, U({0x0301, 0x0316})) + "\\u0301...");
    EXPECT_EQ(MessageName("Fa\xC3\x28ther"), "Fa" + replacement + "(ther");
    const std::vector<std::string> shown = MessageNameList({long_name + "x", long_name + "y"});
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_LT(shown[0].size(), 100u);
    EXPECT_EQ(shown[1], "aaa" + replacement + std::string(26, 'a') + "..." + std::string(10, 'a') + "y");
}
