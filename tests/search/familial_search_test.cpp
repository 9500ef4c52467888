#include "search/familial_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <random>

#include "core/project/mutation_matrix.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/system_mutation_matrix.h"
#include "familial_test_support.h"
#include "search/blind_scan.h"
#include "search/familial_search_dlg.h"
#include "search/familial_subset.h"

using namespace search_test;
using namespace familial_test;

namespace {

void ExpectNear(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
}

const FamilialMatch* Find(const std::vector<FamilialMatch>& matches, int candidate, FamilialRelationship r) {
    for (const FamilialMatch& m : matches)
        if (static_cast<int>(m.candidate) == candidate && m.Relationship() == r) return &m;
    return nullptr;
}

}  // namespace

// The hand case: R (female) 1/2, 1/1 against C1 1/3, 1/1, the untyped C2 and C3 3/4 (M2 untyped),
// with p(M1) = .1 .2 .3 .4 and p(M2) = .2 .3 .5, theta 0, no mutation.
TEST(FamilialSearch, HandCaseSixRelationshipsAtThresholdOne) {
    auto project = FamilialHandCase();
    const std::vector<FamilialMatch> matches = Search(*project, kAllFamilial, 1, 1.0);

    // Per marker, against the unrelated value:
    //  M1 (R 12, C1 13; one allele, 1, can be shared): P(C1 | one allele IBD) / P(C1) = (p3 / 2) / (2 p1 p3) = 2.5;
    //     Parent-child: R passes 1 with 1/2 and C1's other allele is 3: (p3 / 2) / (2 p1 p3) = 2.5.
    //  M2 (both 11): one allele IBD 1 / p1 = 5, two 1 / p1^2 = 25; Parent-child 1 / p1 = 5.
    const double ibd1_m1 = 1 / (4 * 0.1), ibd1_m2 = 1 / 0.2, ibd2_m2 = 1 / (0.2 * 0.2);
    auto ibd = [&](double k0, double k1, double k2) {
        return (k0 + k1 * ibd1_m1) * (k0 + k1 * ibd1_m2 + k2 * ibd2_m2);
    };
    const double expected[] = {2.5 * 5,                       // Parent-child 12.5
                               ibd(0.25, 0.5, 0.25),          // Siblings 13.5
                               ibd(0.5, 0.5, 0),              // Half-siblings 5.25
                               ibd(0.75, 0.25, 0),            // Cousins 2.75
                               ibd(0.5625, 0.375, 0.0625)};   // Double-cousins 6
    ExpectNear(expected[0], 12.5);
    ExpectNear(expected[1], 13.5);
    ExpectNear(expected[2], 5.25);
    ExpectNear(expected[3], 2.75);
    ExpectNear(expected[4], 6.0);

    // C1: five records (the direct match is 0: different genotypes at M1), then C2 six times with
    // LR 1 (kept at the threshold), C3 none; in candidate order, then the chosen order.
    ASSERT_EQ(matches.size(), 11u);
    for (int r = 0; r < 5; ++r) {
        const FamilialMatch& m = matches[static_cast<size_t>(r)];
        EXPECT_EQ(m.candidate, 1u);
        EXPECT_EQ(m.profile, 1u);
        EXPECT_EQ(m.Relationship(), kAllFamilial[static_cast<size_t>(r)]);
        ExpectNear(m.lr, expected[r]);
        EXPECT_EQ(m.overlapping, 2);
        EXPECT_EQ(m.excluding, 0);
        EXPECT_EQ(m.gender, 1);  // C1 is male
    }
    for (int r = 0; r < 6; ++r) {
        const FamilialMatch& m = matches[static_cast<size_t>(5 + r)];
        EXPECT_EQ(m.candidate, 2u);
        EXPECT_EQ(m.Relationship(), kAllFamilial[static_cast<size_t>(r)]);
        EXPECT_EQ(m.lr, 1.0);
        EXPECT_EQ(m.overlapping, 0);
        EXPECT_EQ(m.gender, 2);
    }

    // At threshold 0 C3's Parent-child LR is 0 (no allele shared at M1), one exclusion, one
    // overlapping marker; its direct match excludes there as well.
    const std::vector<FamilialMatch> all = Search(*project, kAllFamilial, 1, 0.0);
    EXPECT_EQ(all.size(), 18u);
    const FamilialMatch* pc = Find(all, 3, FamilialRelationship::ParentChild);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->lr, 0.0);
    EXPECT_EQ(pc->excluding, 1);
    EXPECT_EQ(pc->overlapping, 1);
    const FamilialMatch* dm = Find(all, 1, FamilialRelationship::DirectMatch);
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->lr, 0.0);
    EXPECT_EQ(dm->excluding, 1);   // M1 differs, M2 agrees
    EXPECT_EQ(dm->direct_low, 1);
    ExpectNear(Find(all, 3, FamilialRelationship::Siblings)->lr, 0.25);  // no allele shared: k0
}

// Equal-probability mutation at rate 0.003 for mothers at M1 (each other allele 0.001): R, a
// woman, passes allele 1 with .5 (.997) + .5 (.001) = .499, allele 3 with .001.
TEST(FamilialSearch, FemaleProfileUsesTheMothersMutationMatrix) {
    auto project = FamilialHandCase();
    AlleleSystem* m1 = project->GetActiveSystems()->GetAt(1);
    m1->female_model = 1;
    m1->female_rate = 0.003;
    const std::vector<FamilialMatch> matches = Search(*project, {FamilialRelationship::ParentChild}, 1, 0.0);
    const double c1 = (0.499 * 0.3 + 0.001 * 0.1) / (2 * 0.1 * 0.3) * (1 / 0.2);
    const double c3 = (0.001 * 0.4 + 0.001 * 0.3) / (2 * 0.3 * 0.4);
    ExpectNear(c1, 12.483333333333333);
    ExpectNear(c3, 0.0029166666666666668);
    ExpectNear(Find(matches, 1, FamilialRelationship::ParentChild)->lr, c1);
    ExpectNear(Find(matches, 3, FamilialRelationship::ParentChild)->lr, c3);

    // A male profile takes the father's matrix, which has no mutation here.
    project->fs_profiles.GetAt(1)->sex = 1;
    const std::vector<FamilialMatch> male = Search(*project, {FamilialRelationship::ParentChild}, 1, 0.0);
    EXPECT_EQ(Find(male, 3, FamilialRelationship::ParentChild)->lr, 0.0);
}

// Every kept LR is the product, marker by marker, of the pair likelihood calls (the exact direct
// match form, the scale-versus value as denominator), for profiles with theta, typing error,
// dropout, drop-in, mixtures and mutation; the counts agree with the recomputed detail; and the
// search on three threads gives the same list.
TEST(FamilialSearch, RowsGiveThePairCallValues) {
    auto project = RandomProject(4, 6, 21);
    CalculationParameters* params = project->GetParameters();
    params->theta = 0.02;
    params->typing_error = 0.01;
    params->dropout = 0.05;
    params->drop_in = 0.02;
    for (AlleleSystem& s : *project->GetActiveSystems()) {
        s.female_model = 2, s.female_rate = 0.002, s.male_model = 1, s.male_rate = 0.004;
    }
    AddRandomPersons(*project, project->fs_profiles, 3, 5, 0.9);
    AddRandomPersons(*project, project->fs_database, 130, 6, 0.8);  // above 100: the size must not matter
    // A mixture profile and a mixture candidate.
    project->fs_profiles.GetAt(2)->dna.GetAt(1)->SetAlleles({1, 2, 3});
    project->fs_database.GetAt(7)->dna.GetAt(1)->SetAlleles({2, 4, 5});
    for (PersonRecord& p : project->fs_database) {
        for (DnaObservation& o : p.dna)
            if (o.alleles.size() == 2 && o.allele1 > o.allele2) {  // the search reads candidates in ascending order
                std::swap(o.allele1, o.allele2);
                o.alleles = {o.allele1, o.allele2};
            }
        p.PackDnaData();
    }

    const int markers = project->GetActiveSystems()->GetCount();
    for (int versus : {1, 4, 5, 6}) {
        const std::vector<FamilialMatch> matches = Search(*project, kAllFamilial, versus, 0.0);
        ASSERT_EQ(matches.size(), 3u * 130u * 6u) << versus;
        const std::vector<FamilialMatch> threaded = Search(*project, kAllFamilial, versus, 0.0, 3);
        ASSERT_EQ(threaded.size(), matches.size());
        FamilialSearchControl large;
        large.block_matches = 7;  // a block's matches spread over several blocks, shared with other blocks'
        const std::vector<FamilialMatch> blocked = Search(*project, kAllFamilial, versus, 0.0, 3, &large);
        ASSERT_EQ(blocked.size(), matches.size());
        EXPECT_EQ(std::memcmp(blocked.data(), matches.data(), matches.size() * sizeof(FamilialMatch)), 0);

        IbdCoefficients v;
        VersusCoefficients(versus, v);
        std::vector<MutationRows> male, female;
        BuildMutationMatricesForSex(*project, male, 1);
        BuildMutationMatricesForSex(*project, female, 2);
        FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, markers);
        settings.versus_code = versus;
        const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
        for (size_t k = 0; k < matches.size(); ++k) {
            const FamilialMatch& m = matches[k];
            EXPECT_EQ(std::memcmp(&m, &threaded[k], sizeof m), 0);
            const PersonRecord& profile = *project->fs_profiles.GetAt(static_cast<int>(m.profile));
            const PersonRecord& candidate = *project->fs_database.GetAt(static_cast<int>(m.candidate));
            const FamilialAlleles a = PersonAlleles(profile, markers), b = PersonAlleles(candidate, markers);
            const unsigned char mp = profile.IsMixture(), mc = candidate.IsMixture();
            double lr = 1.0;
            for (int s = 1; s <= markers; ++s) {
                const auto& A = a[static_cast<size_t>(s - 1)];
                const auto& B = b[static_cast<size_t>(s - 1)];
                bool used = false;
                double l = 1.0;
                switch (m.Relationship()) {
                    case FamilialRelationship::ParentChild:
                        l = ParentChildPairLikelihood(*project, *project, nullptr, nullptr, s, 1, A, B, mp, mc,
                                                      (profile.GetSex(1) == 2 ? female : male)[size_t(s - 1)], &used);
                        break;
                    case FamilialRelationship::DirectMatch:
                        l = DirectMatchPairLikelihood(*project, *project, nullptr, nullptr, s, 1, A, B, mp, mc, 0,
                                                      &used);
                        break;
                    default: {
                        IbdCoefficients k;
                        FamilialCoefficients(m.Relationship(), k);
                        l = IbdPairLikelihood(*project, *project, nullptr, nullptr, s, 1, A, B, mp, mc, k.k0, k.k1,
                                              k.k2, &used);
                    }
                }
                if (!used) continue;  // no evidence at this marker
                lr *= l / IbdPairLikelihood(*project, *project, nullptr, nullptr, s, 1, A, B, mp, mc, v.k0, v.k1,
                                            v.k2);
            }
            ExpectNear(m.lr, lr);
            const MatchDetail detail = DescribeFamilialMatch(model, profile, candidate, m.Relationship());
            EXPECT_EQ(detail.lr, m.lr);
            EXPECT_EQ(std::count(detail.used.begin(), detail.used.end(), true), m.overlapping);
            EXPECT_EQ(std::count(detail.excluding.begin(), detail.excluding.end(), true), m.excluding);
            EXPECT_EQ(detail.direct_low_count, m.direct_low);
        }
    }
}

// A typing that names allele 0 counts as untyped: it changes no LR and marks nothing (two 0s are
// not a shared allele).
TEST(FamilialSearch, AlleleZeroIsUntyped) {
    auto project = FamilialHandCase();
    // R's M2 typing becomes 0/0, and C3 gets an M2 typing 0/0.
    DnaObservation* r_m2 = project->fs_profiles.GetAt(1)->dna.GetAt(2);
    r_m2->allele1 = r_m2->allele2 = 0;
    r_m2->alleles = {0, 0};
    PersonRecord* c3 = project->fs_database.GetAt(3);
    ASSERT_TRUE(c3->packed);
    ASSERT_TRUE(c3->packed_entries.Append(std::vector<int>{2, 0, 0}));
    const std::vector<FamilialMatch> after = Search(*project, kAllFamilial, 1, 0.0);
    ASSERT_EQ(after.size(), 18u);
    const FamilialMatch* pc = Find(after, 3, FamilialRelationship::ParentChild);
    EXPECT_EQ(pc->overlapping, 1);
    EXPECT_EQ(pc->excluding, 1);
    // C1's Parent-child LR is M1's 2.5 alone, and one marker overlaps.
    const FamilialMatch* c1 = Find(after, 1, FamilialRelationship::ParentChild);
    ExpectNear(c1->lr, 2.5);
    EXPECT_EQ(c1->overlapping, 1);
}

// Nothing chosen, no match; a scale-versus code naming no relationship leaves every value out
// (LR 1) but still marks the markers; Siblings over Siblings gives exactly 1.
// A system of 400 alleles (sequence-resolved tables reach that) has 80,200 genotypes, more than
// 16 bits number: a candidate typed at the high alleles, or untyped there, must keep its genotype.
// An identical candidate's direct match is 1 / (2 p p') at each marker (no errors, theta 0):
// (400 * 400 / 2) * (1 / (2 * 0.1 * 0.2)) = 80,000 * 25; every match equals its recomputation, on
// one thread and on three.
TEST(FamilialSearch, SystemsOfMoreThan361AllelesKeepTheirGenotypes) {
    AlleleTable big;
    for (int a = 1; a <= 400; ++a) big.push_back({std::to_string(a), 1.0 / 400});
    auto project = MakeProject({{"Big", big}, {"M2", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}}});
    AddTo(project->fs_profiles, "R", 1, {{1, 390, 399}, {2, 1, 2}});
    AddTo(project->fs_database, "Same", 1, {{1, 390, 399}, {2, 1, 2}});
    AddTo(project->fs_database, "Reversed", 0, {{1, 399, 390}, {2, 2, 1}});
    AddTo(project->fs_database, "UntypedBig", 1, {{2, 1, 2}});
    AddTo(project->fs_database, "Low", 0, {{1, 1, 2}, {2, 3, 4}});
    AddTo(project->fs_database, "SharesOne", 1, {{1, 390, 398}, {2, 1, 1}});
    AddTo(project->fs_database, "Top", 0, {{1, 400, 400}, {2, 4, 4}});
    for (PersonRecord& p : project->fs_database) p.PackDnaData();

    const int markers = project->GetActiveSystems()->GetCount();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, markers);
    settings.relationship_names = Names(kAllFamilial);
    const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
    for (int threads : {1, 3}) {
        const std::vector<FamilialMatch> matches = Search(*project, kAllFamilial, 1, 0.0, threads);
        ASSERT_EQ(matches.size(), 6u * 6u);
        const FamilialMatch* same = Find(matches, 1, FamilialRelationship::DirectMatch);
        ASSERT_NE(same, nullptr);
        ExpectNear(same->lr, 80000.0 * 25.0);
        EXPECT_EQ(same->overlapping, 2);
        EXPECT_EQ(same->excluding, 0);
        const FamilialMatch* reversed = Find(matches, 2, FamilialRelationship::DirectMatch);
        ASSERT_NE(reversed, nullptr);
        EXPECT_EQ(reversed->lr, same->lr);
        const FamilialMatch* untyped = Find(matches, 3, FamilialRelationship::DirectMatch);
        ASSERT_NE(untyped, nullptr);
        ExpectNear(untyped->lr, 25.0);
        EXPECT_EQ(untyped->overlapping, 1);
        for (const FamilialMatch& m : matches) {
            const PersonRecord& candidate = *project->fs_database.GetAt(static_cast<int>(m.candidate));
            const MatchDetail detail =
                DescribeFamilialMatch(model, *project->fs_profiles.GetAt(1), candidate, m.Relationship());
            EXPECT_EQ(detail.lr, m.lr) << candidate.name << " " << FamilialRelationshipName(m.Relationship());
            EXPECT_EQ(std::count(detail.used.begin(), detail.used.end(), true), m.overlapping) << candidate.name;
            EXPECT_EQ(std::count(detail.excluding.begin(), detail.excluding.end(), true), m.excluding)
                << candidate.name;
        }
    }
}

// A threshold keeps every LR that reaches it up to the rounding of the last bits. As siblings, a
// profile 1/3 and a candidate 1/2 at M1 (0.1, 0.2, 0.3, 0.4) give 1/4 + 1/2 x (p2 / 2) / (2 p1 p2)
// = 3/2, and a profile 1/2 and a candidate 1/3 at M2 (0.3, 0.3, 0.4) give 1/4 + 1/2 x (p3 / 2) /
// (2 p1 p3) = 2/3: the LR is 1 exactly, and the product of the two computed ratios falls a unit in
// the last place under it. The search, the page's sort and the "LR threshold" subset at 1 all keep
// it; a real difference (a threshold a millionth above) still drops it.
TEST(FamilialSearch, AThresholdKeepsAnLrThatReachesItUpToRounding) {
    auto project = search_test::MakeProject({{"M1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                                             {"M2", {{"1", 0.3}, {"2", 0.3}, {"3", 0.4}}}});
    AddTo(project->fs_profiles, "R", 0, {{1, 1, 3}, {2, 1, 2}});
    AddTo(project->fs_database, "C", 1, {{1, 1, 2}, {2, 1, 3}});
    for (PersonRecord& p : project->fs_database) p.PackDnaData();

    std::vector<FamilialMatch> matches = Search(*project, {FamilialRelationship::Siblings}, 1, 1.0);
    ASSERT_EQ(matches.size(), 1u);
    ExpectNear(matches[0].Lr(), 1.0);
    SortFamilialMatches(matches, 1.0);
    EXPECT_EQ(matches.size(), 1u);
    SelectByThreshold(matches, 1.0);
    EXPECT_EQ(matches.size(), 1u);

    EXPECT_TRUE(Search(*project, {FamilialRelationship::Siblings}, 1, 1.000001).empty());
    SelectByThreshold(matches, 1.000001);
    EXPECT_TRUE(matches.empty());
}

TEST(FamilialSearch, EdgeSettings) {
    auto project = FamilialHandCase();
    EXPECT_TRUE(Search(*project, {}, 1, 0.0).empty());
    const std::vector<FamilialMatch> none = Search(*project, {FamilialRelationship::ParentChild}, 2, 0.0);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[0].lr, 1.0);
    EXPECT_EQ(none[0].overlapping, 2);
    EXPECT_EQ(none[2].excluding, 1);
    for (const FamilialMatch& m : Search(*project, {FamilialRelationship::Siblings}, 4, 0.0)) EXPECT_EQ(m.lr, 1.0);
}

// Several profiles against a database of several blocks of work: eight threads take profiles and
// blocks in any order, yet give the one-thread list byte for byte, in one pass and in two.
TEST(FamilialSearch, EightThreadsGiveTheOneThreadList) {
    auto project = RandomProject(5, 6, 41);
    AddRandomPersons(*project, project->fs_profiles, 4, 42);
    AddRandomPersons(*project, project->fs_database, 20000, 43, 0.7);
    project->fs_database.GetAt(9000)->dna.GetAt(1)->SetAlleles({1, 2, 3});  // a mixture candidate
    const double threshold = 2.0;
    const std::vector<FamilialMatch> one = Search(*project, kAllFamilial, 1, threshold, 1);
    ASSERT_GT(one.size(), 1000u);
    const std::vector<FamilialMatch> eight = Search(*project, kAllFamilial, 1, threshold, 8);
    ASSERT_EQ(eight.size(), one.size());
    EXPECT_EQ(std::memcmp(eight.data(), one.data(), one.size() * sizeof(FamilialMatch)), 0);
    FamilialSearchControl large;
    large.block_matches = 10;  // many small blocks, each worker's shared by the blocks of candidates it took
    const std::vector<FamilialMatch> blocked = Search(*project, kAllFamilial, 1, threshold, 8, &large);
    ASSERT_EQ(blocked.size(), one.size());
    EXPECT_EQ(std::memcmp(blocked.data(), one.data(), one.size() * sizeof(FamilialMatch)), 0);
}

// A watch that asks to stop cancels the search from the calling thread, and the list is kept.
TEST(FamilialSearch, WatchCancelsOnTheCallingThread) {
    auto project = RandomProject(5, 6, 44);
    AddRandomPersons(*project, project->fs_profiles, 3, 45);
    AddRandomPersons(*project, project->fs_database, 20000, 46);
    const int markers = project->GetActiveSystems()->GetCount();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, markers);
    settings.relationship_names = Names(kAllFamilial);
    const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
    const FamilialCandidates candidates = MakeFamilialCandidates(model, project->fs_database);
    FamilialSearchControl control;
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    control.watch = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++calls;
        return true;
    };
    std::vector<FamilialMatch> out(2);
    EXPECT_FALSE(SearchFamilialDatabase(model, candidates, project->fs_profiles, settings, 4, &control, out));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(control.cancel.load());
    EXPECT_TRUE(control.failure.empty());
    EXPECT_EQ(out.size(), 2u);
}

TEST(FamilialSearch, CancelLeavesTheOutputUntouched) {
    auto project = FamilialHandCase();
    const int markers = project->GetActiveSystems()->GetCount();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, markers);
    settings.relationship_names = {"Siblings"};
    const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
    const FamilialCandidates candidates = MakeFamilialCandidates(model, project->fs_database);
    FamilialSearchControl control;
    control.cancel = true;
    std::vector<FamilialMatch> out(2);
    EXPECT_FALSE(SearchFamilialDatabase(model, candidates, project->fs_profiles, settings, 1, &control, out));
    EXPECT_EQ(out.size(), 2u);
}

TEST(FamilialSearch, ProgressCountsInStepsOfAHundred) {
    // 250 candidates and two profiles fit one block of work each: the count must still move every
    // 100 candidates, or a small database shows "0 database elements processed" to its end.
    auto project = search_test::RandomProject(3, 5, 7);
    search_test::AddRandomPersons(*project, project->fs_profiles, 2, 1);
    search_test::AddRandomPersons(*project, project->fs_database, 250, 2);
    const int markers = project->GetActiveSystems()->GetCount();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, markers);
    settings.relationship_names = {"Siblings"};
    const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
    const FamilialCandidates candidates = MakeFamilialCandidates(model, project->fs_database);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        FamilialSearchControl control;
        if (large) control.block_matches = 1;  // a block for every match: the progress is the same
        std::vector<long long> seen;
        control.step_done = [&] { seen.push_back(control.candidates_done.load()); };
        std::vector<FamilialMatch> out;
        ASSERT_TRUE(SearchFamilialDatabase(model, candidates, project->fs_profiles, settings, 1, &control, out));
        const std::vector<long long> expected = {100, 200, 250, 350, 450, 500};
        EXPECT_EQ(seen, expected);
    }
}

TEST(FamilialSearch, ProgressTextWritesWholeNumbers) {
    EXPECT_EQ(FamilialProgressText("R", 0), "Searching profile R: 0 database elements processed");
    EXPECT_EQ(FamilialProgressText("R", 1200000), "Searching profile R: 1200000 database elements processed");
}
