// Keyword families read from files and searched against one victim, through the older search:
// the family's members become the reference persons, its reference-pedigree links among members
// the reference pedigree, its template the hypothesis. Values by hand, with ten alleles of
// frequency p = 0.1, the victim V1 1/1 and the sample 1/2:
//   parent or child:              P(1/1 | 1/2) / P(1/1) = (1/2 x p) / p^2 = 5
//   full sibling (k 1/4, 1/2, 1/4): 1/4 + 1/2 x 5 + 1/4 x 0 = 2.75 (one shared allele gives 5, two give 0)
//   half sibling, grandparent, uncle or aunt, niece (k1 = 1/2): 1/2 + 1/2 x 5 = 3
//   direct match, sample 1/1: 1 / P(1/1) = 100 (DVI search only: the older search has no direct term)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_search.h"
#include "dvi/older_dvi_search.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/reference_family_keyword.h"
#include "older_dvi_test_support.h"

using namespace older_dvi_test;

namespace {

class NoQuestions : public ImportQuestions {
public:
    bool AskYesNo(const std::string&) override { return false; }
    bool AskOkCancel(const std::string&) override { return false; }
    void Tell(const std::string& text) override { ADD_FAILURE() << text; }
    std::optional<double> NewAllele(const NewAlleleQuery& q) override {
        ADD_FAILURE() << q.allele_name;
        return std::nullopt;
    }
    std::vector<int> PickSamples(const std::vector<std::string>&) override { return {}; }
};

// Reads a keyword file of the given lines (after the header of system S1) into the project, as
// the import does; false when the import refused it.
bool ReadKeywordText(ProjectData& project, const std::string& lines) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("genarium-keyword-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "Sample id\tS1 1\tS1 2\n" << lines;
    NoQuestions questions;
    const bool read = ReadReferenceFamilyKeywordFile(project, path.string(), questions);
    std::filesystem::remove(path);
    return read;
}

// The project's first reference family as the older wizard's case: its members become the
// reference persons, its template the hypothesis. Links to the untyped missing person leave the
// reference likelihood unchanged, so the reference pedigree keeps the links among members.
void MoveFamilyToOlderCase(ProjectData& project) {
    ReferenceFamily& family = *project.reference_families.GetAt(1);
    while (!family.persons.IsEmpty()) project.dvi_reference_persons.Append(family.persons.Release(1));
    for (const RelationRecord& r : family.pedigrees.GetAt(1)->relations)
        if (r.parent != -1 && r.child != -1) project.dvi_relations.Append(std::make_unique<RelationRecord>(r));
    project.dvi_pedigrees.Append(family.pedigrees.Release(2));
}

// The LR of V1 (typed a/b) under the family that the keyword file with one sample 1/2 gives.
double KeywordLr(const std::string& keyword, int a, int b) {
    auto project = TenAlleleProject();
    EXPECT_TRUE(ReadKeywordText(*project, keyword + "\nSample\t1\t2\n"));
    MoveFamilyToOlderCase(*project);
    AddPerson(project->unidentified_persons, "V1", 1, {{1, a, b}});

    std::vector<std::string> messages;
    EXPECT_EQ(RunOlderDviSearch(*project, *project->GetParameters(), {}, messages), OlderSearchEnd::Done);
    EXPECT_TRUE(messages.empty()) << messages.front();
    return project->dvi_results.GetCount() == 2 ? project->dvi_results.GetAt(2)->lr : -1.0;
}

}  // namespace

TEST(KeywordFamilyLr, EveryKeywordPlacesTheSampleAtItsKinship) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"[Mother]", 5.0},       {"[Son]", 5.0},     {"[Sister]", 2.75},
        {"[Half-Sister]", 3.0},  {"[Grandmother]", 3.0}, {"[Uncle]", 3.0},
        {"[Niece]", 3.0},
    };
    for (const auto& [keyword, lr] : cases) EXPECT_NEAR(KeywordLr(keyword, 1, 1), lr, 1e-9) << keyword;
}

// A niece whose family already names a parent of the missing person is still linked, through a new
// full sibling of the missing person: the kinship is the same as without the parent.
TEST(KeywordFamilyLr, NieceLinkedWhenAParentIsKnown) {
    auto project = TenAlleleProject();
    ASSERT_TRUE(ReadKeywordText(*project, "[Mother]\nM\t5\t6\n[Niece]\nSample\t1\t2\n"));
    MoveFamilyToOlderCase(*project);
    AddPerson(project->unidentified_persons, "V1", 1, {{1, 1, 1}});
    std::vector<std::string> messages;
    RunOlderDviSearch(*project, *project->GetParameters(), {}, messages);
    // The mother 5/6 shares nothing with V1 1/1: LR 0 whatever the niece says.
    EXPECT_EQ(project->dvi_results.GetAt(2)->lr, 0.0);

    // Without the mother's DNA the niece alone gives 3.
    project->dvi_reference_persons.GetAt(1)->dna.RemoveAll();
    RunOlderDviSearch(*project, *project->GetParameters(), {}, messages);
    EXPECT_NEAR(project->dvi_results.GetAt(2)->lr, 3.0, 1e-9);
}

// The same families through the DVI search itself, with the direct reference: a sample of the
// missing person typed 1/1 against V1 1/1 gives 1 / P(1/1) = 1 / 0.01 = 100.
TEST(KeywordFamilyLr, DviSearchGivesTheSameLrsAndTheDirectMatch) {
    const std::vector<std::tuple<std::string, int, int, double>> cases = {
        {"[Mother]", 1, 2, 5.0},      {"[Son]", 1, 2, 5.0},         {"[Sister]", 1, 2, 2.75},
        {"[Half-Sister]", 1, 2, 3.0}, {"[Grandmother]", 1, 2, 3.0}, {"[Uncle]", 1, 2, 3.0},
        {"[Niece]", 1, 2, 3.0},       {"[Direct]", 1, 1, 100.0},
    };
    for (const auto& [keyword, a, b, lr] : cases) {
        auto project = TenAlleleProject();
        const std::string sample = "Sample\t" + std::to_string(a) + "\t" + std::to_string(b) + "\n";
        ASSERT_TRUE(ReadKeywordText(*project, keyword + "\n" + sample));
        AddPerson(project->unidentified_persons, "V1", 1, {{1, 1, 1}});
        DviSearchSettings settings = ReadDviSearchSettings(*project);
        settings.limit = 0.0;
        settings.quick = false;
        const DviSearchOutcome outcome = DviSearch(*project, settings, 1);
        ASSERT_EQ(outcome.records.size(), 1u) << keyword;
        EXPECT_NEAR(outcome.records[0]->lr, lr, 1e-9) << keyword;
    }
}
