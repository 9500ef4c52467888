// A relation keyword names a relation, not a sex: a sample read as a woman after "[Father]" beside a
// mother, or a third grandparent, would give a template no search can build and a project file no
// reading accepts. Such a keyword is left out and told; the rest of the family is imported, and the
// project saves and opens again as it was.

#include <gtest/gtest.h>

#include "../../project_round_trip.h"
#include "core/project/reference_family.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/reference_family_keyword.h"
#include "io/imports/reference_family_table.h"

using namespace import_test;

namespace {

bool Told(const ScriptedQuestions& q, const std::string& part) {
    for (const std::string& message : q.told)
        if (message.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(RelationKeywordSex, AKeywordThatGivesAChildTwoParentsOfOneSexOrAThirdIsLeftOutAndTold) {
    struct Case {
        const char* what;
        bool keyword_file;
        std::string body;
        std::string members, relations, told;
    };
    const std::string table = "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\tAMEL 1\tAMEL 2\n";
    const std::string keywords = "Sample id\tD3S1358 1\tD3S1358 2\tAMEL 1\tAMEL 2\n";
    const std::vector<Case> cases = {
        {"a father typed X,Y is placed", false,
         table + "F\t[Mother]\tM1\t15\t16\tX\tX\nF\t[Father]\tP1\t14\t15\tX\tY\n", "M1 F, P1 M", "1>-1 2>-1", ""},
        {"a father read as a woman beside a mother", false,
         table + "F\t[Mother]\tM1\t15\t16\tX\tX\nF\t[Father]\tP1\t14\t15\tX\tX\n", "M1 F, P1 F", "1>-1",
         "The relation \"[Father]\" of \"P1\" is not understood or cannot be placed; the sample has no relation "
         "(file relations.txt, line 3)"},
        {"a third grandparent", false,
         table + "F\t[Mother]\tM1\t15\t16\tX\tX\nF\t[Grandmother]\tG1\t15\t15\tX\tX\n"
                 "F\t[Grandfather]\tG2\t16\t16\tX\tY\nF\t[Grandmother]\tG3\t15\t17\tX\tX\n",
         "M1 F, G1 F, G2 M, G3 F", "1>-1 2>1 3>1", "\"[Grandmother]\" of \"G3\""},
        {"a keyword file's father read as a woman", true,
         keywords + "[Mother]\nS1\t15\t16\tX\tX\n[Father]\nS2\t14\t15\tX\tX\n", "S1 [Mother] F, S2 [Father] F",
         "1>-1",
         "The relation keyword \"[Father]\" cannot be placed with the sex of the sample after it; the sample has "
         "no relation (file Smith.txt, line 4)"},
        {"a keyword file's father typed X,Y", true,
         keywords + "[Mother]\nS1\t15\t16\tX\tX\n[Father]\nS2\t14\t15\tY\tX\n", "S1 [Mother] F, S2 [Father] M",
         "1>-1 2>-1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = StandardProject();
        project->SetMode(2);  // the project file holds the families in a DVI project
        ScriptedQuestions q;
        TempFile file(c.body, c.keyword_file ? "Smith.txt" : "relations.txt");
        ASSERT_TRUE(c.keyword_file ? ReadReferenceFamilyKeywordFile(*project, file.path(), q)
                                   : ReadReferenceFamilyRelationTable(*project, file.path(), q));
        ASSERT_EQ(project->reference_families.GetCount(), 1);
        const ReferenceFamily& family = *project->reference_families.GetAt(1);
        EXPECT_EQ(MembersText(family), c.members);
        ASSERT_EQ(family.pedigrees.GetCount(), 2);
        EXPECT_EQ(RelationsText(*family.pedigrees.GetAt(2)), c.relations);
        EXPECT_EQ(RelationsText(*family.pedigrees.GetAt(1)), c.relations);
        if (c.told.empty()) EXPECT_TRUE(q.told.empty()) << q.told.front();
        else EXPECT_TRUE(Told(q, c.told)) << (q.told.empty() ? std::string("nothing told") : q.told.front());
        EXPECT_EQ(RoundTripDifference(*project), "");
    }
}
