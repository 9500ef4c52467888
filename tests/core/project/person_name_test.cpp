#include "core/project/person_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamePair {
    const char* a;
    const char* b;
    bool same;
};

}  // namespace

// The key the imports look names up by meets exactly where the Persons window calls two names the
// same: blanks around a name, ASCII letter case and how Unicode writes a character aside, and nowhere
// else.
TEST(PersonName, TheLookUpKeyAgreesWithTheSameNameRule) {
    const NamePair pairs[] = {
        {"Mother", " mother ", true},
        {"Dora", "DORA", true},
        {"Alleged father", "\talleged FATHER\r\n", true},
        {"Anna", "Anne", false},
        {"Anna", "An na", false},          // a blank inside a name is part of it
        {"Anna Maria", "Anna  Maria", false},
        {"Ren\xC3\xA9" "e", "Rene\xCC\x81" "e", true},     // é as one character, and as e and U+0301
        {"\xE2\x84\xAB" "ke", "\xC3\x85" "ke", true},      // the angstrom sign is the letter Å
        {"\xED\x95\x9C", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", true},  // a Hangul syllable and its jamo
        // Both rules at once: É is E and an accent, so case folds through it, as for "E" and "e" with
        // the accent written apart (the change the canonical rule brings: these were two names).
        {"REN\xC3\x89" "E", " ren\xC3\xA9" "e", true},
        {"\xC3\x84nna", "\xC3\xA4nna", true},
        {"\xC3\x98le", "\xC3\xB8le", false},  // Ø has no base letter to fold: Ø and ø stay apart
        {"An\xE2\x80\x8Dna", "Anna", false},  // a joiner is part of the name
        {"Ren\xFF" "e\xCC\x81", "Ren\xFF\xC3\xA9", true},  // a byte that is not UTF-8 stays and parts nothing
        {"Anna\xFF", "Anna\xFE", false},
        {"e\xFF\xCC\x81", "\xC3\xA9\xFF", false},  // nor joins what stands on either side of it
        {"", "   ", true},
    };
    for (const NamePair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(SameName(p.a, p.b), p.same);
        EXPECT_EQ(PersonNameKey(p.a) == PersonNameKey(p.b), p.same);
    }
    EXPECT_EQ(PersonNameKey("  Alleged Father "), "alleged father");
    EXPECT_EQ(TrimmedName("  Alleged Father "), "Alleged Father");
}

// Lists that compare names as written keep letter case and blanks, but not how Unicode writes a
// character.
TEST(PersonName, WrittenNamesDifferOnlyInWhatTheySay) {
    const NamePair pairs[] = {
        {"Ren\xC3\xA9" "e", "Rene\xCC\x81" "e", true},
        {"\xE2\x84\xAB", "\xC3\x85", true},
        {"Anna", "anna", false},
        {"Anna", "Anna ", false},
        {"Anna\xFF", "Anna\xFE", false},
    };
    for (const NamePair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(SameWrittenName(p.a, p.b), p.same);
        EXPECT_EQ(WrittenNameKey(p.a) == WrittenNameKey(p.b), p.same);
    }
}
