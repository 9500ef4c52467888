#include "core/project/person_name.h"

#include <gtest/gtest.h>

#include <string>

// The key the imports look names up by meets exactly where the Persons window calls two names the
// same: blanks around a name and ASCII letter case aside, and nowhere else.
TEST(PersonName, TheLookUpKeyAgreesWithTheSameNameRule) {
    struct Pair {
        const char* a;
        const char* b;
        bool same;
    };
    const Pair pairs[] = {
        {"Mother", " mother ", true},
        {"Dora", "DORA", true},
        {"Alleged father", "\talleged FATHER\r\n", true},
        {"Anna", "Anne", false},
        {"Anna", "An na", false},          // a blank inside a name is part of it
        {"Anna Maria", "Anna  Maria", false},
        {"\xc3\x84nna", "\xc3\xa4nna", false},  // only ASCII letters fold: the two spellings of Ä stay apart
        {"", "   ", true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(SameName(p.a, p.b), p.same);
        EXPECT_EQ(PersonNameKey(p.a) == PersonNameKey(p.b), p.same);
    }
    EXPECT_EQ(PersonNameKey("  Alleged Father "), "alleged father");
    EXPECT_EQ(TrimmedName("  Alleged Father "), "Alleged Father");
}
