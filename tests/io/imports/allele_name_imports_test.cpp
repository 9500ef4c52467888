// Allele names from every import take the form the project holds them in, a name that would stand
// beside another spelling of the same allele is refused, and whatever was accepted saves and reopens
// as it was.
#include <gtest/gtest.h>

#include "../../project_round_trip.h"
#include "../../project_snapshot.h"
#include "core/project/import_options.h"
#include "core/project/mutation_matrix.h"
#include "io/imports/codis_profiles.h"
#include "io/imports/codis_reference_families.h"
#include "io/imports/dna_import.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/frequency_table.h"
#include "io/imports/reference_family_keyword.h"
#include "io/imports/reference_family_table.h"
#include "io/imports/typed_sample_import.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "ui/headless/headless_host.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

std::vector<std::string> AlleleNames(const ProjectData& project, int system) {
    std::vector<std::string> names;
    for (const AlleleRecord& a : project.GetActiveSystems()->GetAt(system)->alleles) names.push_back(a.name);
    return names;
}

std::unique_ptr<ProjectData> EmptyDatabaseProject() {
    auto project = std::make_unique<ProjectData>();
    project->databases.Append(std::make_unique<FrequencyDatabase>("Database"));
    project->active_database = 1;
    return project;
}

}  // namespace

TEST(AlleleNameImports, FrequencyTableWithTwoSpellingsOfOneAlleleIsRefused) {
    TempFile file("D3S1358\n15\t0.2\n16\t0.3\n16.0\t0.5\n", "freq.txt");
    auto project = StandardProject();
    const std::string before = WholeProjectSnapshot(*project);
    ScriptedQuestions q;
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseImportFailed);
    q.ExpectDone();
    ASSERT_EQ(q.told.size(), 1u);
    EXPECT_NE(q.told[0].find("freq.txt, line 4: allele \"16.0\" of \"D3S1358\" is held as \"16\""), std::string::npos)
        << q.told[0];
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
}

TEST(AlleleNameImports, FrequencyTableNamesAreHeldToldAndSurviveSaveAndOpen) {
    TempFile file("S\n15a\t0.25\n9.9.9\t0.25\n3000000000\t0.25\n17,2\t0.25\n", "freq.txt");
    auto project = EmptyDatabaseProject();
    ScriptedQuestions q;  // no question: a comma is a decimal mark
    ASSERT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseTableRead);
    q.ExpectDone();
    EXPECT_EQ(AlleleNames(*project, 1), (V{"9.9", "15", "17.2", "3e+09"}));
    ASSERT_EQ(q.told.size(), 1u);
    for (const char* change : {"line 2: allele \"15a\"", "line 3: allele \"9.9.9\"", "line 4: allele \"3000000000\"",
                               "line 5: allele \"17,2\""})
        EXPECT_NE(q.told[0].find(std::string("freq.txt, ") + change), std::string::npos) << q.told[0];
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, FrequencyTableOrderAndAUserMatrixSurviveSaveAndOpen) {
    // The table puts OL before the numbers; the project file's reader sorts it after them. A user
    // mutation matrix is stored by position: reordered alleles would take other alleles' rows.
    TempFile file("S\n9\t0.25\nOL\t0.25\n10\t0.5\n", "freq.txt");
    auto project = EmptyDatabaseProject();
    ScriptedQuestions q;
    ASSERT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseTableRead);
    EXPECT_EQ(AlleleNames(*project, 1), (V{"OL", "9", "10"}));
    AlleleSystem& s = *project->GetActiveSystems()->GetAt(1);
    auto matrix = std::make_shared<MutationMatrix>(3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matrix->At(i, j) = i == j ? 0.9 : (j == (i + 1) % 3 ? 0.1 : 0.0);
    s.female_model = s.male_model = 6;
    s.female_matrix = s.male_matrix = matrix;
    ASSERT_TRUE(project->ReloadSystems());
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, DnaTableTypingTwoSpellingsAnsweredAddSavesAndOpens) {
    // Penta E lacks 16: the typing "16.0,16" names one new allele, asked about once.
    TempFile file("Sample id\tPenta E\nAnna\t16.0,16\n", "dna.txt");
    auto project = StandardProject();
    ScriptedQuestions q;
    q.NewAlleleAnswer("16", 0.05).NewAlleleAnswer("16.0", 0.05);
    ImportDnaFile(file.path(), q, 1, *project);
    EXPECT_EQ(q.asked_alleles, V{"Penta E 16 (Anna)"});
    EXPECT_EQ(AlleleNames(*project, 4), (V{"5", "7", "12", "16"}));
    EXPECT_EQ(DescribeList(*project, project->persons), V{"Anna F: Penta E 16/16"});
    bool told = false;
    for (const std::string& m : q.told) told = told || m.find("dna.txt, line 2: allele \"16.0\" of \"Penta E\"") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, OddNamesTypedInADnaTableSaveAndOpen) {
    TempFile file("Sample id\tvWA 1\tvWA 2\nAnna\t15a\t9.9.9\nBert\t3000000000\t17,2\n", "dna.txt");
    auto project = StandardProject();
    ScriptedQuestions q;
    for (const char* n : {"15", "9.9", "3e+09", "17.2", "15a", "9.9.9", "3000000000", "17,2"}) q.NewAlleleAnswer(n, 0.01);
    ImportDnaFile(file.path(), q, 1, *project);
    EXPECT_EQ(AlleleNames(*project, 2), (V{"9.9", "15", "16", "17", "17.2", "18", "19", "3e+09"}));
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, CodisSpecimenTypedTwiceAtOneLocusAndALetterCaseSaveAndOpen) {
    // A specimen typed twice at vWA keeps the later typing, as the project file holds one per system
    // and reading keeps the later; "16.0" is the allele 16 and "ol" the allele OL already there.
    TempFile file(
        "<?xml version=\"1.0\"?>\n<SPECIMEN>\n<SPECIMENID>S1</SPECIMENID>\n"
        "<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>16.0</ALLELEVALUE>\n<ALLELEVALUE>17</ALLELEVALUE>\n</LOCUS>\n"
        "<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>18</ALLELEVALUE>\n<ALLELEVALUE>ol</ALLELEVALUE>\n</LOCUS>\n"
        "</SPECIMEN>\n",
        "codis.xml");
    auto project = StandardProject();
    project->GetActiveSystems()->GetAt(2)->alleles.GetAt(4)->name = "OL";  // vWA 16, 17, 18, OL
    ASSERT_TRUE(project->ReloadSystems());
    ScriptedQuestions q;
    EXPECT_EQ(ReadCodisProfiles(*project, file.path(), q, 1), 1);
    EXPECT_EQ(DescribeList(*project, project->persons), V{"S1 F: vWA 18/OL"});
    EXPECT_EQ(AlleleNames(*project, 2), (V{"16", "17", "18", "OL"}));
    bool told = false;
    for (const std::string& m : q.told)
        told = told || (m.find("codis.xml, line 6: allele \"16.0\" of \"vWA\" is held as \"16\"") != std::string::npos &&
                        m.find("codis.xml, line 12: allele \"ol\" of \"vWA\" is held as \"OL\"") != std::string::npos);
    EXPECT_TRUE(told);
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, AnOlderFileWithTwoSpellingsOfOneAlleleOpensSavesAndOpens) {
    const std::string text =
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2\n\"\"\n1\n\"P\"\n#FALSE#\n-1\n#FALSE#\n"
        "#TRUE#\n1\n1\n0\n0\n\"Known relations\"\n0\n0\n0\n0\n#FALSE# (#Databases: 1 ;Theta/Kinship/Fst: 0 )\n1\n"
        "#TRUE#\n\"db\"\n\"S\"\n0\n0\n0\n0\n2\n0.1\n0.1\n0.0\n0.0\n#FALSE#\n0\n"
        "2\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n\"16.0\"\n0.5\n\"16\"\n0.5\n";
    project_file::ReaderDialogs quiet;
    project_file::Content content;
    ASSERT_EQ(project_file::ParseProjectFile(text, quiet, content).code, 1);
    ProjectData project;
    ASSERT_EQ(project_file::ApplyContent(content, project, true).code, 1);
    EXPECT_EQ(AlleleNames(project, 1), (V{"16.0", "16"}));
    EXPECT_EQ(DescribeList(project, project.persons), V{"P M: S 16/16.0"});
    EXPECT_EQ(RoundTripDifference(project), "");
}

TEST(AlleleNameImports, TypedSamplesCountOneAlleleUnderOneName) {
    // "16.0" is the allele 16 and "ol" the allele OL: each marker counts one allele, under one name.
    const std::string text = "Sample id\tvWA\nS1\t16.0,OL\nS2\t16,ol\n";
    ItemList<PersonRecord> samples;
    ItemList<AlleleSystem> markers;
    ScriptedQuestions q;
    ASSERT_EQ(ReadTypedSampleTable(text, "typed.txt", samples, markers, q, nullptr), kTypedImportRead);
    std::string counts;
    for (const AlleleRecord& a : markers.GetAt(1)->alleles)
        counts += a.name + "x" + std::to_string(static_cast<int>(a.frequency)) + " ";
    EXPECT_EQ(counts, "16x2 OLx2 ");
    ASSERT_EQ(q.told.size(), 1u);
    EXPECT_NE(q.told[0].find("typed.txt, line 2: allele \"16.0\" of \"vWA\" is held as \"16\""), std::string::npos);
    EXPECT_NE(q.told[0].find("typed.txt, line 3: allele \"ol\" of \"vWA\" is held as \"OL\""), std::string::npos);
}

TEST(AlleleNameImports, TheNoAlleleMarkStaysOneBesideAnAlleleX) {
    // "x" marks no allele in a DNA table; an allele "X" of the system does not make it one.
    TempFile file("Sample id\tvWA 1\tvWA 2\nAnna\t17\tx\n", "dna.txt");
    auto project = StandardProject();
    project->GetActiveSystems()->GetAt(2)->alleles.GetAt(4)->name = "X";  // vWA 16, 17, 18, X
    ASSERT_TRUE(project->ReloadSystems());
    ScriptedQuestions q;
    ImportDnaFile(file.path(), q, 1, *project);
    EXPECT_EQ(DescribeList(*project, project->persons), V{"Anna F: vWA 17/17"});
}

namespace {

// StandardProject with vWA holding 16, 17, 18 and OL.
std::unique_ptr<ProjectData> ProjectWithOL() {
    auto project = StandardProject();
    project->GetActiveSystems()->GetAt(2)->alleles.GetAt(4)->name = "OL";
    EXPECT_TRUE(project->ReloadSystems());
    return project;
}

bool ToldOnce(const ScriptedQuestions& q, const std::vector<std::string>& parts, std::string& all) {
    all.clear();
    int found = 0;
    for (const std::string& m : q.told) {
        all += m + "\n";
        bool every = true;
        for (const std::string& p : parts) every = every && m.find(p) != std::string::npos;
        found += every ? 1 : 0;
    }
    return found == 1;
}

}  // namespace

TEST(AlleleNameImports, ReferenceFamilyImportsTellEveryNameTheyChange) {
    // Each reader's stage noted the changes; committing the families dropped them unsaid.
    struct Case {
        const char* name;
        const char* text;
        bool (*read)(ProjectData&, const std::string&, ImportQuestions&);
    };
    const Case cases[] = {
        {"pairs", "Family id\tSample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\nF1\tAnna\t14.0000001\t9,3\t21.0\tol\n",
         ReadReferenceFamilyTable},
        {"one column per system", "Family id\tSample id\tD3S1358\tvWA\nF1\tAnna\t14.0000001,9.30\t21.0,ol\n",
         ReadReferenceFamilyTable},
        {"relation column", "Family id\tRelation\tSample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\n"
                            "F1\tFather\tAnna\t14.0000001\t9,3\t21.0\tol\n",
         ReadReferenceFamilyRelationTable},
        {"keywords", "Sample id\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\nAnna\t14.0000001\t9,3\t21.0\tol\n",
         ReadReferenceFamilyKeywordFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = ProjectWithOL();
        TempFile file(c.text, "fams.txt");
        ScriptedQuestions q;
        q.NewAlleleAnswer("9.3", 0.05).NewAlleleAnswer("21", 0.05);
        ASSERT_TRUE(c.read(*project, file.path(), q));
        EXPECT_EQ(q.asked_alleles, (V{"D3S1358 9.3 (Anna)", "vWA 21 (Anna)"}));
        const ReferenceFamily& family = *project->reference_families.GetAt(1);
        EXPECT_NE(Describe(*project, *family.persons.GetAt(1)).find("D3S1358 14/9.3, vWA 21/OL"), std::string::npos)
            << Describe(*project, *family.persons.GetAt(1));
        std::string all;
        EXPECT_TRUE(ToldOnce(q,
                             {"fams.txt, line 2: allele \"14.0000001\" of \"D3S1358\" is held as \"14\"",
                              " of \"D3S1358\" is held as \"9.3\"",
                              "fams.txt, line 2: allele \"21.0\" of \"vWA\" is held as \"21\"",
                              "fams.txt, line 2: allele \"ol\" of \"vWA\" is held as \"OL\""},
                             all))
            << all;
        EXPECT_EQ(RoundTripDifference(*project), "");
    }
}

TEST(AlleleNameImports, CodisReferenceFamiliesTellEveryNameTheyChange) {
    TempFile file(
        "<?xml version=\"1.0\"?>\n<SPECIMEN>\n<SPECIMENID>F1</SPECIMENID>\n"
        "<SPECIMENCATEGORY>Biological Child</SPECIMENCATEGORY>\n"
        "<LOCUS>\n<LOCUSNAME>D3S1358</LOCUSNAME>\n<ALLELEVALUE>15.0</ALLELEVALUE>\n<ALLELEVALUE>1.6e1</ALLELEVALUE>\n"
        "</LOCUS>\n<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>ol</ALLELEVALUE>\n<ALLELEVALUE>17</ALLELEVALUE>\n"
        "</LOCUS>\n</SPECIMEN>\n",
        "families.xml");
    auto project = ProjectWithOL();
    ScriptedQuestions q;
    ASSERT_EQ(ReadCodisReferenceFamilies(file.path(), q, *project), 1);
    const ReferenceFamily& family = *project->reference_families.GetAt(1);
    EXPECT_EQ(Describe(*project, *family.persons.GetAt(1)), "F1 F: D3S1358 15/16, vWA OL/17");
    std::string all;
    EXPECT_TRUE(ToldOnce(q,
                         {"families.xml, line 7: allele \"15.0\" of \"D3S1358\" is held as \"15\"",
                          "families.xml, line 8: allele \"1.6e1\" of \"D3S1358\" is held as \"16\"",
                          "families.xml, line 12: allele \"ol\" of \"vWA\" is held as \"OL\""},
                         all))
        << all;
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, ACellOfThreePartsIsRefusedWithFileLineAndColumn) {
    // Split at its first comma, "9,3,10" became 9 and 3.1: a cell holds two alleles, no more.
    auto family = std::make_unique<ReferenceFamily>("F1");
    family->persons.Append(std::make_unique<PersonRecord>("Old"));
    auto project = StandardProject();
    project->reference_families.Append(std::move(family));
    const std::string before = WholeProjectSnapshot(*project);
    TempFile file("Family id\tSample id\tD3S1358\tvWA\nF1\tAnna\t14,15\t16,17\nF1\tBert\t14,15\t9,3,10\n", "fams.txt");
    ScriptedQuestions q;
    EXPECT_FALSE(ReadReferenceFamilyTable(*project, file.path(), q));
    EXPECT_EQ(q.told, V{"fams.txt, line 3, column 4: the cell of \"vWA\" for \"Bert\" holds \"9,3,10\", expected two "
                        "alleles as \"12,14\". Nothing was imported."});
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    // A cell of one allele is no pair either: before, it was left out without a word.
    TempFile one("Family id\tSample id\tD3S1358\tvWA\nF1\tAnna\t14,15\t16\n", "fams.txt");
    ScriptedQuestions again;
    EXPECT_FALSE(ReadReferenceFamilyTable(*project, one.path(), again));
    EXPECT_EQ(again.told, V{"fams.txt, line 2, column 4: the cell of \"vWA\" for \"Anna\" holds \"16\", expected two "
                            "alleles as \"12,14\". Nothing was imported."});
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
}

TEST(AlleleNameImports, ALastLineEndingInACarriageReturnTypesNoNewAllele) {
    // The last line "Anna 17 OL<CR>" without its LF: the CR made an allele "OL\r" beside OL.
    TempFile file("Sample id\tvWA 1\tvWA 2\nAnna\t17\tOL\r", "dna.txt");
    auto project = ProjectWithOL();
    ScriptedQuestions q;  // no new-allele question expected
    ImportDnaFile(file.path(), q, 1, *project);
    EXPECT_EQ(DescribeList(*project, project->persons), V{"Anna F: vWA 17/OL"});
    EXPECT_EQ(AlleleNames(*project, 2), (V{"16", "17", "18", "OL"}));
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, LookAlikeNamesAreOneAllele) {
    // "-1.0" is the allele -1 and "OL " with its blank is OL: a DNA table finds them, and a frequency
    // table holding both spellings is refused.
    auto project = ProjectWithOL();
    project->GetActiveSystems()->GetAt(2)->alleles.GetAt(1)->name = "-1";  // vWA -1, 17, 18, OL
    ASSERT_TRUE(project->ReloadSystems());
    TempFile dna("Sample id\tvWA 1\tvWA 2\nAnna\t-1.0\tOL \n", "dna.txt");
    ScriptedQuestions q;
    ImportDnaFile(dna.path(), q, 1, *project);
    EXPECT_EQ(DescribeList(*project, project->persons), V{"Anna F: vWA -1/OL"});
    std::string all;
    EXPECT_TRUE(ToldOnce(q, {"dna.txt, line 2: allele \"-1.0\" of \"vWA\" is held as \"-1\"",
                             "dna.txt, line 2: allele \"OL \" of \"vWA\" is held as \"OL\""},
                         all))
        << all;
    EXPECT_EQ(RoundTripDifference(*project), "");

    for (const char* table : {"S\n-1\t0.5\n-1.0\t0.5\n", "S\nOL\t0.5\nOL \t0.5\n"}) {
        TempFile file(table, "freq.txt");
        auto empty = EmptyDatabaseProject();
        const std::string before = WholeProjectSnapshot(*empty);
        ScriptedQuestions refused;
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *empty, file.path(), 1, refused), kDatabaseImportFailed);
        ASSERT_EQ(refused.told.size(), 1u);
        EXPECT_NE(refused.told[0].find("freq.txt, line 3: allele"), std::string::npos) << refused.told[0];
        EXPECT_EQ(WholeProjectSnapshot(*empty), before);
    }
}

TEST(AlleleNameImports, AnOlderSystemHoldingANameInTwoLetterCasesFindsEachAsWritten) {
    // Such a system came from an older file; a lookup ignoring case found "A" for a typed "a".
    auto project = MakeProject({{"S", {{"A", 0.25}, {"a", 0.25}, {"B", 0.5}}}});
    TempFile file("Sample id\tS 1\tS 2\nAnna\ta \tA\n", "dna.txt");
    ScriptedQuestions q;
    ImportDnaFile(file.path(), q, 1, *project);
    EXPECT_EQ(DescribeList(*project, project->persons), V{"Anna F: S a/A"});
    std::string all;
    EXPECT_TRUE(ToldOnce(q, {"dna.txt, line 2: allele \"a \" of \"S\" is held as \"a\""}, all)) << all;

    ItemList<PersonRecord> samples;
    ItemList<AlleleSystem> markers;
    markers.Append(std::make_unique<AlleleSystem>("S"));
    markers.GetAt(1)->alleles.Append(std::make_unique<AlleleRecord>("A", 0.0));
    markers.GetAt(1)->alleles.Append(std::make_unique<AlleleRecord>("a", 0.0));
    ScriptedQuestions typed;
    ASSERT_EQ(ReadTypedSampleTable("Sample id\tS\nS1\ta,A\nS2\ta ,b\n", "typed.txt", samples, markers, typed, nullptr),
              kTypedImportRead);
    std::string counts;
    for (const AlleleRecord& a : markers.GetAt(1)->alleles)
        counts += a.name + "x" + std::to_string(static_cast<int>(a.frequency)) + " ";
    EXPECT_EQ(counts, "Ax1 ax2 bx1 ");
}

TEST(AlleleNameImports, PersonsImportedIntoAFamilyTakeANameNoMemberHolds) {
    // A DNA table into family F (import kind 8): "anna" beside the member "Anna", and "Bert" twice, were
    // two members one name, whose relations a saved file gave to the first.
    auto project = StandardProject();
    auto family = std::make_unique<ReferenceFamily>("F");
    family->persons.Append(std::make_unique<PersonRecord>("Anna"));
    project->reference_families.Append(std::move(family));
    TempFile file("Sample id\tvWA 1\tvWA 2\nanna\t16\t17\nBert\t17\t18\nBert\t16\t16\n", "dna.txt");
    ScriptedQuestions q;
    ImportDnaFile(file.path(), q, 8, *project);
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons),
              (V{"Anna F:", "anna 2 F: vWA 16/17", "Bert F: vWA 17/18", "Bert 2 F: vWA 16/16"}));
    std::string all;
    EXPECT_TRUE(ToldOnce(q, {std::string(kMembersRenamedNotice), "dna.txt, line 2: \"anna\" is held as \"anna 2\"",
                             "dna.txt, line 4: \"Bert\" is held as \"Bert 2\""},
                         all))
        << all;
    EXPECT_EQ(RoundTripDifference(*project), "");
}

TEST(AlleleNameImports, ANoAlleleMarkWithABlankIsStillOne) {
    // "x " would otherwise be held as "x" and found as the allele X; it marks no allele, as "x" does.
    auto project = StandardProject();
    project->GetActiveSystems()->GetAt(2)->alleles.GetAt(4)->name = "X";  // vWA 16, 17, 18, X
    ASSERT_TRUE(project->ReloadSystems());
    TempFile file("Sample id\tvWA 1\tvWA 2\tD3S1358 1\tD3S1358 2\nAnna\t17\tx \t0 \t15\n", "dna.txt");
    ScriptedQuestions q;
    ImportDnaFile(file.path(), q, 1, *project);
    EXPECT_EQ(DescribeList(*project, project->persons), V{"Anna F: vWA 17/17, D3S1358 15/15"});
}
