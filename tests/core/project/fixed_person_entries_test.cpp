#include "core/project/fixed_person_entries.h"

#include <gtest/gtest.h>

#include <string>

// A name is like an entry of the template editor's lists exactly where the same-name rule calls it the
// entry's name: letter case and the blanks around it aside, the extra persons' numbers as the lists
// write them (from 1, no leading zero).
TEST(FixedPersonEntries, ANameIsLikeAnEntryByTheSameNameRule) {
    struct Case {
        const char* name;
        const char* entry;  // "" when the name is like no entry
    };
    const Case cases[] = {
        {"Missing person", "Missing person"},
        {" MISSING PERSON\t", "Missing person"},
        {"virtual person", "Virtual person"},
        {"Select parent...", "Select parent..."},
        {"select child...", "Select child..."},
        {"Extra Female 1", "Extra Female 1"},
        {"extra male 12 ", "Extra Male 12"},
        {"EXTRA MALE 900000000000", "Extra Male 900000000000"},
        {"Missing person 2", ""},
        {"Missing  person", ""},  // a blank inside a name is part of it
        {"Missing person.", ""},
        {"Extra Male 0", ""},
        {"Extra Male 01", ""},
        {"Extra Male", ""},
        {"Extra Male 1a", ""},
        {"Extra Males 1", ""},
        {"Extra Male +1", ""},
        {"Select parent", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FixedPersonEntry(c.name), c.entry);
        // Only such a name is refused, and the refusal names the entry.
        const std::string refusal = FixedEntryNameRefusal(c.name);
        EXPECT_EQ(refusal.empty(), std::string(c.entry).empty());
        if (!refusal.empty()) {
            EXPECT_NE(refusal.find("the same name as \"" + std::string(c.entry) + "\""), std::string::npos);
        }
    }
}
