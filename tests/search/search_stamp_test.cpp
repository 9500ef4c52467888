// A blind or familial match list is current only while everything its values were computed from is
// unchanged: each input the search reads, changed on its own, makes the list stale, so that View
// never recomputes a value the list does not show. Changes of what the search does not read (or
// keeps with the list, as its recipe) leave the list current.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/data_hash.h"
#include "familial_test_support.h"
#include "search/blind_scan.h"
#include "search/familial_search.h"
#include "search_test_support.h"

namespace {

using namespace search_test;
using familial_test::kAllFamilial;

struct Edit {
    const char* what;
    std::function<void(ProjectData&)> apply;
    bool current;  // after the edit
};

AlleleSystem& M1(ProjectData& p) { return *p.GetActiveSystems()->GetAt(1); }
AlleleSystem& M2(ProjectData& p) { return *p.GetActiveSystems()->GetAt(2); }

// A user matrix over n alleles keeping an allele with probability `stay`, the rest spread evenly.
SharedMatrix UserMatrix(int n, double stay) {
    auto m = std::make_shared<MutationMatrix>(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) m->At(r, c) = r == c ? stay : (1.0 - stay) / (n - 1);
    return m;
}

// M1 takes user matrices on both sides (mother's and father's differ), M2 the extended stepwise model
// (which reads the allele names); the minimum frequency is set but not forced.
void UseEveryMutationInput(ProjectData& project) {
    AlleleSystem& m1 = M1(project);
    m1.female_model = m1.male_model = 6;
    m1.female_matrix = UserMatrix(4, 0.9);
    m1.male_matrix = UserMatrix(4, 0.8);
    AlleleSystem& m2 = M2(project);
    m2.female_model = m2.male_model = 5;
    m2.female_rate = 0.002;
    m2.male_rate = 0.004;
    m1.minor_allele_frequency = m2.minor_allele_frequency = 0.25;
    ASSERT_TRUE(project.ReloadSystems());
}

// Edits of the database and settings that both searches read, or keep with their list.
std::vector<Edit> DatabaseEdits() {
    return {
        {"allele frequency",
         [](ProjectData& p) {
             M1(p).alleles.GetAt(1)->frequency = 0.15;
             M1(p).alleles.GetAt(2)->frequency = 0.15;
         },
         false},
        {"allele name (the extended stepwise model reads it)", [](ProjectData& p) { M2(p).alleles.GetAt(3)->name = "3.2"; }, false},
        {"new allele", [](ProjectData& p) { M2(p).alleles.Append(new AlleleRecord("4", 0.0)); }, false},
        {"silent frequency", [](ProjectData& p) { M2(p).silent_frequency = 0.01; }, false},
        {"minimum frequency forced", [](ProjectData& p) { ASSERT_TRUE(p.SetForceMinorAlleleFrequency(true)); }, false},
        {"minimum frequency", [](ProjectData& p) { M1(p).minor_allele_frequency = 0.3; }, false},
        {"female mutation model", [](ProjectData& p) { M1(p).female_model = 1; }, false},
        {"male mutation model", [](ProjectData& p) { M1(p).male_model = 1; }, false},
        {"female mutation rate", [](ProjectData& p) { M2(p).female_rate = 0.003; }, false},
        {"male mutation rate", [](ProjectData& p) { M2(p).male_rate = 0.003; }, false},
        {"female mutation range", [](ProjectData& p) { M2(p).female_range = 0.2; }, false},
        {"male mutation range", [](ProjectData& p) { M2(p).male_range = 0.2; }, false},
        {"female second rate", [](ProjectData& p) { M2(p).female_second_rate = 1e-5; }, false},
        {"male second rate", [](ProjectData& p) { M2(p).male_second_rate = 1e-5; }, false},
        {"mother's user matrix", [](ProjectData& p) { M1(p).female_matrix = UserMatrix(4, 0.95); }, false},
        {"father's user matrix", [](ProjectData& p) { M1(p).male_matrix = UserMatrix(4, 0.95); }, false},
        {"sample size (it only proposes frequencies)", [](ProjectData& p) { M1(p).database_size = 10; }, true},
        {"theta (the list keeps the search's own)", [](ProjectData& p) { p.GetParameters()->theta = 0.05; }, true},
        {"typing error (the list keeps the search's own)", [](ProjectData& p) { p.GetParameters()->typing_error = 0.2; },
         true},
    };
}

std::vector<BlindRelationship> AllBlind() {
    std::vector<BlindRelationship> all;
    for (int r = 0; r < kBlindRelationshipCount; ++r) all.push_back(static_cast<BlindRelationship>(r));
    return all;
}

// The blind search of the project's persons, as the search window keeps it.
void BlindSearch(ProjectData& project) {
    const BlindSearchRecipe recipe = CurrentRecipe(project, 1, project.GetActiveSystems()->GetCount());
    const BlindScanModel model = BlindScanModel::Build(project, recipe);
    std::vector<BlindMatch> found;
    ASSERT_TRUE(ScanBlindPairs(model, MakeBlindScanData(model, project.persons), AllBlind(), 0.0, 1, nullptr, found));
    project.blind_search_matches.Assign(found, StampBlindSearch(project, project.persons, recipe), recipe);
}

TEST(SearchStamps, EveryInputOfABlindSearchMakesItsListStale) {
    std::vector<Edit> edits = DatabaseEdits();
    edits.push_back({"a person's typing", [](ProjectData& p) { p.persons.GetAt(2)->dna.GetAt(1)->allele2 = 4; }, false});
    edits.push_back({"a person's sex (the parent's matrix)", [](ProjectData& p) { p.persons.GetAt(1)->sex = 0; }, false});
    edits.push_back({"a person's name", [](ProjectData& p) { p.persons.GetAt(3)->name = "Q"; }, false});
    edits.push_back({"a new person", [](ProjectData& p) { AddPerson(p, "P4", 1, {{1, 2, 2}}); }, false});
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        auto project = HandCase();
        UseEveryMutationInput(*project);
        BlindSearch(*project);
        const BlindMatchList& list = project->blind_search_matches;
        ASSERT_GT(list.GetCount(), 3);
        ASSERT_TRUE(list.IsCurrentFor(*project, project->persons));
        edit.apply(*project);
        EXPECT_EQ(list.IsCurrentFor(*project, project->persons), edit.current);
    }
}

// The fault a stale list showed: after the father's user matrix was edited the list stayed current,
// and View recomputed the new value beside the list's old one.
TEST(SearchStamps, AnEditedUserMatrixLeavesNoListWhoseViewDisagrees) {
    auto project = HandCase();
    UseEveryMutationInput(*project);
    BlindSearch(*project);
    const BlindMatchList& list = project->blind_search_matches;
    const BlindMatch* p1_p2 = nullptr;  // P1 (male) the father of P2
    for (const BlindMatch& m : list.Matches())
        if (m.person1 == 1 && m.person2 == 2 && m.Relationship() == BlindRelationship::ParentChild) p1_p2 = &m;
    ASSERT_NE(p1_p2, nullptr);
    const double listed = p1_p2->Lr();
    M1(*project).male_matrix = UserMatrix(4, 0.5);
    const MatchDetail viewed = DescribeMatch(*project, list.Recipe(), *project->persons.GetAt(1),
                                             *project->persons.GetAt(2), BlindRelationship::ParentChild);
    EXPECT_NE(viewed.lr, listed);
    EXPECT_FALSE(list.IsCurrentFor(*project, project->persons));
}

// The familial search of the project's profiles and database, as the search page keeps it.
void FamilialSearch(ProjectData& project) {
    const int markers = project.GetActiveSystems()->GetCount();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(project, markers);
    settings.relationship_names = familial_test::Names(kAllFamilial);
    settings.threshold = 0.0;
    const FamilialSearchModel model = FamilialSearchModel::Build(project, settings);
    std::vector<FamilialMatch> found;
    ASSERT_TRUE(SearchFamilialDatabase(model, MakeFamilialCandidates(model, project.fs_database), project.fs_profiles,
                                       settings, 1, nullptr, found));
    project.fs_matches.Assign(found, project, project.fs_database, project.fs_profiles, settings);
}

TEST(SearchStamps, EveryInputOfAFamilialSearchMakesItsListStale) {
    std::vector<Edit> edits = DatabaseEdits();
    edits.push_back({"the profile's typing", [](ProjectData& p) { p.fs_profiles.GetAt(1)->dna.GetAt(1)->allele2 = 4; }, false});
    edits.push_back({"the profile's sex (the parent's matrix)", [](ProjectData& p) { p.fs_profiles.GetAt(1)->sex = 1; }, false});
    edits.push_back({"a known contributor of the profile",
                     [](ProjectData& p) { p.fs_profiles.GetAt(1)->known_contributors.Append(new PersonRecord("K")); }, false});
    edits.push_back({"a candidate's packed typing",
                     [](ProjectData& p) { ASSERT_TRUE(p.fs_database.GetAt(1)->packed_entries.Assign({{1, 2, 3}})); }, false});
    edits.push_back({"a candidate's sex", [](ProjectData& p) { p.fs_database.GetAt(3)->sex = 1; }, false});
    edits.push_back({"a new candidate", [](ProjectData& p) { familial_test::AddTo(p.fs_database, "C4", 1, {}); }, false});
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        auto project = familial_test::FamilialHandCase();
        UseEveryMutationInput(*project);
        FamilialSearch(*project);
        const FamilialMatchList& list = project->fs_matches;
        ASSERT_GT(list.GetCount(), 3);
        ASSERT_TRUE(list.IsCurrentFor(*project, project->fs_database, project->fs_profiles));
        edit.apply(*project);
        EXPECT_EQ(list.IsCurrentFor(*project, project->fs_database, project->fs_profiles), edit.current);
    }
}

}  // namespace
