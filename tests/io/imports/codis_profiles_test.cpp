#include "io/imports/codis_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "io/imports/dna_import.h"
#include "io/imports/dna_import_stage.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "project_snapshot.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

void ImportProfiles(ProjectData& project, int kind) {
    ScriptedQuestions q;
    q.Answer("Is the file in CODIS xml format?", true).NewAlleleAnswer("19", 0.05).NewAlleleAnswer("13", 0.05)
        .NewAlleleAnswer("<5", 0.01);
    EXPECT_EQ(ImportDnaFile(Fixture("codis_profiles.xml"), q, kind, project), 1);
    q.ExpectDone();
    EXPECT_EQ(q.told, V{"Data for the following systems were not imported: \nTPOX (file codis_profiles.xml, line 33)"});
}

}  // namespace

TEST(CodisProfiles, SpecimensBecomePersons) {
    auto project = StandardProject();
    ImportProfiles(*project, 1);
    // The third value of the mixture is added to the allele list; alleles 1 and 2 stay the first two.
    EXPECT_EQ(DescribeList(*project, project->persons),
              (V{"P100 M <Forensic Unknown>: D8S1179 13/14, vWA 17/17",
                 "Mix1 (Reference) F <Reference>: D3S1358 15/19[15,19,13], Penta E <5/<5"}));
    EXPECT_EQ(project->GetActiveSystems()->GetAt(1)->alleles.GetAt(1)->name, "13");
}

TEST(CodisProfiles, SecondImportAddsNothing) {
    auto project = StandardProject();
    ImportProfiles(*project, 1);
    const std::string before = Snapshot(*project);
    ScriptedQuestions q;
    // Into the case each specimen is the case person of its name once the user agrees.
    q.Answer("Person already exists, append new data?\nThe sample \"P100\" (file codis_profiles.xml, line 4) is P100.",
             true)
        .Answer("Person already exists, append new data?\nThe sample \"Mix1 (Reference)\" (file codis_profiles.xml, "
                "line 23) is Mix1 (Reference).",
                true);
    EXPECT_EQ(ReadCodisProfiles(*project, Fixture("codis_profiles.xml"), q, 1), 1);
    q.ExpectDone();
    EXPECT_EQ(Snapshot(*project), before);
}

TEST(CodisProfiles, AMergedPersonHoldsOneTypingOfASystem) {
    // P100 (male) holds vWA 16/16 and D8S1179 13/14; the file brings vWA 17/17 and D8S1179 13/14
    // again. The import replaces vWA, as the case computation would read it (the last typing
    // counts), adds nothing at D8S1179 and names P100 as a person whose typing was replaced. The
    // same in the packed familial-search database.
    for (const int kind : {1, 4}) {
        SCOPED_TRACE(kind);
        auto project = StandardProject();
        ItemList<PersonRecord>& list = kind == 1 ? project->persons : project->fs_database;
        auto person = std::make_unique<PersonRecord>("P100", 1, false, 1, 0, -1);
        person->dna.Append(std::make_unique<DnaObservation>(2, 1, 1));
        person->dna.Append(std::make_unique<DnaObservation>(3, 2, 3));
        if (kind == 4) {
            ASSERT_TRUE(person->PackDnaData());
        }
        list.Append(std::move(person));
        ScriptedQuestions q;
        q.NewAlleleAnswer("19", std::nullopt).NewAlleleAnswer("13", std::nullopt).NewAlleleAnswer("<5", std::nullopt);
        if (kind == 1)
            q.Answer("Person already exists, append new data?\nThe sample \"P100\" (file codis_profiles.xml, line 4) "
                     "is P100.",
                     true);
        ReadCodisProfiles(*project, Fixture("codis_profiles.xml"), q, kind);
        q.ExpectDone();
        EXPECT_EQ(Describe(*project, *list.GetAt(1)), "P100 M: vWA 17/17, D8S1179 13/14");
        EXPECT_EQ(list.GetAt(1)->CopyDnaList()->GetCount(), 2);
        EXPECT_NE(std::find(q.told.begin(), q.told.end(), std::string(kTypingsReplacedNotice) + "\nP100"), q.told.end());
    }
}

// Outside the case (here the DVI unidentified persons) a person of the same name but the other sex is
// another person; the case never holds two persons of one name (case_person_names_test.cpp).
TEST(CodisProfiles, SameNameOtherSexIsANewPerson) {
    auto project = StandardProject();
    project->unidentified_persons.Append(std::make_unique<PersonRecord>("P100", 0, false, 1, 0, -1));
    ScriptedQuestions q;
    q.NewAlleleAnswer("19", std::nullopt).NewAlleleAnswer("13", std::nullopt).NewAlleleAnswer("<5", std::nullopt);
    ReadCodisProfiles(*project, Fixture("codis_profiles.xml"), q, 2);
    EXPECT_EQ(DescribeList(*project, project->unidentified_persons),
              (V{"P100 F:", "P100 M <Forensic Unknown>: D8S1179 13/14, vWA 17/17",
                 "Mix1 (Reference) F <Reference>: D3S1358 15/15"}));
}

TEST(CodisProfiles, FamilialSearchDatabaseIsPacked) {
    auto project = StandardProject();
    ImportProfiles(*project, 4);
    ASSERT_EQ(project->fs_database.GetCount(), 2);
    EXPECT_TRUE(project->fs_database.GetAt(2)->packed);
    EXPECT_EQ(Describe(*project, *project->fs_database.GetAt(2)),
              "Mix1 (Reference) F <Reference>: D3S1358 15/19[15,19,13], Penta E <5/<5");
    // A second import adds the typings of the packed persons only once as well.
    const std::string before = Snapshot(*project);
    ScriptedQuestions q;
    ReadCodisProfiles(*project, Fixture("codis_profiles.xml"), q, 4);
    EXPECT_EQ(Snapshot(*project), before);
}

TEST(CodisProfiles, DuplicateCheckOfLargeImportsIsAsked) {
    auto make_file = [](int persons) {
        std::string text = "<?xml?>\n";
        for (int i = 0; i < persons; ++i)
            text += "<SPECIMENID>S" + std::to_string(i) + "</SPECIMENID>\n<LOCUSNAME>vWA</LOCUSNAME>\n</LOCUS>\n";
        return text;
    };
    // A familial-search database; the case is always checked (case_person_names_test.cpp).
    auto project = StandardProject();
    for (int i = 0; i < 300; ++i) project->fs_database.Append(std::make_unique<PersonRecord>("S" + std::to_string(i)));
    TempFile small(make_file(300));
    ScriptedQuestions none;  // 300 x 300 is not above the limit: no question
    ReadCodisProfiles(*project, small.path(), none, 4);
    EXPECT_EQ(project->fs_database.GetCount(), 300);
    TempFile large(make_file(400));
    ScriptedQuestions ask;
    ask.Answer("Due to the size of the database, duplicates will not be checked for, unless you explicitly press Yes",
               false);
    ReadCodisProfiles(*project, large.path(), ask, 4);
    ask.ExpectDone();
    EXPECT_EQ(project->fs_database.GetCount(), 700);
}

// A file that is no CODIS export, or a CODIS file cut short, is refused as a whole with one message
// naming the file (and the line where the structure breaks); it never becomes empty persons.
TEST(CodisProfiles, MalformedInputsChangeNothing) {
    const std::string not_codis =
        "The file is not a CODIS export: it names no specimen (SPECIMENID). Nothing was imported. (file import.txt)";
    struct Case { const char* name; const char* content; std::string told; };
    const Case cases[] = {
        {"tags before the first specimen", "<?xml?>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>17</ALLELEVALUE>\n</LOCUS>\n",
         not_codis},
        {"no tags at all", "<?xml?>\nplain text\n>\n<\n", not_codis},
        {"empty file", "", not_codis},
        {"one line only", "<SPECIMENID>A</SPECIMENID>", not_codis},
        {"unclosed tags", "<?xml?>\n<SPECIMENID\n<LOCUSNAME\n", not_codis},
        {"another kind of XML", "<?xml version=\"1.0\"?>\n<html>\n<body>E1</body>\n</html>\n", not_codis},
        {"a specimen without loci", "<?xml?>\n<SPECIMEN>\n<SPECIMENID>E1</SPECIMENID>\n</SPECIMEN>\n",
         "The specimen \"E1\" holds no locus: the file is broken. Nothing was imported. (file import.txt, line 3)"},
        {"cut off inside a locus",
         "<?xml?>\n<SPECIMENID>E1</SPECIMENID>\n<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>17</ALLELEVALUE>\n",
         "The locus \"vWA\" of specimen \"E1\" is not closed before the end of the file: the file is broken. Nothing "
         "was imported. (file import.txt, line 4)"},
        {"a locus left open",
         "<?xml?>\n<SPECIMENID>E1</SPECIMENID>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>17</ALLELEVALUE>\n"
         "<LOCUSNAME>D3S1358</LOCUSNAME>\n<ALLELEVALUE>15</ALLELEVALUE>\n</LOCUS>\n",
         "The locus \"vWA\" of specimen \"E1\" is not closed before the next locus: the file is broken. Nothing was "
         "imported. (file import.txt, line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = StandardProject();
        const std::string before = WholeProjectSnapshot(*project);
        TempFile file(c.content);
        ScriptedQuestions q;
        EXPECT_EQ(ReadCodisProfiles(*project, file.path(), q, 1), kCodisRefused);
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
        EXPECT_EQ(q.told, V{c.told});
    }
    auto project = StandardProject();
    ScriptedQuestions q;
    EXPECT_EQ(ReadCodisProfiles(*project, "/nonexistent/file.xml", q, 1), -1);
    ProjectData empty;
    EXPECT_EQ(ReadCodisProfiles(empty, Fixture("codis_profiles.xml"), q, 1), -2);
}

TEST(CodisProfiles, LociWithoutAllelesAndStrayTags) {
    auto project = StandardProject();
    TempFile file("<?xml?>\n<SPECIMENID>A &amp; B</SPECIMENID>\n<ALLELEVALUE>15</ALLELEVALUE>\n"
                  "<LOCUSNAME>vwa</LOCUSNAME>\n</LOCUS>\n</LOCUS>\n<LOCUSNAME>D3S1358</LOCUSNAME>\n"
                  "<ALLELEVALUE></ALLELEVALUE>\n<ALLELEVALUE>15</ALLELEVALUE>\n</LOCUS>\n</LOCUS>\n"
                  "<LOCUSNAME>AMEL</LOCUSNAME>\n<ALLELEVALUE>Y</ALLELEVALUE>\n</LOCUS>\n");
    ScriptedQuestions q;
    ReadCodisProfiles(*project, file.path(), q, 1);
    EXPECT_EQ(DescribeList(*project, project->persons), V{"A & B M: D3S1358 15/15"});
}
