#include "io/reports/r_script.h"

#include <gtest/gtest.h>

#include "core/project/system_registration.h"
#include "io/reports/report_case.h"
#include "io/reports/r_script_text.h"

namespace {

RScriptOptions Everything() { return {true, true, true, true, true, true}; }

const char* const kHeader =
    "#Start the Genarium package\n#It must be already downloaded with e.g.\n"
    "#install.packages(Genarium)\nlibrary(Genarium)\n";

}  // namespace

TEST(RScript, SmallCaseMatchesTheExpectedFile) {
    auto project = MakeReportCase();
    RScript script = ComposeRScript(*project, Everything());
    EXPECT_TRUE(script.complete);
    EXPECT_EQ(script.text, ReadFixture("trio_script.R"));
}

TEST(RScript, FatherOfTheSecondPerson) {
    ProjectData project;
    AddPerson(project.persons, "A", 1, -1, false, {});
    AddPerson(project.persons, "B", 0, -1, false, {});
    auto pedigree = std::make_unique<PedigreeRecord>("A father of B");
    pedigree->relations.Append(new RelationRecord{0, 1, 0});
    project.pedigrees.Append(std::move(pedigree));
    RScriptOptions options;
    options.persons = options.pedigrees = true;
    EXPECT_EQ(ComposeRScript(project, options).text,
              std::string(kHeader) +
                  "#Define the persons involved in the case\n"
                  "persons <- c(\"A\", \"B\")\n"
                  "sex <- c(\"male\", \"female\")\n"
                  "#Define the alternative pedigrees\n"
                  "ped1 <- GenariumPedigree(id=persons, dadid=c(NA,\"A\"), momid=c(NA,NA), sex=c(\"male\", \"female\"))\n"
                  "pedigrees <- list(ped1)\n");
}

TEST(RScript, OnlyTheDatabaseWithSilentAllele) {
    auto project = MakeReportCase();
    AlleleSystem& d3 = *project->GetActiveDatabase()->systems.GetAt(1);
    d3.alleles.RemoveAt(3);
    d3.alleles.GetAt(1)->name = "15";
    d3.alleles.GetAt(1)->frequency = 0.6;
    d3.alleles.GetAt(2)->frequency = 0.4;
    d3.silent_frequency = 0.01;
    d3.male_model = 4;
    d3.female_rate = 0.002;
    project->GetActiveDatabase()->systems.RemoveAt(2);
    RScriptOptions options;
    options.database = true;
    EXPECT_EQ(ComposeRScript(*project, options).text,
              std::string(kHeader) +
                  "# Define a marker with four alleles with the given frequencies\n"
                  "locus1 <- GenariumLocus(frequencies=c(0.6000000000,0.4000000000,0.01), name=\"D3S1358\", "
                  "allelenames=c(\"15\",\"16\",\"silent\"), femaleMutationRate = 0.002, maleMutationRate = 0,"
                  "femaleMutationRange = 0.1, maleMutationRange = 0.1, maleMutationModel=\"Stationary\", "
                  "femaleMutationModel=\"Equal\")\n"
                  "loci <- list(locus1)\n");
}

TEST(RScript, NamesAreQuotedSafely) {
    ProjectData project;
    AddPerson(project.persons, "O\"Neil\"); system(\"rm -rf x", 1, -1, false, {});
    auto pedigree = std::make_unique<PedigreeRecord>("P \"1\"");
    project.pedigrees.Append(std::move(pedigree));
    RScriptOptions options;
    options.persons = options.pedigrees = options.plot = true;
    const std::string text = ComposeRScript(project, options).text;
    EXPECT_NE(text.find("persons <- c(\"O\\\"Neil\\\"); system(\\\"rm -rf x\")\n"), std::string::npos);
    EXPECT_NE(text.find("plot(ped1);title(\"ped1, P \\\"1\\\"\")\n"), std::string::npos);
}

TEST(RScript, ParentsAreNamedPersonsOnly) {
    // A relation whose parent index equals the number of named persons points at an extra person,
    // not at a person of the list.
    ProjectData project;
    AddPerson(project.persons, "A", 1, -1, false, {});
    AddPerson(project.persons, "B", 0, -1, false, {});
    auto pedigree = std::make_unique<PedigreeRecord>("P");
    pedigree->relations.Append(new RelationRecord{2, 1, 0});
    pedigree->relations.Append(new RelationRecord{-1, 0, 0});
    project.pedigrees.Append(std::move(pedigree));
    RScriptOptions options;
    options.pedigrees = true;
    EXPECT_NE(ComposeRScript(project, options).text.find("dadid=c(NA,NA), momid=c(NA,NA)"), std::string::npos);
}

TEST(RScript, FirstFatherAndMotherFoundAreKept) {
    auto project = MakeReportCase();
    // The known relation repeated in a pedigree gives the mother once.
    project->pedigrees.GetAt(1)->relations.Append(new RelationRecord{0, 1, 0});
    RScriptOptions options;
    options.pedigrees = true;
    EXPECT_NE(ComposeRScript(*project, options).text.find(
                  "ped1 <- GenariumPedigree(id=persons, dadid=c(NA,\"Alleged father\",NA), momid=c(NA,\"Mother\",NA)"),
              std::string::npos);
}

TEST(RScript, ExtraPersonsStopTheScript) {
    auto project = MakeReportCase();
    project->pedigrees.GetAt(2)->SetExtraMaleCount(1);
    project->pedigrees.GetAt(2)->extra_males = 1;
    RScript script = ComposeRScript(*project, Everything());
    EXPECT_FALSE(script.complete);
    EXPECT_NE(script.text.find("ped1 <- "), std::string::npos);
    EXPECT_EQ(script.text.find("ped2 <- "), std::string::npos);
    EXPECT_EQ(script.text.find("GenariumLocus"), std::string::npos);
}

TEST(RScript, CustomMatrixMatchesTheAlleleNamesWritten) {
    auto project = MakeReportCase();
    AlleleSystem& d3 = *project->GetActiveDatabase()->systems.GetAt(1);
    d3.silent_frequency = 0.05;
    d3.male_model = 6;
    // The user's male matrix over the three alleles and the silent allele, as the engines take it.
    auto matrix = std::make_shared<MutationMatrix>(4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matrix->At(i, j) = i == j ? 0.998 : 0.001;
    matrix->At(3, 3) = 1.0;
    d3.male_matrix = matrix;
    RScriptOptions options;
    options.database = true;
    const RScript script = ComposeRScript(*project, options);
    EXPECT_EQ(script.error, "");
    const std::string& text = script.text;
    EXPECT_NE(text.find("allelenames=c(\"15\",\"16\",\"17\",\"silent\")"), std::string::npos);
    EXPECT_NE(text.find(", maleMutationModel=\"custom\", maleMutationMatrix = matrix(c("
                        "0.998,0.001,0.001,0,0.001,0.998,0.001,0,0.001,0.001,0.998,0,0,0,0,1), 4, 4, byrow=TRUE)"),
              std::string::npos);
}

// A user matrix the engines refuse (none, or one whose size does not fit the alleles and the silent
// allele) stops the script with a message naming the system and the side; no zeros are written.
TEST(RScript, UserMatrixTheEnginesRefuseStopsTheScript) {
    struct Case {
        const char* name;
        int size;  // 0: no matrix
        double silent;
    };
    for (const Case& c : {Case{"none", 0, 0.0}, Case{"one row short of the silent allele", 3, 0.05},
                          Case{"one row too many", 4, 0.0}}) {
        auto project = MakeReportCase();
        AlleleSystem& d3 = *project->GetActiveDatabase()->systems.GetAt(1);
        d3.silent_frequency = c.silent;
        d3.female_model = 6;
        if (c.size > 0) {
            auto matrix = std::make_shared<MutationMatrix>(c.size);
            for (int i = 0; i < c.size; ++i) matrix->At(i, i) = 1.0;
            d3.female_matrix = matrix;
        }
        RScriptOptions options;
        options.database = true;
        const RScript script = ComposeRScript(*project, options);
        EXPECT_NE(script.error.find("female mutation matrix of D3S1358"), std::string::npos) << c.name;
        EXPECT_EQ(script.text, "") << c.name;
        EXPECT_NE(MakeEngineSystemArguments(d3, false).error, "") << c.name;  // the engines refuse it too
    }
}

TEST(RScript, ReferenceKinshipAndMissingTypings) {
    auto project = MakeReportCase();
    project->pedigrees.GetAt(2)->reference = false;
    project->GetParameters()->theta = 0.01;
    project->persons.GetAt(1)->dna.GetAt(2)->allele2 = 0;   // no allele
    project->persons.GetAt(3)->dna.RemoveAt(1);              // not typed at D3S1358
    const std::string text = ComposeRScript(*project, Everything()).text;
    EXPECT_NE(text.find("result <- GenariumPosterior(pedigrees, loci, datamatrix, ref=2, kinship=0.01)\nresult\n"),
              std::string::npos);
    EXPECT_NE(text.find("locus1.1=c(\"15\",\"15\",NA), locus1.2=c(\"16\",\"17\",NA), "
                        "locus2.1=c(\"17\",\"17\",\"18\"), locus2.2=c(NA,\"18\",\"18\")"),
              std::string::npos);
    project->pedigrees.GetAt(3)->reference = true;
    EXPECT_NE(ComposeRScript(*project, Everything()).text.find("ref=3, kinship"), std::string::npos);
}

TEST(RScript, ResultsNeedThePedigreesSwitch) {
    auto project = MakeReportCase();
    RScriptOptions options = Everything();
    options.pedigrees = false;
    EXPECT_EQ(ComposeRScript(*project, options).text.find("GenariumPosterior"), std::string::npos);
}

// The script names the systems that the program's LR left out; R computes with every locus. A name
// that would break the comment shows as the systems' list shows it.
TEST(RScript, SaysWhichSystemsTheLrLeftOut) {
    auto project = MakeReportCase();
    RScriptOptions options;
    options.database = true;
    const std::string all_in = ComposeRScript(*project, options).text;
    EXPECT_EQ(all_in.find("Left out"), std::string::npos);
    EXPECT_EQ(all_in.find("without the DNA data"), std::string::npos);

    AlleleSystem& vwa = *project->GetActiveDatabase()->systems.GetAt(2);
    vwa.included = false;
    vwa.name = "vWA\nsystem(\"touch x\")\xE2\x80\xAE";
    const std::string text = ComposeRScript(*project, options).text;
    EXPECT_NE(text.find("locus2 <- GenariumLocus("), std::string::npos);  // written all the same
    EXPECT_NE(text.find("loci <- list(locus1,locus2)\n"
                        "# Left out of the LR that Genarium computed, which R computes with every locus above:\n"
                        "#   locus2: vWA\\nsystem(\"touch x\")\\u202E\n"),
              std::string::npos);

    project->GetParameters()->use_case_dna = false;
    EXPECT_NE(ComposeRScript(*project, options).text.find(
                  "loci <- list(locus1,locus2)\n"
                  "# Genarium computed its LR without the DNA data; R computes with every locus above\n"),
              std::string::npos);
}

// No R text holds NUL: a name holding one that the script would write stops it with a message
// naming it; one the script does not write stops nothing.
TEST(RScript, NameHoldingNulStopsTheScript) {
    struct Case {
        const char* what;
        void (*spoil)(ProjectData&);
        RScriptOptions options;
        std::string message;
    };
    const std::string nul("A\0B", 3);
    const std::vector<Case> cases = {
        {"person", [](ProjectData& p) { p.persons.GetAt(2)->name.assign("A\0B", 3); }, {true, false, false, false, false, false},
         "Cannot export the person \"A\\x00B\": an R text cannot hold its NUL character (\\x00)."},
        {"parent", [](ProjectData& p) { p.persons.GetAt(3)->name.assign("A\0B", 3); }, {false, true, false, false, false, false},
         "Cannot export the person \"A\\x00B\": an R text cannot hold its NUL character (\\x00)."},
        {"pedigree in a title", [](ProjectData& p) { p.pedigrees.GetAt(1)->name.assign("A\0B", 3); },
         {false, true, true, false, false, false},
         "Cannot export the pedigree \"A\\x00B\": an R text cannot hold its NUL character (\\x00)."},
        {"system", [](ProjectData& p) { p.GetActiveDatabase()->systems.GetAt(1)->name.assign("A\0B", 3); },
         {false, false, false, true, false, false},
         "Cannot export the allele system \"A\\x00B\": an R text cannot hold its NUL character (\\x00)."},
        {"allele in the database", [](ProjectData& p) { p.GetActiveDatabase()->systems.GetAt(2)->alleles.GetAt(1)->name.assign("A\0B", 3); },
         {false, false, false, true, false, false},
         "Cannot export the allele \"A\\x00B\" of \"vWA\": an R text cannot hold its NUL character (\\x00)."},
        {"allele in the case DNA", [](ProjectData& p) { p.GetActiveDatabase()->systems.GetAt(1)->alleles.GetAt(1)->name.assign("A\0B", 3); },
         {false, false, false, false, true, false},
         "Cannot export the allele \"A\\x00B\" of \"D3S1358\": an R text cannot hold its NUL character (\\x00)."},
    };
    for (const Case& c : cases) {
        auto project = MakeReportCase();
        c.spoil(*project);
        const RScript script = ComposeRScript(*project, c.options);
        EXPECT_EQ(script.error, c.message) << c.what;
        EXPECT_EQ(script.text, "") << c.what;
    }
    // A pedigree with extra persons ends the script early; the name written before it still stops it.
    {
        auto project = MakeReportCase();
        project->persons.GetAt(2)->name = nul;
        project->pedigrees.GetAt(1)->SetExtraMaleCount(1);
        const RScript script = ComposeRScript(*project, {true, true, false, false, false, false});
        EXPECT_EQ(script.error, "Cannot export the person \"A\\x00B\": an R text cannot hold its NUL character (\\x00).");
        EXPECT_EQ(script.text, "");
    }
    // The pedigree's name is written only in a plot title; a child is never written as a parent.
    auto project = MakeReportCase();
    project->pedigrees.GetAt(1)->name = nul;
    project->persons.GetAt(2)->name = nul;
    RScriptOptions options;
    options.pedigrees = true;
    const RScript script = ComposeRScript(*project, options);
    EXPECT_EQ(script.error, "");
    EXPECT_NE(script.text.find("ped1 <- "), std::string::npos);
}

// A case too wide for a line of R's console reader is written over several lines.
TEST(RScript, LongListsKeepLinesShort) {
    auto project = MakeReportCase();
    for (int k = 0; k < 300; ++k) AddPerson(project->persons, "Person " + std::to_string(k) + " \xE2\x80\xAE", k % 2, -1, false, {{1, 1, 2}});
    const std::string text = ComposeRScript(*project, Everything()).text;
    std::size_t longest = 0;
    std::size_t lines = 0;
    for (std::size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1, ++lines)
        longest = std::max(longest, end - begin);
    EXPECT_LE(longest, kRLineBytes);
    EXPECT_GT(lines, 30u);  // 27 unwrapped
    EXPECT_NE(text.find("persons <- c(\"Mother\", \"Child\", \"Alleged father\", \"Person 0 \\u{202E}\""),
              std::string::npos);
}
