// The normal forms names are compared in: Unicode's forms C and D of each well-formed stretch, every
// byte that is not UTF-8 kept where it stands.

#include "core/project/canonical_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include <utf8proc.h>

TEST(CanonicalForm, ComposesAndDecomposesEachStretchOfUtf8) {
    struct Case {
        const char* what;
        std::string text;
        std::string composed;
        std::string decomposed;
    };
    const Case cases[] = {
        {"ASCII", "Anna", "Anna", "Anna"},
        {"é composed", "Ren\xC3\xA9" "e", "Ren\xC3\xA9" "e", "Rene\xCC\x81" "e"},
        {"é decomposed", "Rene\xCC\x81" "e", "Ren\xC3\xA9" "e", "Rene\xCC\x81" "e"},
        // Marks in canonical order: dot below (220) before acute (230), however written.
        {"two marks", "e\xCC\x81\xCC\xA3", "\xE1\xBA\xB9\xCC\x81", "e\xCC\xA3\xCC\x81"},
        {"the angstrom sign", "\xE2\x84\xAB", "\xC3\x85", "A\xCC\x8A"},
        {"Hangul jamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "\xED\x95\x9C", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"},
        {"a byte that is not UTF-8 between a letter and its accent", "e\xFF\xCC\x81", "e\xFF\xCC\x81",
         "e\xFF\xCC\x81"},
        {"bytes that are not UTF-8 around a stretch", "\xFE" "e\xCC\x81\xFF", "\xFE\xC3\xA9\xFF",
         "\xFE" "e\xCC\x81\xFF"},
        {"a NUL inside", std::string("a\0e\xCC\x81", 5), std::string("a\0\xC3\xA9", 4), std::string("a\0e\xCC\x81", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComposedForm(c.text), c.composed);
        EXPECT_EQ(DecomposedForm(c.text), c.decomposed);
    }
}

TEST(CanonicalForm, NamesTheCharactersFormCCanChange) {
    // Marks (U+0301, U+094D virama, U+FE0F), Hangul vowel and final jamo, and characters form C writes
    // otherwise (the angstrom and ohm signs, Devanagari qa).
    for (const char32_t code : {0x0301, 0x094D, 0xFE0F, 0x1161, 0x11AB, 0x212B, 0x2126, 0x0958})
        EXPECT_TRUE(ComposedFormMayChange(code)) << std::hex << static_cast<unsigned>(code);
    // Letters composed or not, an initial jamo, a syllable, emoji and a skin tone.
    for (const char32_t code : {0x0041, 0x00E9, 0x00C5, 0x1112, 0xD55C, 0x1F468, 0x1F3FD, 0x200D})
        EXPECT_FALSE(ComposedFormMayChange(code)) << std::hex << static_cast<unsigned>(code);
}

namespace {

// The text in a form, as the library's own normalisation of the whole text gives it.
std::string LibraryForm(const std::string& text, bool compose) {
    utf8proc_uint8_t* mapped = nullptr;
    const auto options =
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | (compose ? UTF8PROC_COMPOSE : UTF8PROC_DECOMPOSE));
    const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                                 static_cast<utf8proc_ssize_t>(text.size()), &mapped, options);
    std::string out = length < 0 ? std::string("(refused)")
                                 : std::string(reinterpret_cast<char*>(mapped), static_cast<std::size_t>(length));
    std::free(mapped);
    return out;
}

std::string Utf8(char32_t code) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

}  // namespace

// Both forms agree with the library's normalisation on short texts made of the characters where the
// forms do their work: marks of several classes in any order, letters with and without their marks,
// Hangul syllables and jamo, characters form C writes otherwise or never composes again, vowel signs
// that compose with a letter although they are no mark.
TEST(CanonicalForm, AgreesWithTheLibraryOnTextsOfEveryKindOfCharacter) {
    const char32_t pool[] = {'a', 'e', 'A', 'E', ' ', 0x00E9, 0x00C5, 0x1EB9, 0x0301, 0x0300, 0x0316, 0x0323, 0x031B,
                             0x0345, 0x030A, 0x0308, 0x0344, 0x0F71, 0x0F72, 0x0F73, 0x05B0, 0x05B4, 0x1100, 0x1161,
                             0x11A8, 0xAC00, 0xAC01, 0x212B, 0x2126, 0x0958, 0x0915, 0x093C, 0x0B47, 0x0B3E, 0x0B57,
                             0x03B1, 0x1F00, 0x1D15E, 0x1D165, 0x2ADC, 0x200D, 0x094D};
    std::mt19937 random(67);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    std::uniform_int_distribution<int> length(0, 10);
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        const int characters = length(random);
        for (int k = 0; k < characters; ++k) text += Utf8(pool[pick(random)]);
        SCOPED_TRACE(text);
        EXPECT_EQ(ComposedForm(text), LibraryForm(text, true));
        EXPECT_EQ(DecomposedForm(text), LibraryForm(text, false));
    }
}

// A run of marks whose classes alternate is put in canonical order whole (the benchmarks time it): a
// name of a letter and 100,000 such marks reads as the letter, every mark of the lower class, then
// every mark of the higher, and form C joins the letter with the first mark it composes with.
TEST(CanonicalForm, OrdersALongRunOfMarks) {
    constexpr int kPairs = 50000;
    std::string text = "e";
    for (int k = 0; k < kPairs; ++k) text += "\xCC\x81\xCC\x96";  // acute (230), grave below (220)
    std::string lower, higher;
    for (int k = 0; k < kPairs; ++k) {
        lower += "\xCC\x96";
        higher += "\xCC\x81";
    }
    EXPECT_EQ(DecomposedForm(text), "e" + lower + higher);
    EXPECT_EQ(ComposedForm(text), "\xC3\xA9" + lower + higher.substr(2));
}
