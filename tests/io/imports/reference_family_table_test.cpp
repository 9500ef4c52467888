#include "io/imports/reference_family_table.h"

#include <gtest/gtest.h>

#include "core/project/reference_family.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "project_snapshot.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"

#include <sstream>

using namespace import_test;
using V = std::vector<std::string>;

namespace {

std::string FamilyText(ProjectData& project) {
    const std::string all = Snapshot(project);
    const std::size_t at = all.find("family");
    return at == std::string::npos ? std::string() : all.substr(at);
}

}  // namespace

TEST(ReferenceFamilyTable, PairedAndSingleLayoutsReadAlike) {
    const std::vector<std::pair<std::string, V>> files = {
        {"Family id\tSample id\tD3S1358 1\tD3S1358 2\tPenta_E 1\tPenta_E 2\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\n"
         "F1\tA\t15\t16\t5\t7\tX\tY\t17\t18\n"
         "F2\tB\t14\t14\t7\t12\tX\tX\t16\t19\n"
         "F1\tC\t17\t17\t12\t5\tY\tX\t\t\n",
         {}},  // the gender column is no system but brings no warning
        {"Family id\tSample id\td3s1358\tPenta E\tAMEL\tvWA\n"
         "F1\tA\t15,16\t5,7\tX,Y\t17,18\n"
         "F2\tB\t14,14\t7,12\tX,X\t16,19\n"
         "F1\tC\t17,17\t12,5\tY,X\t\n"
         "\n"
         "F3\tD\t15,16\t5,7\tX,Y\t17,18\n",  // after the first empty line nothing is read, and the user hears of it
         {"Not understood or not imported:\nAn empty line ends the import; line 6 after it was not imported (file "
          "import.txt, line 5)"}},
    };
    for (const auto& [content, told] : files) {
        auto project = StandardProject();
        ScriptedQuestions q;
        TempFile file(content);
        ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
        EXPECT_EQ(q.told, told);
        EXPECT_EQ(FamilyText(*project),
                  "family F1\n"
                  " A M: D3S1358 15/16, Penta E 5/7, vWA 17/18\n"
                  " C M: D3S1358 17/17, Penta E 12/5\n"
                  " pedigree Reference pedigree:\n"
                  "family F2\n"
                  " B F: D3S1358 14/14, Penta E 7/12, vWA 16/19\n"
                  " pedigree Reference pedigree:\n"
                  "modified\n");
    }
}

TEST(ReferenceFamilyTable, GenderPairWithoutXStopsAndChangesNothing) {
    auto project = StandardProject();
    auto family = std::make_unique<ReferenceFamily>("F1");
    family->persons.Append(std::make_unique<PersonRecord>("Old"));
    project->reference_families.Append(std::move(family));
    const std::string before = Snapshot(*project);
    ScriptedQuestions q;
    q.NewAlleleAnswer("20", 0.05);
    TempFile file("Family id\tSample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\n"
                  "F1\tA\tX\tY\t15\t20\n"
                  "F9\tB\tX\tX\t15\t16\n"
                  "F1\tC\tY\tY\t15\t16\n",
                  "fams.txt");
    EXPECT_FALSE(ReadReferenceFamilyTable(*project, file.path(), q));
    EXPECT_EQ(Snapshot(*project), before);
    EXPECT_EQ(q.told, (V{"fams.txt, line 4: the gender cells of \"C\" hold \"Y\" and \"Y\", expected X and X or X "
                         "and Y. Nothing was imported."}));
}

TEST(ReferenceFamilyTable, NoAlleleMarksAndNewAlleles) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.NewAlleleAnswer("12", 0.1).NewAlleleAnswer("9.3", std::nullopt);
    TempFile file("Family id\tSample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\tD8S1179 1\tD8S1179 2\n"
                  "F\tA\t15\t0\t0\t0\t-\t*\n"   // 15 and "0": 15/15; "0","0" nothing; "-","*" nothing
                  "F\tB\t0\t-\t*\t*\tx\tx\n"    // two no-allele marks: no 0/0 typing
                  "F\tC\t12\t9.3\t17\t18\t13\t14\n");  // 9.3 cancelled: the pair is left out, not 12/12
    ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons),
              (V{"A F: D3S1358 15/15", "B F:", "C F: vWA 17/18, D8S1179 13/14"}));
    EXPECT_EQ(q.asked_alleles, (V{"D3S1358 12 (C)", "D3S1358 9.3 (C)"}));
    EXPECT_EQ(AlleleName(*project, 1, 1), "12");  // kept although its typing was left out
}

TEST(ReferenceFamilyTable, NewAlleleBeforeAnExistingOneKeepsTheTypingRight) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.NewAlleleAnswer("9.3", 0.05);
    TempFile file("Family id\tSample id\tD8S1179 1\tD8S1179 2\n"
                  "F\tA\t12\t9.3\n");
    ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons), (V{"A F: D8S1179 12/9.3"}));
    const DnaObservation& o = *project->reference_families.GetAt(1)->persons.GetAt(1)->dna.GetAt(1);
    EXPECT_EQ(o.allele1, 2);  // 9.3 took position 1
    EXPECT_EQ(o.allele2, 1);
}

TEST(ReferenceFamilyTable, RepeatedSampleAddsOnlyMissingSystems) {
    auto project = StandardProject();
    ScriptedQuestions q;
    TempFile file("Family id\tSample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\tAMEL 1\tAMEL 2\tTPOX 1\tTPOX 2\n"
                  "F\tA\t15\t16\t\t\tX\tX\t8\t9\n"
                  "F\ta\t17\t17\t18\t19\tX\tY\t8\t9\n");
    ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
    EXPECT_EQ(q.told, (V{"Warning: System TPOX is not in database (file import.txt, line 1)",
                         "Person already exists, overwrite?",
                         "Not understood or not imported:\nThe typing 17, 17 of \"D3S1358\" was not imported: an "
                         "earlier row gave \"A\" the typing 15, 16 of that system (file import.txt, line 3)"}));
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons),
              (V{"A F: D3S1358 15/16, vWA 18/19"}));
}

// A family and a member written with their accents apart (u and U+0308, e and U+0301) are the
// project's "Müller" and its "Renée", written with ü and é: the file's rows go to them, and the user
// hears that the member exists, as for a name written alike.
TEST(ReferenceFamilyTable, AFamilyAndAMemberWrittenInAnotherNormalFormAreFound) {
    auto project = StandardProject();
    ScriptedQuestions first;
    TempFile one("Family id\tSample id\tD3S1358 1\tD3S1358 2\n"
                 "M\xC3\xBCller\tRen\xC3\xA9" "e\t15\t16\n");
    ASSERT_TRUE(ReadReferenceFamilyTable(*project, one.path(), first));
    ScriptedQuestions second;
    TempFile two("Family id\tSample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\n"
                 "Mu\xCC\x88ller\tRene\xCC\x81" "e\t\t\t17\t18\n");
    ASSERT_TRUE(ReadReferenceFamilyTable(*project, two.path(), second));
    EXPECT_EQ(second.told, (V{"Person already exists, overwrite?"}));
    ASSERT_EQ(project->reference_families.GetCount(), 1);
    EXPECT_EQ(project->reference_families.GetAt(1)->name, "M\xC3\xBCller");
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons),
              (V{"Ren\xC3\xA9" "e F: D3S1358 15/16, vWA 17/18"}));
}

TEST(ReferenceFamilyTable, HeaderOnlyOrNoColumnOrNoDatabase) {
    auto project = StandardProject();
    ScriptedQuestions q;
    TempFile header_only("Family id\tSample id\tD3S1358 1\tD3S1358 2\n");
    EXPECT_TRUE(ReadReferenceFamilyTable(*project, header_only.path(), q));
    TempFile no_column("Family id\tSample id\n F\tA\n");
    EXPECT_FALSE(ReadReferenceFamilyTable(*project, no_column.path(), q));
    TempFile empty("");
    EXPECT_FALSE(ReadReferenceFamilyTable(*project, empty.path(), q));
    EXPECT_EQ(FamilyText(*project), "");
    // Each file left out whole says so.
    EXPECT_EQ(q.told, (V{"Not understood or not imported:\nThe table holds no sample (file import.txt)",
                         "Not understood or not imported:\nThe first line is no reference family table header: its "
                         "first system column is empty (file import.txt, line 1)",
                         "Not understood or not imported:\nThe file holds no reference family (file import.txt)"}));
    q.told.clear();

    ProjectData bare;
    EXPECT_FALSE(ReadReferenceFamilyTable(bare, header_only.path(), q));
    bare.databases.Append(std::make_unique<FrequencyDatabase>("Empty"));
    EXPECT_FALSE(ReadReferenceFamilyRelationTable(bare, header_only.path(), q));
    EXPECT_EQ(q.told, (V{"Define a database before reference families",
                         "Define allele systems before importing reference families"}));
}

TEST(ReferenceFamilyRelationTable, KeywordsBuildTheMissingPersonPedigree) {
    auto project = StandardProject();
    ScriptedQuestions q;
    TempFile file("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\n"
                  "F1\t[Mother]\tM1\t15\t16\n"
                  "F1\t[Sister]\tS1\t15\t17\n"
                  "F2\t\tM1\t15\t16\n"
                  "F2\t[Son]\tC1\t14\t15\n");
    ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, file.path(), q));
    EXPECT_EQ(FamilyText(*project),
              "family F1\n"
              " M1 F: D3S1358 15/16\n"
              " Father M:\n"
              " S1 F: D3S1358 15/17\n"
              " pedigree Reference pedigree: 1>-1 1>3 2>-1 2>3\n"
              " pedigree Missing person: 1>-1 1>3 2>-1 2>3\n"
              "family F2\n"
              " M1 F: D3S1358 15/16\n"
              " C1 F: D3S1358 14/15\n"
              " pedigree Reference pedigree: -1>2\n"
              " pedigree Missing person: -1>2\n"
              "modified\n");
}

TEST(ReferenceFamilyRelationTable, ExistingFamilyGrowsInPlace) {
    auto project = StandardProject();
    ScriptedQuestions first;
    TempFile one("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\n"
                 "F1\t[Father]\tP1\t15\t16\n");
    ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, one.path(), first));
    ScriptedQuestions second;
    TempFile two("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\n"
                 "F1\t[Brother]\tB1\t15\t17\n"
                 "F1\t[Father]\tP1\t14\t14\n");
    ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, two.path(), second));
    // P1 keeps the typing it holds; the file's other one is named.
    EXPECT_EQ(second.told, (V{"Person already exists, overwrite?",
                              "Not understood or not imported:\nThe typing 14, 14 of \"D3S1358\" was not imported: "
                              "\"P1\" already holds the typing 15, 16 of that system (file import.txt, line 3)"}));
    EXPECT_EQ(project->reference_families.GetCount(), 1);
    EXPECT_EQ(FamilyText(*project),
              "family F1\n"
              " P1 F: D3S1358 15/16\n"
              " Father M:\n"  // P1 is female by its (absent) gender cells
              " B1 F: D3S1358 15/17\n"
              " pedigree Reference pedigree: 1>-1 1>3 2>-1 2>3\n"
              " pedigree Missing person: 1>-1 1>3 2>-1 2>3\n"
              "modified\n");
}

// Families as the imports leave them (linking persons, names with blanks and keywords, both
// pedigrees) come back from a saved project file as they were.
TEST(ReferenceFamilyRelationTable, SaveAndLoadKeepEveryFamily) {
    ui::headless::HeadlessHost host;
    auto project = StandardProject();
    ScriptedQuestions q;
    TempFile table("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\n"
                   "F1\t[Sister]\tS1\t15\t16\t17\t18\n"
                   "F1\t[Niece]\tN1\t14\t15\t\t\n"
                   "F2\t\tM1\t15\t16\t16\t16\n");
    ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, table.path(), q));
    project->mode = 2;
    const std::string text = ProjectFileText(*project);
    ProjectData loaded;
    std::istringstream in(text);
    bool dvi = false;
    ASSERT_EQ(ReadProjectFile(in, dvi, loaded), 1);
    loaded.modified = project->modified;
    EXPECT_EQ(FamilyText(loaded), FamilyText(*project));
    EXPECT_NE(FamilyText(loaded).find(" M1 F: D3S1358 15/16, vWA 16/16\n"), std::string::npos);
    EXPECT_EQ(ProjectFileText(loaded), text);
    host.Finish();
}

// Two single-layout names equal but for their last two characters read as one paired column; an
// amelogenin column the database holds as a system is read as its alleles and sets no sex.
TEST(ReferenceFamilyTable, HeaderEdgeCases) {
    auto project = MakeProject({{"D3S13", {{"15", 0.5}, {"16", 0.5}}}, {"AMEL", {{"X", 0.5}, {"Y", 0.5}}}});
    ScriptedQuestions q;
    TempFile file("Family id\tSample id\tD3S1358\tD3S1360\tAMEL 1\tAMEL 2\n"
                  "F\tA\t15\t16\tX\tY\n");
    ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
    EXPECT_TRUE(q.told.empty());
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons),
              (V{"A F: D3S13 15/16, AMEL X/Y"}));
}

// A file whose header or rows do not fit the chosen import is refused with one message naming the
// file and line; a text in keyword brackets never becomes a person's name.
TEST(ReferenceFamilyTable, AFileThatDoesNotFitTheImportIsRefused) {
    const std::string multiple = "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\tAMEL 1\tAMEL 2\n"
                                 "F1\t[Mother]\tM1\t15\t16\tX\tX\n"
                                 "F1\t[Sister]\tS1\t15\t15\tX\tX\n"
                                 "F1\t[Brother]\tB1\t16\t16\tX\tY\n";
    const std::string data_only = "Family id\tSample id\tD3S1358 1\tD3S1358 2\tAMEL 1\tAMEL 2\n"
                                  "F1\tM1\t15\t16\tX\tX\n";
    const std::string keyword_as_sample = "Family id\tSample id\tD3S1358 1\tD3S1358 2\n"
                                          "F1\tA\t15\t16\n"
                                          "F1\t[Mother]\t15\t16\n";
    const std::string no_system = "The header names no allele system of the database: the file does not fit this "
                                  "import. Nothing was imported. (file fam.txt, line 1)";
    struct Case { const char* name; const std::string& content; bool relations; std::string told; };
    const Case cases[] = {
        {"Data only given the Multiple layout", multiple, false, no_system},
        {"Multiple given the Data only layout", data_only, true, no_system},
        {"a relation keyword as sample id", keyword_as_sample, false,
         "The sample id \"[Mother]\" is a relation keyword: the file does not fit this import. Nothing was "
         "imported. (file fam.txt, line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = StandardProject();
        const std::string before = WholeProjectSnapshot(*project);
        TempFile file(c.content, "fam.txt");
        ScriptedQuestions q;
        EXPECT_FALSE(c.relations ? ReadReferenceFamilyRelationTable(*project, file.path(), q)
                                 : ReadReferenceFamilyTable(*project, file.path(), q));
        EXPECT_EQ(q.told, V{c.told});
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
    }
}

// What the relation table holds but the import cannot place is told once, after the import.
TEST(ReferenceFamilyRelationTable, AMisspeltKeywordIsToldWithItsLine) {
    auto project = StandardProject();
    TempFile file("Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\n"
                  "F1\t[Mother]\tM1\t15\t16\n"
                  "F1\t[Sistr]\tS1\t15\t15\n"
                  "F1\t[Brothr]\tB1\t16\t16\n",
                  "fam.txt");
    ScriptedQuestions q;
    ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, file.path(), q));
    EXPECT_EQ(q.told, V{"Not understood or not imported:\n"
                        "The relation \"[Sistr]\" of \"S1\" is not understood or cannot be placed; the sample has no "
                        "relation (file fam.txt, line 3)\n"
                        "The relation \"[Brothr]\" of \"B1\" is not understood or cannot be placed; the sample has no "
                        "relation (file fam.txt, line 4)"});
    EXPECT_EQ(project->reference_families.GetAt(1)->persons.GetCount(), 3);
}
