// The relation-keyword imports on every shape a family of an opened project can have: no pedigree
// at all (a project file may say "nPedigrees= 0"), only the reference pedigree, templates that
// disagree (a child and a grandchild of one man), templates with extra persons. The keyword is
// judged against its own template only; a family without pedigrees first gets its reference
// pedigree, as a family made in the windows has it. Nothing read before is lost, and the project
// saves and reopens as it is, telling nothing.

#include <gtest/gtest.h>


#include "core/project/reference_family.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/codis_reference_families.h"
#include "io/imports/reference_family_table.h"
#include "io/project_file/project_file_writer.h"
#include "project_round_trip.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

struct Template {
    std::string name;
    int extra_males = 0;
    std::vector<std::vector<int>> links;  // {parent, child}: 1 Ode Father, then the extra males; -1 missing
};

// The project as File > Open reads it: family "Ode" holding "Ode Father" (male, typed), and, when
// `pedigrees` is false, no pedigree at all; else its reference pedigree, gathering the links of
// `templates`, and the templates.
std::unique_ptr<ProjectData> OpenedOdeProject(bool pedigrees, const std::vector<Template>& templates) {
    auto made = StandardProject();
    made->mode = 2;
    auto family = std::make_unique<ReferenceFamily>("Ode");
    auto father = std::make_unique<PersonRecord>("Ode Father", 1, false, 1, 0, -1);
    father->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
    family->persons.Append(std::move(father));
    if (!pedigrees) family->pedigrees.RemoveAll();
    for (const Template& t : templates) {
        auto pedigree = std::make_unique<PedigreeRecord>(t.name);
        pedigree->SetExtraMaleCount(t.extra_males);
        for (const auto& l : t.links) pedigree->relations.Append(std::make_unique<RelationRecord>(RelationRecord{l[0], l[1], 0}));
        family->pedigrees.Append(std::move(pedigree));
    }
    CompleteReferencePedigree(*family);
    made->reference_families.Append(std::move(family));
    const std::string text = ProjectFileText(*made);
    if (!pedigrees) {
        EXPECT_NE(text.find("nPedigrees= 0\n"), std::string::npos);
    }

    auto opened = StandardProject();
    OpenQuietly(text, *opened, "Ode.gnr");
    return opened;
}

// A family's pedigrees as "name: links" lines.
std::string PedigreesText(const ReferenceFamily& family) {
    std::string text;
    for (const PedigreeRecord& p : family.pedigrees)
        text += p.name + " (" + std::to_string(p.extra_males) + " extra males): " + RelationsText(p) + "\n";
    return text;
}

// What reading the saved project tells; "" when nothing.
std::string ToldOnReading(const ProjectData& project) {
    std::string told;
    EXPECT_EQ(ReadingRefusal(ProjectFileText(project), &told), "");
    return told;
}

const Template kChild{"Child", 0, {{1, -1}}};
const Template kGrandchild{"Grandchild", 1, {{1, 2}, {2, -1}}};  // through Extra Male 1

}  // namespace

TEST(KeywordFamilyShapes, MotherKeywordIsPlacedInEveryShapeOfFamily) {
    struct Case {
        const char* what;
        bool pedigrees;
        std::vector<Template> templates;
        const char* after;   // the family's pedigrees once "Ode Mother" joined as member 2
        bool placed;
    };
    const Case cases[] = {
        {"no pedigree at all", false, {},
         "Reference pedigree (0 extra males): 2>-1\nMissing person (0 extra males): 2>-1\n", true},
        {"only the reference pedigree", true, {},
         "Reference pedigree (0 extra males): 2>-1\nMissing person (0 extra males): 2>-1\n", true},
        // The missing person has Ode Father and Extra Male 1 as parents in the reference pedigree,
        // which gathers both templates: a third parent there is no reason to refuse the keyword.
        {"a child beside a grandchild", true, {kChild, kGrandchild},
         "Reference pedigree (1 extra males): 1>-1 1>3 3>-1 2>-1\nChild (0 extra males): 1>-1 2>-1\n"
         "Grandchild (1 extra males): 1>3 3>-1\n",
         true},
        // Keywords never write into a template drawn with extra persons; the sample joins without
        // a relation and the extra persons move up, staying who they were.
        {"a first template with extra persons", true, {kGrandchild, kChild},
         "Reference pedigree (1 extra males): 1>3 3>-1 1>-1\nGrandchild (1 extra males): 1>3 3>-1\n"
         "Child (0 extra males): 1>-1\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = OpenedOdeProject(c.pedigrees, c.templates);
        ScriptedQuestions q;
        TempFile table("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\tAMEL 1\tAMEL 2\n"
                       "Ode\t[Mother]\tOde Mother\t15\t16\tX\tX\n",
                       "ode.txt");
        ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, table.path(), q));
        ASSERT_EQ(project->reference_families.GetCount(), 1);
        const ReferenceFamily& family = *project->reference_families.GetAt(1);
        EXPECT_EQ(MembersText(family), "Ode Father M, Ode Mother F");
        EXPECT_EQ(Describe(*project, *family.persons.GetAt(1)), "Ode Father M: D3S1358 14/15");
        EXPECT_EQ(PedigreesText(family), c.after);
        if (c.placed) {
            EXPECT_TRUE(q.told.empty()) << q.told.front();
        } else {
            ASSERT_EQ(q.told.size(), 1u);
            EXPECT_NE(q.told.front().find("The relation \"[Mother]\" of \"Ode Mother\" is not understood or cannot be "
                                          "placed; the sample has no relation"),
                      std::string::npos)
                << q.told.front();
        }
        EXPECT_EQ(RoundTripDifference(*project), "");
        EXPECT_EQ(ToldOnReading(*project), "");
    }
}

// A family read without pedigrees takes a whole table of keywords, row after row, as a family made
// in the windows does; its second row finds the template the first made.
TEST(KeywordFamilyShapes, FamilyWithoutPedigreesTakesSeveralKeywordRows) {
    auto project = OpenedOdeProject(false, {});
    ScriptedQuestions q;
    TempFile table("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\tAMEL 1\tAMEL 2\n"
                   "Ode\t[Sister]\tOde Sister\t15\t16\tX\tX\n"
                   "Ode\t\tOde Cousin\t17\t18\tX\tY\n"
                   "Ode\t[Son]\tOde Son\t14\t17\tX\tY\n");
    ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, table.path(), q));
    EXPECT_TRUE(q.told.empty()) << q.told.front();
    const ReferenceFamily& family = *project->reference_families.GetAt(1);
    // [Sister] adds the missing person's parents as linking persons (Ode Father is no parent of the
    // missing person here), the cousin joins without a relation, [Son] is a child of the missing person.
    EXPECT_EQ(MembersText(family), "Ode Father M, Father M, Mother F, Ode Sister F, Ode Cousin M, Ode Son M");
    EXPECT_EQ(PedigreesText(family), "Reference pedigree (0 extra males): 3>-1 2>-1 3>4 2>4 -1>6\n"
                                     "Missing person (0 extra males): 3>-1 2>-1 3>4 2>4 -1>6\n");
    EXPECT_EQ(RoundTripDifference(*project), "");
    EXPECT_EQ(ToldOnReading(*project), "");
}

// The CODIS import into a family read without pedigrees: its template follows the reference pedigree
// the family is first given, instead of becoming the family's first pedigree without its relation.
TEST(KeywordFamilyShapes, CodisImportIntoAFamilyWithoutPedigrees) {
    auto project = OpenedOdeProject(false, {});
    TempFile file("<?xml?>\n<SPECIMENID>Ode</SPECIMENID>\n<SPECIMENCATEGORY>Biological Mother</SPECIMENCATEGORY>\n"
                  "<LOCUSNAME>D8S1179</LOCUSNAME>\n<ALLELEVALUE>12</ALLELEVALUE>\n<ALLELEVALUE>13</ALLELEVALUE>\n"
                  "</LOCUS>\n",
                  "ode.xml");
    ScriptedQuestions q;
    EXPECT_EQ(ReadCodisReferenceFamilies(file.path(), q, *project), 1);
    EXPECT_TRUE(q.told.empty()) << q.told.front();
    const ReferenceFamily& family = *project->reference_families.GetAt(1);
    EXPECT_EQ(MembersText(family), "Ode Father M, Ode F");
    EXPECT_EQ(PedigreesText(family), "Reference pedigree (0 extra males): 2>-1\nMissing person (0 extra males): 2>-1\n");
    EXPECT_EQ(RoundTripDifference(*project), "");
    EXPECT_EQ(ToldOnReading(*project), "");
}
