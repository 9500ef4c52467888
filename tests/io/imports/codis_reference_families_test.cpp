/*
 * Tests the CODIS reference-family import. ReadCodisReferenceFamilies reads a fixture or temporary
 * file into a project's reference families, asking and telling through ScriptedQuestions, and most
 * tests compare the project's Snapshot text before and after the import. CodisRelationFor maps a
 * specimen category to relations and new persons, and AddCodisRelationPedigree applies such a
 * category to one family. Refused starts return negative codes (-1, -2, kCodisRefused) and must
 * leave the snapshot unchanged.
 */
#include "io/imports/codis_reference_families.h"

#include <gtest/gtest.h>

#include "io/imports/codis_profiles.h"
#include "project_round_trip.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "ui/headless/headless_host.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

// Keeps the snapshot from its first "family" on, so that only the reference families and the
// trailing modified flag are compared, not the standard project's databases and systems.
std::string FamilyText(ProjectData& project) {
    const std::string all = Snapshot(project);
    return all.substr(all.find("family"));
}

}  // namespace

TEST(CodisReferenceFamilies, SpecimensBecomeFamilies) {
    auto project = StandardProject();
    ScriptedQuestions q;
    // Three families are made, yet the result is 1. The Uncle category adds no relation and TPOX
    // is not in the database, and each is told.
    EXPECT_EQ(ReadCodisReferenceFamilies(Fixture("codis_families.xml"), q, *project), 1);
    EXPECT_EQ(q.told, (V{"No relation added, Uncle", "Data for the following systems were not imported: \nTPOX (file codis_families.xml, line 35)"}));
    EXPECT_EQ(FamilyText(*project),
              "family F1\n"
              " F1 M: D8S1179 12/13\n"
              " pedigree Reference pedigree: -1>1\n"
              " pedigree Missing person: -1>1\n"
              "family F2\n"
              " F2 F: vWA 17/17[17]\n"
              " Father M:\n"
              " Mother F:\n"
              " pedigree Reference pedigree: 3>-1 2>-1 3>1 2>1\n"
              " pedigree Missing person: 3>-1 2>-1 3>1 2>1\n"
              "family F3\n"
              " F3 F:\n"
              " pedigree Reference pedigree:\n"
              " pedigree Missing person:\n"
              "modified\n");
}

// A specimen whose family holds it already adds to that member only once the user agrees, with the
// question every import asks; refused, the member stays as it was and the specimen is listed as not
// imported. Either way a second import of the same file changes nothing.
TEST(CodisReferenceFamilies, SecondImportAsksBeforeItAddsAndAddsNothing) {
    // append is the answer given to every append question of the second import; told is what the
    // user must then hear.
    struct Case {
        bool append;
        V told;
    };
    const std::vector<Case> cases = {
        {true, {"No relation added, Uncle", "Data for the following systems were not imported: \nTPOX (file codis_families.xml, line 35)"}},
        {false,
         {"Not understood or not imported:\n"
          "\"F1\" was not imported: no new data were appended to F1 (file codis_families.xml, line 4)\n"
          "\"F2\" was not imported: no new data were appended to F2 (file codis_families.xml, line 18)\n"
          "\"F3\" was not imported: no new data were appended to F3 (file codis_families.xml, line 31)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.append);
        auto project = StandardProject();
        ScriptedQuestions first;
        // The first import builds the families. Whichever answer the second import gets, its
        // snapshot must equal this one.
        ReadCodisReferenceFamilies(Fixture("codis_families.xml"), first, *project);
        const std::string before = Snapshot(*project);
        ScriptedQuestions again;
        // 4, 18 and 31 are the lines of the fixture where F1, F2 and F3 stand, as the messages
        // quote them.
        for (const auto& [id, line] : {std::pair{"F1", 4}, std::pair{"F2", 18}, std::pair{"F3", 31}})
            again.Answer(std::string("Person already exists, append new data?\nThe sample \"") + id +
                             "\" (file codis_families.xml, line " + std::to_string(line) + ") is " + id + ".",
                         c.append);
        ReadCodisReferenceFamilies(Fixture("codis_families.xml"), again, *project);
        again.ExpectDone();
        EXPECT_EQ(again.told, c.told);
        EXPECT_EQ(Snapshot(*project), before);
    }
}

TEST(CodisReferenceFamilies, DnaGoesToTheSpecimenOfAnExistingFamily) {
    auto project = StandardProject();
    // F1 exists but holds no member of that name, so specimen F1 becomes a new second member. Its
    // Biological Father category links member 2 to -1, giving pedigrees of 2>-1.
    auto family = std::make_unique<ReferenceFamily>("F1");
    family->persons.Append(std::make_unique<PersonRecord>("Someone else"));
    project->reference_families.Append(std::move(family));
    // The empty line after </LOCUS> stops reading, so F9 never becomes a family. Allele 20 is new
    // to D8S1179 and gets frequency 0.02.
    TempFile file("<?xml?>\n<SPECIMENID>F1</SPECIMENID>\n<SPECIMENCATEGORY>Biological Father</SPECIMENCATEGORY>\n"
                  "<LOCUSNAME>D8S1179</LOCUSNAME>\n<ALLELEVALUE>12</ALLELEVALUE>\n<ALLELEVALUE>20</ALLELEVALUE>\n"
                  "</LOCUS>\n\n<SPECIMENID>F9</SPECIMENID>\n");
    ScriptedQuestions q;
    q.NewAlleleAnswer("20", 0.02);
    ReadCodisReferenceFamilies(file.path(), q, *project);
    EXPECT_EQ(project->reference_families.GetCount(), 1);  // the empty line ended the file
    EXPECT_EQ(FamilyText(*project),
              "family F1\n"
              " Someone else F:\n"
              " F1 F: D8S1179 12/20\n"
              " pedigree Reference pedigree: 2>-1\n"
              " pedigree Missing person: 2>-1\n"
              "modified\n");
}

TEST(CodisReferenceFamilies, RelationTexts) {
    // relations and persons are the counts the category yields. A sibling brings two new parents
    // and four links, each of which joins a parent to the specimen or to -1.
    struct Case { const char* text; bool known; std::size_t relations; std::size_t persons; };
    const Case cases[] = {
        {"Biological Sibling", true, 4, 2}, {"BIOLOGICAL CHILD", true, 1, 0}, {"alleged father", true, 1, 0},
        {"Biological Mother", true, 1, 0},  {"Spouse", false, 0, 0},          {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CodisRelation r = CodisRelationFor(c.text);
        EXPECT_EQ(r.known, c.known);
        EXPECT_EQ(r.relations.size(), c.relations);
        EXPECT_EQ(r.new_persons.size(), c.persons);
    }
    // Sex 1 is male and 0 female, the same coding PersonRecord uses for the "Father" checked
    // below.
    EXPECT_EQ(CodisRelationFor("Biological Sibling").new_person_sexes, (std::vector<int>{1, 0}));  // a male father
}

TEST(CodisReferenceFamilies, AddCodisRelationPedigreeTellsAnUnknownRelation) {
    ScriptedQuestions q;
    ReferenceFamily family("F");
    family.persons.Append(std::make_unique<PersonRecord>("F"));
    // An unknown category returns 0 and is told once. A known one returns 1.
    EXPECT_EQ(AddCodisRelationPedigree("Cousin", family, q), 0);
    EXPECT_EQ(AddCodisRelationPedigree("Biological Sibling", family, q), 1);
    EXPECT_EQ(q.told, (std::vector<std::string>{"No relation added, Cousin"}));
    ASSERT_EQ(family.pedigrees.GetCount(), 3);
    EXPECT_EQ(family.pedigrees.GetAt(2)->relations.GetCount(), 0);
    // Persons are counted from 1: the specimen F is member 1, so the new father and mother are 2
    // and 3.
    EXPECT_EQ(family.persons.GetAt(2)->name, "Father");
    EXPECT_EQ(family.persons.GetAt(2)->sex, 1);
    EXPECT_EQ(family.persons.GetAt(3)->sex, 0);
}

TEST(CodisReferenceFamilies, MalformedInputsChangeNothing) {
    // The cases are: empty, a locus before any specimen, an empty line before the specimen, an
    // empty specimen id, and junk. Each must be refused with one message naming the file.
    for (const char* content : {"", "<?xml?>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>17</ALLELEVALUE>\n",
                                "<?xml?>\n\n<SPECIMENID>A</SPECIMENID>\n", "<?xml?>\n<SPECIMENID></SPECIMENID>\n<SPECIMENCATEGORY>Uncle\n",
                                "x\n<<<>>>\n>\n<"}) {
        SCOPED_TRACE(content);
        auto project = StandardProject();
        const std::string before = Snapshot(*project);
        TempFile file(content);
        ScriptedQuestions q;
        EXPECT_EQ(ReadCodisReferenceFamilies(file.path(), q, *project), kCodisRefused);
        EXPECT_EQ(Snapshot(*project), before);
        EXPECT_EQ(q.told.size(), 1u);  // said why, with the file
        if (!q.told.empty()) {
            // import.txt is the name TempFile gives when none is passed.
            EXPECT_NE(q.told[0].find("(file import.txt"), std::string::npos) << q.told[0];
        }
    }
    auto project = StandardProject();
    ScriptedQuestions q;
    // A missing file returns -1. A project without databases (a bare ProjectData) returns -2
    // before anything is read.
    EXPECT_EQ(ReadCodisReferenceFamilies("/nonexistent.xml", q, *project), -1);
    ProjectData empty;
    EXPECT_EQ(ReadCodisReferenceFamilies(Fixture("codis_families.xml"), q, empty), -2);
}

// Member names are unique in a family ignoring letter case, as project files find members: the
// specimen is the member of its name in any case, and new parents take a free name. Before, "F1" came in
// beside "f1", and a second "Father" beside the first, whose relations a saved file gave to the first.
TEST(CodisReferenceFamilies, NewMembersNeverShareANameWithAnother) {
    auto project = StandardProject();
    auto family = std::make_unique<ReferenceFamily>("F1");
    // "f1" matches specimen F1 ignoring case. "FATHER" makes the plain name "Father" taken, so the
    // new father must take "Father 2".
    family->persons.Append(std::make_unique<PersonRecord>("f1"));
    family->persons.Append(std::make_unique<PersonRecord>("FATHER", 1, false, 1, 0, -1));
    project->reference_families.Append(std::move(family));
    TempFile file("<?xml?>\n<SPECIMENID>F1</SPECIMENID>\n<SPECIMENCATEGORY>Biological Sibling</SPECIMENCATEGORY>\n"
                  "<LOCUS>\n<LOCUSNAME>D8S1179</LOCUSNAME>\n<ALLELEVALUE>12</ALLELEVALUE>\n<ALLELEVALUE>13</ALLELEVALUE>\n"
                  "</LOCUS>\n");
    ScriptedQuestions q;
    // A member the family holds takes the specimen's data once the user agrees.
    q.Answer("Person already exists, append new data?\nThe sample \"F1\" (file import.txt, line 2) is f1.", true);
    EXPECT_EQ(ReadCodisReferenceFamilies(file.path(), q, *project), 1);
    q.ExpectDone();
    // Father 2 is member 3 and Mother member 4. Each links to -1 and to the specimen at 1, giving
    // 4>-1 3>-1 4>1 3>1.
    EXPECT_EQ(FamilyText(*project),
              "family F1\n"
              " f1 F: D8S1179 12/13\n"
              " FATHER M:\n"
              " Father 2 M:\n"
              " Mother F:\n"
              " pedigree Reference pedigree: 4>-1 3>-1 4>1 3>1\n"
              " pedigree Missing person: 4>-1 3>-1 4>1 3>1\n"
              "modified\n");
    // An empty difference means saving and reloading the project keeps every member and relation,
    // which unique names make possible.
    EXPECT_EQ(RoundTripDifference(*project), "");
    // The specimen is member 1: a relation of a person to itself is never written.
    ReferenceFamily twice("F");
    twice.persons.Append(std::make_unique<PersonRecord>("Specimen", 0, false, 1, 0, -1));
    // The first call adds Father and Mother as members 2 and 3. The second finds those names taken
    // and adds Father 2 and Mother 2 as members 4 and 5.
    EXPECT_EQ(AddCodisRelationPedigree("Biological Sibling", twice, q), 1);
    EXPECT_EQ(AddCodisRelationPedigree("Biological Sibling", twice, q), 1);
    EXPECT_EQ(twice.persons.GetAt(4)->name, "Father 2");
    EXPECT_EQ(twice.persons.GetAt(5)->name, "Mother 2");
}
