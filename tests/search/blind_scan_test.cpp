#include "search/blind_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "core/project/mutation_matrix.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/system_mutation_matrix.h"
#include "search/match_order.h"
#include "search_test_support.h"

using namespace search_test;

namespace {

std::vector<BlindMatch> Scan(ProjectData& project, const ItemList<PersonRecord>& data_set,
                             const std::vector<BlindRelationship>& relationships, int versus, double threshold,
                             int threads = 1) {
    const int markers = project.GetActiveSystems()->GetCount();
    const BlindScanModel model = BlindScanModel::Build(project, versus, markers);
    const BlindScanData data = MakeBlindScanData(model, data_set);
    std::vector<BlindMatch> out;
    EXPECT_TRUE(ScanBlindPairs(model, data, relationships, threshold, threads, nullptr, out));
    return out;
}

const std::vector<BlindRelationship> kAll = {
    BlindRelationship::ParentChild, BlindRelationship::Siblings, BlindRelationship::HalfSiblings,
    BlindRelationship::DirectMatch, BlindRelationship::Cousins,  BlindRelationship::SecondCousins};

void ExpectNear(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))); }

}  // namespace

TEST(BlindScan, HandCaseAllSixRelationshipsVersusUnrelated) {
    auto project = HandCase();
    const auto matches = Scan(*project, project->persons, kAll, 1, 1.0);
    // Only P1-P2 passes, in the chosen order (Direct-match is 0 at M1).
    ASSERT_EQ(matches.size(), 5u);
    const BlindRelationship order[] = {BlindRelationship::ParentChild, BlindRelationship::Siblings,
                                       BlindRelationship::HalfSiblings, BlindRelationship::Cousins,
                                       BlindRelationship::SecondCousins};
    // M1 a/b vs a/c shares a (p 0.1); M2 a/a vs a/a (p 0.2): k0 + k1/(4 pa) and k0 + k1/p + k2/p^2.
    const double expected[] = {1 / (4 * 0.1) * (1 / 0.2), (0.25 + 0.5 / 0.4) * (0.25 + 0.5 / 0.2 + 0.25 / 0.04),
                               (0.5 + 0.5 / 0.4) * (0.5 + 0.5 / 0.2), (0.75 + 0.25 / 0.4) * (0.75 + 0.25 / 0.2),
                               (0.9375 + 0.0625 / 0.4) * (0.9375 + 0.0625 / 0.2)};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(matches[k].person1, 1u);
        EXPECT_EQ(matches[k].person2, 2u);
        EXPECT_EQ(matches[k].Relationship(), order[k]);
        ExpectNear(matches[k].lr, expected[k]);
    }
    ExpectNear(matches[0].lr, 12.5);
    ExpectNear(matches[1].lr, 13.5);
    ExpectNear(matches[2].lr, 5.25);
    ExpectNear(matches[3].lr, 2.75);
    ExpectNear(matches[4].lr, 1.3671875);
}

TEST(BlindScan, TableOfFurtherCases) {
    struct Case {
        const char* what;
        BlindRelationship relationship;
        int versus;
        int p1_sex;
        double female_rate;
        double threshold;
        std::vector<std::tuple<unsigned, unsigned, double>> expected;  // person 1, person 2, LR
    };
    const Case cases[] = {
        {"Siblings versus Siblings: every marker 1", BlindRelationship::Siblings, 4, 1, 0.0, 1.0, {}},
        {"Siblings versus Siblings at threshold 0", BlindRelationship::Siblings, 4, 1, 0.0, 0.0,
         {{1, 2, 1.0}, {1, 3, 1.0}, {2, 3, 1.0}}},
        {"Parent-Child versus Siblings", BlindRelationship::ParentChild, 4, 1, 0.0, 0.5,
         {{1, 2, 12.5 / 13.5}, {2, 3, (1 / (4 * 0.3)) / (0.25 + 0.5 / (4 * 0.3))}}},
        // Mother with Equal-probability rate 0.003 at M1: stays 0.997, moves to each other allele 0.001.
        {"Parent-Child, female parent with mutation", BlindRelationship::ParentChild, 1, 0, 0.003, 0.0,
         {{1, 2, ((0.5 * 0.997 + 0.5 * 0.001) * 0.3 + 0.001 * 0.1) / (2 * 0.1 * 0.3) * 5},
          {1, 3, (0.001 * 0.4 + 0.001 * 0.3) / (2 * 0.3 * 0.4)},
          {2, 3, ((0.5 * 0.997 + 0.5 * 0.001) * 0.4 + 0.001 * 0.3) / (2 * 0.3 * 0.4)}}},
        {"no relationship value for an unknown versus code", BlindRelationship::Siblings, 2, 1, 0.0, 0.5,
         {{1, 2, 1.0}, {1, 3, 1.0}, {2, 3, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = HandCase(c.p1_sex);
        project->GetActiveSystems()->GetAt(1)->female_rate = c.female_rate;  // M1 only
        const auto matches = Scan(*project, project->persons, {c.relationship}, c.versus, c.threshold);
        ASSERT_EQ(matches.size(), c.expected.size());
        for (size_t k = 0; k < matches.size(); ++k) {
            EXPECT_EQ(matches[k].person1, std::get<0>(c.expected[k]));
            EXPECT_EQ(matches[k].person2, std::get<1>(c.expected[k]));
            ExpectNear(matches[k].lr, std::get<2>(c.expected[k]));
        }
    }
}

// The threshold is strict, and an LR equal to it up to the rounding of the last bits is equal to
// it. Two persons who share no allele (3/3 and 1/1 at M1, 0.1, 0.2, 0.3, 0.4) are cousins with
// probability k0 = 0.75 of sharing nothing by descent, so their LR is 0.75 exactly; the table's
// ratio comes out a unit in the last place above it. At threshold 0.75 the pair is not listed; a
// millionth lower, it is. The blind list's sort keeps what reaches the threshold.
TEST(BlindScan, AnLrEqualToTheThresholdUpToRoundingIsNotAbove) {
    auto project = MakeProject({{"M1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}}});
    AddPerson(*project, "P1", 1, {{1, 3, 3}});
    AddPerson(*project, "P2", 1, {{1, 1, 1}});
    EXPECT_TRUE(Scan(*project, project->persons, {BlindRelationship::Cousins}, 1, 0.75).empty());
    std::vector<BlindMatch> matches = Scan(*project, project->persons, {BlindRelationship::Cousins}, 1, 0.749999);
    ASSERT_EQ(matches.size(), 1u);
    ExpectNear(matches[0].Lr(), 0.75);
    SortBlindMatches(matches, {"P1", "P2"}, 0.75, kSortLr, kSortNone);
    EXPECT_EQ(matches.size(), 1u);
}

TEST(BlindScan, DirectMatchWithDropoutDoesNotDependOnTheSizeOfTheDataSet) {
    for (int size : {100, 101}) {
        SCOPED_TRACE(size);
        auto project = HandCase();
        project->GetParameters()->dropout = 0.1;
        ItemList<PersonRecord> data_set;
        auto twin = [](const char* name) {
            auto p = std::make_unique<PersonRecord>(name);
            p->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
            p->dna.Append(std::make_unique<DnaObservation>(2, 1, 1));
            return p;
        };
        data_set.Append(twin("A"));
        data_set.Append(twin("B"));
        while (data_set.GetCount() < size) data_set.Append(std::make_unique<PersonRecord>("untyped"));
        const auto matches = Scan(*project, data_set, {BlindRelationship::DirectMatch}, 1, 1.0);
        ASSERT_EQ(matches.size(), 1u);
        // The exact form (closed-form flag 0) of the per-pair call, whatever the size.
        const double m1 = DirectMatchPairLikelihood(*project, *project, &data_set.GetAt(1)->dna,
                                                    &data_set.GetAt(2)->dna, 1, 0, {}, {}, 0, 0, 0) /
                          IbdPairLikelihood(*project, *project, &data_set.GetAt(1)->dna, &data_set.GetAt(2)->dna,
                                            1, 0, {}, {}, 0, 0, 1, 0, 0);
        const double m2 = DirectMatchPairLikelihood(*project, *project, &data_set.GetAt(1)->dna,
                                                    &data_set.GetAt(2)->dna, 2, 0, {}, {}, 0, 0, 0) /
                          IbdPairLikelihood(*project, *project, &data_set.GetAt(1)->dna, &data_set.GetAt(2)->dna,
                                            2, 0, {}, {}, 0, 0, 1, 0, 0);
        EXPECT_EQ(matches[0].lr, m1 * m2);
        // Without dropout the LR of a matching a/b is 1/(2 pa pb), of a/a 1/pa^2: with dropout it is below.
        EXPECT_LT(matches[0].lr, 1 / (2 * 0.1 * 0.2) / (0.2 * 0.2));
        EXPECT_GT(matches[0].lr, 1.0);
    }
}

// The scan's LRs equal the products of the per-pair calls (typings in ascending allele order),
// with theta, typing error, dropout, drop-in and mutation, for every relationship and versus code.
TEST(BlindScan, EqualsThePerPairCalls) {
    auto project = RandomProject(4, 5, 7);
    CalculationParameters& params = *project->GetParameters();
    params.theta = 0.03;
    params.typing_error = 0.01;
    params.dropout = 0.05;
    params.drop_in = 0.02;
    for (AlleleSystem& system : *project->GetActiveSystems()) {
        system.male_rate = 0.002, system.female_rate = 0.001;
        system.male_model = 3, system.female_model = 2;
    }
    ItemList<PersonRecord> data_set;
    AddRandomPersons(*project, data_set, 14, 11, 0.8);
    for (PersonRecord& p : data_set)
        for (DnaObservation& obs : p.dna)
            if (obs.allele1 > obs.allele2) std::swap(obs.allele1, obs.allele2), obs.alleles = {obs.allele1, obs.allele2};
    std::vector<MutationRows> male, female;
    BuildMutationMatricesForSex(*project, male, 1);
    BuildMutationMatricesForSex(*project, female, 2);
    for (int versus : {1, 4, 5, 6}) {
        SCOPED_TRACE(versus);
        IbdCoefficients kv;
        ASSERT_TRUE(VersusCoefficients(versus, kv));
        const auto matches = Scan(*project, data_set, kAll, versus, -1.0);
        ASSERT_EQ(matches.size(), PairCount(14) * 6);
        for (const BlindMatch& match : matches) {
            const PersonRecord& a = *data_set.GetAt(static_cast<int>(match.person1));
            const PersonRecord& b = *data_set.GetAt(static_cast<int>(match.person2));
            double lr = 1.0;
            for (int m = 1; m <= 4; ++m) {
                const ItemList<DnaObservation>* da = &a.dna;
                const ItemList<DnaObservation>* db = &b.dna;
                double l = 0;
                IbdCoefficients k;
                switch (match.Relationship()) {
                    case BlindRelationship::ParentChild:
                        l = ParentChildPairLikelihood(*project, *project, da, db, m, 0, {}, {}, 0, 0,
                                                      (a.GetSex(1) == 2 ? female : male)[static_cast<size_t>(m - 1)]);
                        break;
                    case BlindRelationship::DirectMatch:
                        l = DirectMatchPairLikelihood(*project, *project, da, db, m, 0, {}, {}, 0, 0, 0);
                        break;
                    default:
                        RelationshipCoefficients(match.Relationship(), k);
                        l = IbdPairLikelihood(*project, *project, da, db, m, 0, {}, {}, 0, 0, k.k0, k.k1, k.k2);
                }
                bool used = false;
                const double d = IbdPairLikelihood(*project, *project, da, db, m, 0, {}, {}, 0, 0, kv.k0, kv.k1, kv.k2, &used);
                lr *= used ? l / d : 1.0;
            }
            EXPECT_EQ(match.lr, lr) << match.person1 << "-" << match.person2 << " "
                                    << BlindRelationshipName(match.Relationship());
        }
    }
}

TEST(BlindScan, ThreadedScanGivesTheSingleThreadedList) {
    auto project = RandomProject(6, 8, 3);
    ItemList<PersonRecord> data_set;
    AddRandomPersons(*project, data_set, 120, 5);
    const auto one = Scan(*project, data_set, kAll, 1, 0.5, 1);
    ASSERT_GT(one.size(), 100u);
    const BlindScanModel model = BlindScanModel::Build(*project, 1, project->GetActiveSystems()->GetCount());
    const BlindScanData data = MakeBlindScanData(model, data_set);
    for (int threads : {1, 2, 3, 8}) {
        // Threads, and the blocks a large list is gathered in (forced here to a few matches each,
        // so that a person's matches fill several and share them with other persons'), give the
        // same list.
        const auto many = Scan(*project, data_set, kAll, 1, 0.5, threads);
        BlindScanControl control;
        control.block_matches = static_cast<std::size_t>(threads) * 2 + 1;
        std::vector<BlindMatch> blocked;
        ASSERT_TRUE(ScanBlindPairs(model, data, kAll, 0.5, threads, &control, blocked));
        ASSERT_EQ(blocked.size(), one.size());
        for (size_t k = 0; k < one.size(); ++k) {
            ASSERT_EQ(blocked[k].person1, one[k].person1);
            ASSERT_EQ(blocked[k].person2, one[k].person2);
            ASSERT_EQ(blocked[k].kind, one[k].kind);
            ASSERT_EQ(blocked[k].lr, one[k].lr);
        }
        ASSERT_EQ(many.size(), one.size());
        for (size_t k = 0; k < one.size(); ++k) {
            ASSERT_EQ(many[k].person1, one[k].person1);
            ASSERT_EQ(many[k].person2, one[k].person2);
            ASSERT_EQ(many[k].kind, one[k].kind);
            ASSERT_EQ(many[k].lr, one[k].lr);  // bit for bit
        }
    }
}

TEST(BlindScan, CancelLeavesTheOutputUntouchedAndSmallSetsGiveNothing) {
    auto project = RandomProject(3, 4, 1);
    ItemList<PersonRecord> data_set;
    AddRandomPersons(*project, data_set, 50, 2);
    const BlindScanModel model = BlindScanModel::Build(*project, 1, 3);
    const BlindScanData data = MakeBlindScanData(model, data_set);
    std::vector<BlindMatch> out(3);
    BlindScanControl control;
    control.cancel = true;
    EXPECT_FALSE(ScanBlindPairs(model, data, kAll, 0.0, 2, &control, out));
    EXPECT_EQ(out.size(), 3u);

    for (int n : {0, 1}) {
        ItemList<PersonRecord> small;
        AddRandomPersons(*project, small, n, 3);
        std::vector<BlindMatch> none(2);
        EXPECT_TRUE(ScanBlindPairs(model, MakeBlindScanData(model, small), kAll, -1.0, 1, nullptr, none));
        EXPECT_TRUE(none.empty());
    }
}

TEST(BlindScan, DescribeMatchRecomputesTheScanValues) {
    auto project = HandCase();
    const BlindScanModel model = BlindScanModel::Build(*project, 1, 2);
    const PersonRecord& p1 = *project->persons.GetAt(1);
    const PersonRecord& p3 = *project->persons.GetAt(3);
    const MatchDetail pc = DescribeMatch(model, p1, p3, BlindRelationship::ParentChild);
    EXPECT_EQ(pc.values, (std::vector<double>{0.0, 1.0}));  // no shared allele at M1; P3 untyped at M2
    EXPECT_EQ(pc.excluding, (std::vector<bool>{true, false}));
    EXPECT_EQ(pc.used, (std::vector<bool>{true, false}));
    EXPECT_EQ(pc.lr, 0.0);
    const MatchDetail dm = DescribeMatch(model, p1, *project->persons.GetAt(2), BlindRelationship::DirectMatch);
    EXPECT_EQ(dm.direct_low_count, 1);  // M1 mismatch 0; M2 a/a both: 1/p^2 = 25
    ExpectNear(dm.values[1], 25.0);
    EXPECT_EQ(dm.used, (std::vector<bool>{false, false}));
}

// A viewed match is computed for its one pair, without the model's tables, and the match report
// takes each relationship's and the scale-versus likelihood apart: all three are the scan's value,
// bit for bit, with theta, typing errors, dropout, drop-in and both sexes' mutation matrices.
TEST(BlindScan, OnePairTheTablesAndTheReportGiveTheSameValues) {
    auto project = RandomProject(5, 7, 61);
    CalculationParameters* params = project->GetParameters();
    params->theta = 0.03;
    params->typing_error = 0.01;
    params->dropout = 0.04;
    params->drop_in = 0.02;
    for (AlleleSystem& s : *project->GetActiveSystems()) {
        s.female_model = 2, s.female_rate = 0.002, s.male_model = 1, s.male_rate = 0.005;
    }
    ItemList<PersonRecord> data_set;
    AddRandomPersons(*project, data_set, 12, 62, 0.8);
    const int markers = project->GetActiveSystems()->GetCount();
    for (int versus : {1, 4, 5, 6, 2}) {  // 2 names no relationship: no values
        SCOPED_TRACE(versus);
        const BlindSearchRecipe recipe = CurrentRecipe(*project, versus, markers);
        const BlindScanModel model = BlindScanModel::Build(*project, recipe);
        for (int i = 1; i <= data_set.GetCount(); ++i)
            for (int j = 1; j <= data_set.GetCount(); ++j) {
                if (i == j) continue;
                const PersonRecord& p1 = *data_set.GetAt(i);
                const PersonRecord& p2 = *data_set.GetAt(j);
                for (BlindRelationship relationship : kAll) {
                    const MatchDetail tables = DescribeMatch(model, p1, p2, relationship);
                    const MatchDetail direct = DescribeMatch(*project, recipe, p1, p2, relationship);
                    ASSERT_EQ(direct.values, tables.values);
                    ASSERT_EQ(direct.used, tables.used);
                    ASSERT_EQ(direct.excluding, tables.excluding);
                    ASSERT_EQ(direct.direct_low_count, tables.direct_low_count);
                    ASSERT_EQ(std::memcmp(&direct.lr, &tables.lr, sizeof(double)), 0);
                    if (versus == 2) continue;
                    PairForm form, scale;
                    if (relationship == BlindRelationship::ParentChild)
                        form.kind = PairForm::Kind::ParentChild;
                    else if (relationship == BlindRelationship::DirectMatch)
                        form.kind = PairForm::Kind::DirectMatch;
                    else
                        RelationshipCoefficients(relationship, form.k);
                    VersusCoefficients(versus, scale.k);
                    const std::vector<double> first = PairLikelihoods(*project, recipe, p1, p2, form);
                    const std::vector<double> second = PairLikelihoods(*project, recipe, p1, p2, scale);
                    ASSERT_EQ(first.size(), tables.values.size());
                    for (size_t m = 0; m < first.size(); ++m)
                        ASSERT_EQ(first[m] / second[m], tables.values[m]) << m;
                }
            }
    }
}
