#include "core/project/person_name.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/project/item_list.h"
#include "core/project/person_record.h"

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

namespace {

constexpr char kComposed[] = "Ren\xC3\xA9" "e";    // é as one character
constexpr char kDecomposed[] = "Rene\xCC\x81" "e";  // e and U+0301
constexpr char kExists[] = "Name already exists, please choose another one";

ItemList<PersonRecord> ListOf(std::initializer_list<const char*> names) {
    ItemList<PersonRecord> list;
    for (const char* name : names) list.Append(std::make_unique<PersonRecord>(name));
    return list;
}

}  // namespace

// A held name's keys are kept with the person and follow every change of the name, however it is
// made: a look-up never finds a person by a name it no longer bears.
TEST(PersonName, HeldNamesAreFoundByTheirKeysAsTheyStandNow) {
    ItemList<PersonRecord> list = ListOf({"Anna", kComposed, "\xC3\x98le"});
    EXPECT_EQ(FindSameName(list, kDecomposed), 2);
    EXPECT_EQ(FindSameName(list, "REN\xC3\x89" "E"), 2);
    EXPECT_EQ(FindSameName(list, "REN\xC3\x89" "E", NameRule::kWritten), 0);  // letter case counts there
    EXPECT_EQ(FindSameName(list, kDecomposed, NameRule::kWritten), 2);
    EXPECT_EQ(FindSameName(list, " ren\xC3\xA9" "e"), 2);  // both keys kept, each by its rule
    EXPECT_EQ(FindSameName(list, "ren\xC3\xA9" "e", NameRule::kWritten), 0);
    EXPECT_EQ(FindSameName(list, kDecomposed, NameRule::kSame, 2), 0);
    list.GetAt(2)->name = "Dora";
    EXPECT_EQ(FindSameName(list, kDecomposed), 0);
    EXPECT_EQ(FindSameName(list, " dora "), 2);
    list.GetAt(1)->name = "\xC3\x84nna";
    EXPECT_EQ(FindSameName(list, "A\xCC\x88NNA"), 1);
    EXPECT_EQ(FindSameName(list, "\xC3\xB8le"), 0);
    EXPECT_EQ(PersonNameKey(*list.GetAt(3)), PersonNameKey(list.GetAt(3)->name));
    EXPECT_EQ(WrittenNameKey(*list.GetAt(1)), WrittenNameKey(list.GetAt(1)->name));
}

// Of two spellings of one name a list holds (older versions allowed both), a look-up finds the one
// written as the name, by either rule and wherever it stands; a name written as neither finds the
// first. Every door that finds a person by name (a family import's member, a typed name) does so.
TEST(PersonName, ALookUpFindsTheSpellingWrittenAsTheName) {
    const ItemList<PersonRecord> list = ListOf({"Anna", kComposed, " Dora", "REN\xC3\x89" "E", kDecomposed});
    struct Case {
        const char* what;
        const char* name;
        NameRule rule;
        int skip;
        int found;
    };
    const Case cases[] = {
        {"the composed spelling", kComposed, NameRule::kSame, 0, 2},
        {"the decomposed spelling, held after it", kDecomposed, NameRule::kSame, 0, 5},
        {"the decomposed spelling, compared as written", kDecomposed, NameRule::kWritten, 0, 5},
        {"the capitals, held between them", "REN\xC3\x89" "E", NameRule::kSame, 0, 4},
        {"the exact spelling with blanks around", " Rene\xCC\x81" "e ", NameRule::kSame, 0, 5},
        {"a spelling held by none: the first", "rene\xCC\x81" "e", NameRule::kSame, 0, 2},
        {"the exact spelling passed over: the first other", kDecomposed, NameRule::kSame, 5, 2},
        {"a name with blanks held without them", "Dora", NameRule::kSame, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindSameName(list, c.name, c.rule, c.skip), c.found);
    }
}

// A name typed into a window is checked only when the user changes it: in a list holding both
// spellings of one name (older versions allowed it) either person can be edited with its name left
// as it is, which keeps the held bytes; a name changed into another spelling of a held one is refused,
// naming the person written as typed where the list holds one.
TEST(PersonName, ATypedNameIsRefusedOnlyWhenTheUserChangesIt) {
    const ItemList<PersonRecord> list = ListOf({kComposed, kDecomposed, "Mother", " Dora "});
    struct Case {
        const char* what;
        const char* typed;
        int edited;
        NameRule rule;
        const char* stored;  // the name given, when not refused
        int held;            // the person the refusal names (0: refused as no name; -1: not refused)
    };
    const Case cases[] = {
        {"an edit of the composed spelling keeping it", kComposed, 1, NameRule::kSame, kComposed, -1},
        {"an edit of the decomposed spelling keeping it", kDecomposed, 2, NameRule::kWritten, kDecomposed, -1},
        {"an edit keeping a name written with blanks around", "Dora", 4, NameRule::kSame, " Dora ", -1},
        {"an edit changing one spelling into the other", kDecomposed, 1, NameRule::kSame, nullptr, 2},
        {"an edit changing the letter case", "REN\xC3\x89" "E", 1, NameRule::kSame, nullptr, 2},
        {"an edit changing the letter case, compared as written", "REN\xC3\x89" "E", 1, NameRule::kWritten,
         "REN\xC3\x89" "E", -1},
        {"a new person written as the second spelling", kDecomposed, 0, NameRule::kSame, nullptr, 2},
        {"a new person in another letter case", " mother ", 0, NameRule::kSame, nullptr, 3},
        {"a new person with a new name", " Anna ", 0, NameRule::kSame, "Anna", -1},
        {"an edit into no name", "Enter name...", 3, NameRule::kSame, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string typed = c.typed;
        const std::string refusal = TypedNameRefusal(list, typed, c.rule, c.edited);
        if (c.held < 0) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(typed, c.stored);
        } else if (c.held == 0) {
            EXPECT_EQ(refusal, kPersonNameMissing);
        } else {
            EXPECT_EQ(refusal, NameExistsMessage(list, c.held, TrimmedName(c.typed)));
        }
    }
}

// The refusal names the held person, and says when the typed name is another spelling of it.
TEST(PersonName, TheRefusalNamesTheHeldPerson) {
    const ItemList<PersonRecord> list = ListOf({"Mother", kComposed});
    EXPECT_EQ(NameExistsMessage(list, 1, "Mother"), std::string(kExists) + "\nThe list holds \"Mother\".");
    EXPECT_EQ(NameExistsMessage(list, 1, "mother"),
              std::string(kExists) + "\n\"mother\" is another spelling of \"Mother\", which the list holds.");
    // Two spellings that look alike are shown apart: the accent written apart shows as its escape.
    EXPECT_EQ(NameExistsMessage(list, 2, kDecomposed),
              std::string(kExists) + "\n\"Rene\\u0301e\" is another spelling of \"" + kComposed +
                  "\", which the list holds.");
}
