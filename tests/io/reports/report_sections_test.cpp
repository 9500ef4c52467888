#include "io/reports/report_sections.h"

#include <gtest/gtest.h>

#include <sstream>

#include "io/reports/report_case.h"

TEST(RelationPersonText, NamedExtraAndMissingPersons) {
    ItemList<PersonRecord> persons;
    AddPerson(persons, "Anna", 0, -1, false, {});
    AddPerson(persons, "Bert", 1, -1, false, {});
    AddPerson(persons, "A name longer than twenty", 1, -1, false, {});
    struct Case { int index; bool one_based; const char* text; };
    const Case cases[] = {
        {0, false, "Anna"},
        {2, false, "A name longer tha..."},
        {3, false, "Extra female 1"},
        {4, false, "Extra male 1"},
        {5, false, "Extra male 2"},
        {-1, false, "Missing person"},
        {1, true, "Anna"},
        {4, true, "Extra female 1"},
        {5, true, "Extra male 1"},
        {-1, true, "Missing person"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(RelationPersonText(c.index, 1, persons, c.one_based), c.text);
    }
    // An index below -1 names nobody; it must not be looked up.
    EXPECT_EQ(RelationPersonText(-3, 1, persons, false), "Unknown person -3");
}

TEST(WriteRelationsTable, DirectFlagAndPadding) {
    ItemList<PersonRecord> persons;
    AddPerson(persons, "Anna", 0, -1, false, {});
    AddPerson(persons, "Bert", 1, -1, false, {});
    ItemList<RelationRecord> relations;
    relations.Append(new RelationRecord{0, 1, 1});
    relations.Append(new RelationRecord{2, 1, 0});
    std::ostringstream out;
    WriteRelationsTable(out, 0, relations, persons, false);
    EXPECT_EQ(out.str(),
              "| Parent                    Child\n"
              "| ------                    -----\n"
              "| Anna                      Bert (Direct/Identity)\n"
              "| Extra male 1              Bert\n");
}

TEST(WritePersonsTable, LongNameYearAndChildColumns) {
    ItemList<PersonRecord> persons;
    AddPerson(persons, "A name of exactly 25 char", 0, 1999, true, {}).consider_dropout = true;
    std::ostringstream out;
    WritePersonsTable(out, persons);
    // Cut within the name column, so that the gender column stays in line.
    EXPECT_NE(out.str().find("| A name of exactly...    Female         1999 (Is child)      Yes\n"),
              std::string::npos);
}

TEST(WritePedigreeDetails, NinesSentinelsAndZeroReference) {
    auto project = MakeReportCase();
    PedigreeRecord& paternity = *project->pedigrees.GetAt(1);
    PedigreeRecord& unrelated = *project->pedigrees.GetAt(2);
    paternity.posterior = 1.0 - 1e-12;
    unrelated.posterior = 0.0;                 // no posterior ratio can be formed
    paternity.system_likelihoods = {-1.0, 0.0001};  // zero at D3S1358
    paternity.ln_likelihood = 0.0;
    unrelated.system_likelihoods = {0.0056, 0.0};  // a zero reference likelihood
    project->GetActiveDatabase()->systems.GetAt(2)->included = false;
    std::ostringstream out;
    out.precision(project->decimals);
    WritePedigreeDetails(out, *project, project->pedigrees, project->persons, project->databases,
                         project->known_relations);
    const std::string text = out.str();
    EXPECT_NE(text.find("| Posterior probability: >0.9999999999\n"), std::string::npos);
    EXPECT_NE(text.find("| Posterior ratio versus Unrelated: -\n"), std::string::npos);
    EXPECT_NE(text.find("| Ln likelihood: -inf\n"), std::string::npos);
    EXPECT_NE(text.find("| D3S1358         0                   0.0000000000e+00\n"), std::string::npos);
    EXPECT_NE(text.find("| vWA             0.0001              - (Excluded)\n"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
}

// The -1.0 mark stands for a zero likelihood only where the calculation used the system; a
// system left out (not included, typed by no one, or DNA data not in use) keeps the text 1.
TEST(WritePedigreeDetails, ZeroLikelihoodOnlyWhereTheSystemWasUsed) {
    struct Case {
        const char* name;
        void (*change)(ProjectData&);
        bool zero;
    };
    const Case cases[] = {
        {"used", [](ProjectData&) {}, true},
        {"not included", [](ProjectData& p) { p.GetActiveDatabase()->systems.GetAt(1)->included = false; }, false},
        {"typed by no one",
         [](ProjectData& p) {
             for (PersonRecord& person : p.persons) person.dna.RemoveIf([](const DnaObservation& o) { return o.system == 1; });
         },
         false},
        {"DNA data not in use", [](ProjectData& p) { p.GetParameters()->use_case_dna = false; }, false},
        {"not calculated", [](ProjectData& p) { p.pedigrees.GetAt(3)->lr = -1.0; }, false},
    };
    for (const Case& c : cases) {
        auto project = MakeReportCase();
        c.change(*project);
        std::ostringstream out;
        out.precision(project->decimals);
        WritePedigreeDetails(out, *project, project->pedigrees, project->persons, project->databases,
                         project->known_relations);
        const std::string text = out.str();
        const std::string block = text.substr(text.find("| Pedigree: Half siblings"));
        EXPECT_EQ(block.find("| Ln likelihood: -inf\n") != std::string::npos, c.zero) << c.name;
        EXPECT_EQ(block.find("| Ln likelihood: 0\n") != std::string::npos, !c.zero) << c.name;
        EXPECT_EQ(block.find("| D3S1358         0 ") != std::string::npos, c.zero) << c.name;
        EXPECT_EQ(block.find("| D3S1358         1 ") != std::string::npos, !c.zero) << c.name;
    }
}

TEST(WritePedigreeDetails, SmallRatiosInExponentForm) {
    auto project = MakeReportCase();
    project->pedigrees.GetAt(2)->system_likelihoods = {0.625, 0.05832};
    project->pedigrees.GetAt(1)->system_likelihoods = {0.0625, 0.05832};  // 0.1 is not below 0.1
    project->pedigrees.GetAt(3)->system_likelihoods = {0.0555, 0.05832};
    std::ostringstream out;
    WritePedigreeDetails(out, *project, project->pedigrees, project->persons, project->databases,
                         project->known_relations);
    EXPECT_NE(out.str().find("| D3S1358         0.0625              0.1\n"), std::string::npos);
    EXPECT_NE(out.str().find("| D3S1358         0.0555              8.8800000000e-02\n"), std::string::npos);
    EXPECT_NE(out.str().find("| vWA             0.05832             1\n"), std::string::npos);
}

TEST(WritePedigreeDetails, FirstPedigreeIsReferenceWhenNoneIsFlagged) {
    auto project = MakeReportCase();
    project->pedigrees.GetAt(2)->reference = false;
    std::ostringstream out;
    WritePedigreeDetails(out, *project, project->pedigrees, project->persons, project->databases,
                         project->known_relations);
    EXPECT_NE(out.str().find("| Likelihood ratio versus Paternity: "), std::string::npos);
    EXPECT_EQ(out.str().find("versus Unrelated"), std::string::npos);
}

TEST(WriteSettingsAndSystems, AlleleIndexZeroAndOutOfRangeGiveAPlaceholder) {
    auto project = MakeReportCase();
    project->persons.GetAt(1)->dna.GetAt(1)->allele1 = 0;
    project->persons.GetAt(2)->dna.GetAt(1)->allele2 = 9;  // beyond the three alleles
    std::ostringstream out;
    WriteSettingsAndSystems(*project, out, nullptr, false);
    EXPECT_NE(out.str().find("| Mother:          -, 16\n"), std::string::npos);
    EXPECT_NE(out.str().find("| Child:           15, -\n"), std::string::npos);
}

TEST(WriteSettingsAndSystems, BriefFormLogisticDropoutAndForcedMaf) {
    auto project = MakeReportCase();
    project->force_minor_allele_frequency = true;
    project->logistic_dropout = true;
    std::ostringstream full;
    WriteSettingsAndSystems(*project, full, nullptr, false);
    EXPECT_NE(full.str().find("| Force MAF: Enabled\n| Model logistic dropout = Yes\n| Beta0 = 20\n"
                              "| Beta1 = -5\n| Generation parameter = 5\n"),
              std::string::npos);
    std::ostringstream brief;
    WriteSettingsAndSystems(*project, brief, nullptr, true);
    EXPECT_EQ(brief.str().find("logistic"), std::string::npos);
    EXPECT_EQ(brief.str().find("Observations"), std::string::npos);
    EXPECT_NE(brief.str().find("| Kinship (Theta) = 0\n| Force MAF: Enabled\n*"), std::string::npos);
}

TEST(WriteSettingsAndSystems, GivenPersonsOrTheCasePersons) {
    auto project = MakeReportCase();
    ItemList<PersonRecord> others;
    AddPerson(others, "Victim", 1, -1, false, {{2, 1, 1}});
    std::ostringstream out;
    WriteSettingsAndSystems(*project, out, &others, false);
    EXPECT_EQ(out.str().find("Mother"), std::string::npos);
    EXPECT_NE(out.str().find("| Victim: \n"), std::string::npos);          // no D3S1358 typing
    EXPECT_NE(out.str().find("| Victim: " + std::string(9, ' ') + "14, 14\n"), std::string::npos);
    ItemList<PersonRecord> empty;
    std::ostringstream fallback;
    WriteSettingsAndSystems(*project, fallback, &empty, false);
    EXPECT_NE(fallback.str().find("| Mother:          15, 16\n"), std::string::npos);
}

TEST(FirstObservation, ReadsPackedPersons) {
    ItemList<PersonRecord> persons;
    PersonRecord& person = AddPerson(persons, "Packed", 0, -1, false, {{2, 1, 3}, {2, 2, 2}});
    person.PackDnaData();
    std::optional<DnaObservation> observation = FirstObservation(person, 2);
    ASSERT_TRUE(observation.has_value());
    EXPECT_EQ(observation->allele1, 1);
    EXPECT_EQ(observation->allele2, 3);
    EXPECT_FALSE(FirstObservation(person, 1).has_value());
}
