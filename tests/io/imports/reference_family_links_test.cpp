// A relation keyword imported into a family whose other template holds extra persons: the new
// member moves them up before the keyword's links reach the reference pedigree, which compares
// links by person, so the new link joins it and no extra person's link is taken for it.

#include <gtest/gtest.h>

#include "core/project/reference_family.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/reference_family_table.h"
#include "project_round_trip.h"

using namespace import_test;

namespace {

using Triples = std::vector<std::vector<int>>;

Triples Relations(const PedigreeRecord& pedigree) {
    Triples out;
    for (const RelationRecord& r : pedigree.relations) out.push_back({r.parent, r.child, r.direct});
    return out;
}

TEST(ReferenceFamilyLinks, KeywordLinksReachTheReferenceByPerson) {
    struct Case {
        std::string row;         // the table row after the family id
        Triples keyword;         // the keyword template afterwards
        Triples reference;       // the reference pedigree afterwards
    };
    // Kai (member 1) is the grandfather through Extra Male 1 (position 2 before the import).
    const std::vector<Case> cases = {
        {"[Mother]\tOde Mother\t15\t16", {{2, -1, 0}}, {{1, 3, 0}, {3, -1, 0}, {2, -1, 0}}},
        {"[Son]\tOde Son\t15\t16", {{-1, 2, 0}}, {{1, 3, 0}, {3, -1, 0}, {-1, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        auto project = StandardProject();
        project->SetMode(2);
        project->reference_families.Append(std::make_unique<ReferenceFamily>("F"));
        ReferenceFamily& family = *project->reference_families.GetAt(1);
        family.persons.Append(std::make_unique<PersonRecord>("Kai", 1, false, 1, 0, -1));
        family.pedigrees.Append(std::make_unique<PedigreeRecord>("Missing person"));
        family.pedigrees.Append(std::make_unique<PedigreeRecord>("Grandchild"));
        for (int p : {1, 3}) {
            family.pedigrees.GetAt(p)->SetExtraMaleCount(1);
            family.pedigrees.GetAt(p)->relations.Append(new RelationRecord{1, 2, 0});
            family.pedigrees.GetAt(p)->relations.Append(new RelationRecord{2, -1, 0});
        }
        ScriptedQuestions q;
        TempFile file("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\nF\t" + c.row + "\n");
        ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, file.path(), q));
        ASSERT_EQ(family.persons.GetCount(), 2);
        EXPECT_EQ(Relations(*family.pedigrees.GetAt(3)), (Triples{{1, 3, 0}, {3, -1, 0}}));
        EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), c.keyword);
        EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), c.reference);
        EXPECT_EQ(RoundTripDifference(*project), "");
    }
}

}  // namespace
