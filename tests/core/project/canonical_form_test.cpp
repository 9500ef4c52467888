// The normal forms names are compared in: Unicode's forms C and D of each well-formed stretch, every
// byte that is not UTF-8 kept where it stands.

#include "core/project/canonical_form.h"

#include <gtest/gtest.h>

#include <string>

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
