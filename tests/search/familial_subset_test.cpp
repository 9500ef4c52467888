#include "search/familial_subset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/runtime/simulation_random.h"
#include "familial_test_support.h"

using namespace familial_test;

namespace {

std::vector<FamilialMatch> WithLrs(const std::vector<double>& lrs) {
    std::vector<FamilialMatch> out;
    for (double lr : lrs) {
        FamilialMatch m;
        m.lr = lr;
        m.candidate = static_cast<std::uint32_t>(out.size() + 1);
        out.push_back(m);
    }
    return out;
}

std::vector<double> Lrs(const std::vector<FamilialMatch>& matches) {
    std::vector<double> out;
    for (const FamilialMatch& m : matches) out.push_back(m.lr);
    return out;
}

// One marker as M1 (0.1, 0.2, 0.3, 0.4); reference R 1/3 and candidate C 1/2, with a match of
// each given relationship between them, as a search with these settings would leave it.
std::unique_ptr<ProjectData> OneMarkerCase(const std::vector<FamilialRelationship>& relationships) {
    auto project = search_test::MakeProject({{"M1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}}});
    AddTo(project->fs_profiles, "R", 1, {{1, 1, 3}});
    AddTo(project->fs_database, "C", 1, {{1, 1, 2}});
    project->fs_database.GetAt(1)->PackDnaData();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, 1);
    settings.relationship_names = Names(relationships);
    settings.threshold = 0.0;
    const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
    const FamilialCandidates candidates = MakeFamilialCandidates(model, project->fs_database);
    std::vector<FamilialMatch> found;
    EXPECT_TRUE(SearchFamilialDatabase(model, candidates, project->fs_profiles, settings, 1, nullptr, found));
    project->fs_matches.Assign(std::move(found), *project, project->fs_database, project->fs_profiles, settings);
    return project;
}

// How often each simulated value occurs, as shares of the 1000.
std::map<double, double> Shares(const std::vector<double>& values) {
    std::map<double, double> out;
    for (double v : values) out[std::round(v * 1e6) / 1e6] += 1.0 / static_cast<double>(values.size());
    return out;
}

// A share's allowed distance from its probability p among n draws: four binomial standard errors
// (sqrt(p (1 - p) / n)), so that a share of 0.0275 among 1000 must lie within 0.021 of it; a fixed
// bound of 0.05 would pass a value that never occurs.
double ShareTolerance(double p, std::size_t n) { return 4.0 * std::sqrt(p * (1.0 - p) / static_cast<double>(n)); }

}  // namespace

TEST(FamilialSubset, ThresholdAndTopK) {
    std::vector<FamilialMatch> m = WithLrs({9, 5, 5, 5, 1});
    SelectByThreshold(m, 0.0);
    EXPECT_EQ(m.size(), 5u);
    SelectByThreshold(m, 5.0);  // equal LRs stay
    EXPECT_EQ(Lrs(m), (std::vector<double>{9, 5, 5, 5}));

    m = WithLrs({9, 5, 5, 5, 1});
    SelectTopK(m, 3.7);  // k = 3; the ties at the cut stay, in list order
    EXPECT_EQ(Lrs(m), (std::vector<double>{9, 5, 5, 5}));
    m = WithLrs({1, 9, 5});
    SelectTopK(m, 1);
    EXPECT_EQ(Lrs(m), (std::vector<double>{9}));
    m = WithLrs({1, 9, 5});
    SelectTopK(m, 10);  // more than there are: all stay
    EXPECT_EQ(m.size(), 3u);
    m = WithLrs({1, 9, 5, 2, 2, 8});
    CapToBest(m, 4);  // the cap of the profile-centred method: the 4 best, ties included
    EXPECT_EQ(Lrs(m), (std::vector<double>{9, 5, 2, 2, 8}));
}

// Siblings of C (1/2): the relative's class gives LR 0.25 (neither allele), 1.5 (1 and another,
// or 2/2), 2.75 (1/1), 0.875 (2 and another), 8.375 (1/2), with class probabilities
// k0 q^2 = .1225, 2 k0 p1 q + k1 q / 2 = .21, k0 p1^2 + k1 p1 / 2 = .0275, .245, .06, .335
// (q = .7); so the sorted values are .25 to 12.25 %, .875 to 36.75 %, 1.5 to 63.75 %,
// 2.75 to 66.5 % and 8.375 above: T = .875 at alpha .2, 1.5 at .5, 8.375 at .8 for any seed.
TEST(FamilialSubset, SiblingThresholdsFromTheClassProbabilities) {
    auto project = OneMarkerCase({FamilialRelationship::Siblings});
    const FamilialMatch match = project->fs_matches.Matches().at(0);
    EXPECT_DOUBLE_EQ(match.lr, 0.25 + 0.5 / (4 * 0.1));  // 1.5: allele 1 shared
    const ProfileCentredThreshold threshold(*project, project->fs_matches.Settings());
    for (std::uint32_t seed : {1u, 1234u, 987654321u}) {
        SimulationRandom random(seed);
        const std::vector<double> v =
            threshold.Simulate(match, *project->fs_profiles.GetAt(1), *project->fs_database.GetAt(1), random);
        ASSERT_EQ(v.size(), 1000u);
        const std::map<double, double> shares = Shares(v);
        const std::map<double, double> expected = {
            {0.25, 0.1225}, {0.875, 0.245}, {1.5, 0.27}, {2.75, 0.0275}, {8.375, 0.335}};
        ASSERT_EQ(shares.size(), expected.size()) << seed;
        for (const auto& [value, share] : expected)
            EXPECT_NEAR(shares.at(value), share, ShareTolerance(share, v.size())) << value;
        EXPECT_DOUBLE_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.2), 0.875);
        EXPECT_DOUBLE_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.5), 1.5);
        EXPECT_DOUBLE_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.8), 8.375);
        EXPECT_DOUBLE_EQ(ProfileCentredThreshold::ThresholdAt(v, 1.0), 8.375);
        EXPECT_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.0), 0.0);
        EXPECT_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.0005), 0.0);  // no position among the 1000
    }
}

// A child of C (1/2) gets 1 or 2 from C and an allele d from the population: LR 5 (1/1),
// 3.75 (1/2), 2.5 (1 with 3 or 4, or 2/2), 1.25 (2 with 3 or 4), with shares .05, .15, .45, .35.
TEST(FamilialSubset, ParentChildSimulatesAChildOfTheCandidate) {
    auto project = OneMarkerCase({FamilialRelationship::ParentChild});
    const FamilialMatch match = project->fs_matches.Matches().at(0);
    const ProfileCentredThreshold threshold(*project, project->fs_matches.Settings());
    SimulationRandom random(77);
    const std::vector<double> v =
        threshold.Simulate(match, *project->fs_profiles.GetAt(1), *project->fs_database.GetAt(1), random);
    const std::map<double, double> shares = Shares(v);
    const std::map<double, double> expected = {{1.25, 0.35}, {2.5, 0.45}, {3.75, 0.15}, {5.0, 0.05}};
    ASSERT_EQ(shares.size(), expected.size());
    for (const auto& [value, share] : expected)
        EXPECT_NEAR(shares.at(value), share, ShareTolerance(share, v.size())) << value;
    EXPECT_DOUBLE_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.2), 1.25);
    EXPECT_DOUBLE_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.6), 2.5);
    EXPECT_DOUBLE_EQ(ProfileCentredThreshold::ThresholdAt(v, 0.9), 3.75);
}

// The whole selection: the sibling match (LR 1.5) stays at alpha .5 and goes at .8; the cousin
// match always goes; one seed gives the same list twice; a cancelled run changes nothing.
TEST(FamilialSubset, ProfileCentredSelection) {
    for (double alpha : {0.5, 0.8}) {
        auto project = OneMarkerCase({FamilialRelationship::Cousins, FamilialRelationship::Siblings});
        ASSERT_EQ(project->fs_matches.GetCount(), 2);
        int steps = 0;
        ASSERT_TRUE(SelectProfileCentred(*project, project->fs_matches, project->fs_database, project->fs_profiles,
                                         alpha, 1234, [&](int) { return ++steps, true; }));
        EXPECT_EQ(steps, 2);
        if (alpha == 0.5) {
            ASSERT_EQ(project->fs_matches.GetCount(), 1);
            EXPECT_EQ(project->fs_matches.Matches()[0].Relationship(), FamilialRelationship::Siblings);
        } else {
            EXPECT_EQ(project->fs_matches.GetCount(), 0);
        }
    }

    // Reproducible: many candidates, one seed, the same list twice.
    auto project = search_test::RandomProject(6, 8, 3);
    search_test::AddRandomPersons(*project, project->fs_profiles, 2, 11);
    search_test::AddRandomPersons(*project, project->fs_database, 200, 12);
    for (PersonRecord& p : project->fs_database) p.PackDnaData();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, 6);
    settings.relationship_names = Names({FamilialRelationship::ParentChild, FamilialRelationship::Siblings,
                                         FamilialRelationship::HalfSiblings});
    settings.threshold = 0.5;
    const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
    std::vector<FamilialMatch> found;
    ASSERT_TRUE(SearchFamilialDatabase(model, MakeFamilialCandidates(model, project->fs_database),
                                       project->fs_profiles, settings, 1, nullptr, found));
    ASSERT_GT(found.size(), 50u);
    auto run = [&](std::uint32_t seed) {
        FamilialMatchList list;
        list.Assign(found, *project, project->fs_database, project->fs_profiles, settings);
        EXPECT_TRUE(SelectProfileCentred(*project, list, project->fs_database, project->fs_profiles, 0.3, seed, {}));
        return Lrs(list.Matches());
    };
    const std::vector<double> first = run(42);
    EXPECT_EQ(run(42), first);
    EXPECT_LT(first.size(), found.size());
    EXPECT_GT(first.size(), 0u);

    FamilialMatchList list;
    list.Assign(found, *project, project->fs_database, project->fs_profiles, settings);
    EXPECT_FALSE(SelectProfileCentred(*project, list, project->fs_database, project->fs_profiles, 0.3, 42,
                                      [](int done) { return done < 10; }));
    EXPECT_EQ(list.GetCount(), static_cast<int>(found.size()));
}
