// Member names of a reference family are unique ignoring letter case, and the reference pedigree
// holds every link some template holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/fixed_person_entries.h"
#include "core/project/new_member_name.h"
#include "core/project/reference_family.h"

namespace {

void AddMember(ReferenceFamily& family, const std::string& name) { family.persons.Append(new PersonRecord(name)); }

PedigreeRecord& AddTemplate(ReferenceFamily& family) {
    family.pedigrees.Append(new PedigreeRecord("Template"));
    return *family.pedigrees.GetAt(family.pedigrees.GetCount());
}

}  // namespace

TEST(ReferenceFamilyNames, FindsMembersIgnoringCaseAndSkipsTheEditedOne) {
    ReferenceFamily family("F");
    AddMember(family, "Father");
    AddMember(family, "Mother");
    EXPECT_EQ(FindMemberIgnoringCase(family, "MOTHER"), 2);
    EXPECT_EQ(FindMemberIgnoringCase(family, "mother", 2), 0);
    EXPECT_EQ(FindMemberIgnoringCase(family, "Sister"), 0);
}

// A new member's name: trimmed, made free of the members' names (SameName's rule), never like an
// entry of the person lists, however the number falls.
TEST(ReferenceFamilyNames, ANewMemberTakesAFreeNameThatIsNoEntry) {
    struct Case {
        const char* what;
        std::vector<std::string> held;
        std::string wanted;
        std::string name;
    };
    const Case cases[] = {
        {"a free name", {"Mother"}, "Father", "Father"},
        {"blanks around", {}, "  Father\t", "Father"},
        {"held in another letter case", {"father"}, "Father", "Father 2"},
        {"held with blanks", {"Father "}, " father", "father 2"},
        {"the numbers count on past those taken", {"father", "FATHER 2"}, "Father", "Father 3"},
        {"held in another spelling", {"Rene\xCC\x81" "e"}, "Ren\xC3\xA9" "e", "Ren\xC3\xA9" "e 2"},
        {"the missing person's entry", {}, "Missing person", "Missing person 2"},
        {"the reference pedigree's entry", {}, " virtual PERSON", "virtual PERSON 2"},
        {"a prompt", {}, "Select parent...", "Select parent... 2"},
        {"an extra person's entry", {}, "Extra Male 1", "Extra Male 1 2"},
        {"a name whose numbers are entries", {"Extra Male"}, "extra male", "extra male (2)"},
        {"and the next", {"Extra Male", "Extra male (2)"}, "extra male", "extra male (3)"},
        {"an extra female", {"extra female"}, "Extra Female", "Extra Female (2)"},
        {"a name of blanks", {}, "   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferenceFamily family("F");
        for (const std::string& name : c.held) AddMember(family, name);
        MemberNames names(family.persons);
        const std::string name = names.NewName(c.wanted);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(FixedPersonEntry(name), "");
        names.Add(name);
        if (!name.empty()) {
            EXPECT_NE(names.NewName(c.wanted), name);
        }
    }
}

TEST(ReferencePedigree, GathersEveryTemplateLinkOnceInEitherDirection) {
    ReferenceFamily family("F");
    AddMember(family, "Father");
    PedigreeRecord& first = AddTemplate(family);
    first.relations.Append(new RelationRecord{1, -1, 0});
    first.relations.Append(new RelationRecord{1, 2, 1});
    PedigreeRecord& second = AddTemplate(family);
    second.relations.Append(new RelationRecord{-1, 1, 0});  // the same link the other way round
    CompleteReferencePedigree(family);
    const ItemList<RelationRecord>& reference = family.pedigrees.GetAt(1)->relations;
    ASSERT_EQ(reference.GetCount(), 2);
    EXPECT_EQ(reference.GetAt(1)->parent, 1);
    EXPECT_EQ(reference.GetAt(1)->child, -1);
    EXPECT_EQ(reference.GetAt(2)->direct, 1);
    CompleteReferencePedigree(family);
    EXPECT_EQ(reference.GetCount(), 2);
    EXPECT_TRUE(ReferenceHoldsRelation(family, -1, 1));
    EXPECT_FALSE(ReferenceHoldsRelation(family, 2, -1));
}
