// Two samples of one person typed at 200 systems: a direct-match LR of 10^400, which blind search
// and familial search keep by its log, sort above every LR in range and write as mantissa and
// exponent.

#include <gtest/gtest.h>

#include <cmath>

#include "familial_test_support.h"
#include "search/blind_scan.h"
#include "search/match_order.h"
#include "search_test_support.h"

namespace {

constexpr int kSystems = 200;
const double kLn100 = std::log(100.0);

// 200 systems of 10 equifrequent alleles.
std::unique_ptr<ProjectData> TwoHundredSystems() {
    std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
    for (int s = 1; s <= kSystems; ++s) {
        case_test::AlleleTable table;
        for (int a = 1; a <= 10; ++a) table.push_back({std::to_string(a), 0.1});
        systems.push_back({"S" + std::to_string(s), table});
    }
    return search_test::MakeProject(systems);
}

// Homozygous a/a at every system; `first` systems only when given.
std::vector<std::vector<int>> Homozygous(int a, int first = kSystems) {
    std::vector<std::vector<int>> typings;
    for (int s = 1; s <= first; ++s) typings.push_back({s, a, a});
    return typings;
}

}  // namespace

TEST(LargeLr, BlindSearchKeepsTheLogSortsItFirstAndWritesIt) {
    auto project = TwoHundredSystems();
    ItemList<PersonRecord> data_set;
    familial_test::AddTo(data_set, "A", 1, Homozygous(1));
    familial_test::AddTo(data_set, "B", 1, Homozygous(1));
    familial_test::AddTo(data_set, "C", 1, Homozygous(2, 3));  // 3 systems: an LR of 10^6 with D
    familial_test::AddTo(data_set, "D", 1, Homozygous(2, 3));
    const BlindScanModel model = BlindScanModel::Build(*project, 1, kSystems);
    const BlindScanData data = MakeBlindScanData(model, data_set);
    std::vector<BlindMatch> out;
    ASSERT_TRUE(ScanBlindPairs(model, data, {BlindRelationship::DirectMatch}, 1.0, 1, nullptr, out));
    ASSERT_EQ(out.size(), 2u);
    SortBlindMatches(out, {"A", "B", "C", "D"}, 1.0, kSortLr, kSortLr);
    EXPECT_EQ(out[0].person1, 1u);
    EXPECT_NEAR(out[0].KeptLog(), kSystems * kLn100, 1e-9 * kSystems * kLn100);
    EXPECT_NEAR(out[1].Lr(), 1e6, 1e-6);
    EXPECT_TRUE(std::isnan(out[1].KeptLog()));

    const MatchDetail detail = DescribeMatch(model, *data_set.GetAt(1), *data_set.GetAt(2), BlindRelationship::DirectMatch);
    EXPECT_EQ(LrText(detail.lr, detail.ln_lr, 8), "1e+400");

    BlindMatchList list;
    const BlindSearchRecipe recipe = CurrentRecipe(*project, 1, kSystems);
    list.Assign(out, StampBlindSearch(*project, data_set, recipe), recipe);
    EXPECT_EQ(ComposeBlindSearchList(list, data_set),
              "Person 1\tPerson 2\tRelationship\tLR\nA\tB\tDirect-match\t1e+400\nC\tD\tDirect-match\t1e+06\n");
}

TEST(LargeLr, FamilialSearchKeepsTheLogAndSortsItFirst) {
    auto project = TwoHundredSystems();
    familial_test::AddTo(project->fs_profiles, "R", 1, Homozygous(1));
    familial_test::AddTo(project->fs_database, "Near", 1, Homozygous(1, 3));   // 10^6
    familial_test::AddTo(project->fs_database, "Same", 1, Homozygous(1));      // 10^400
    familial_test::AddTo(project->fs_database, "Other", 1, Homozygous(2));     // 0
    std::vector<FamilialMatch> matches =
        familial_test::Search(*project, {FamilialRelationship::DirectMatch}, 1, 1.0);
    ASSERT_EQ(matches.size(), 2u);
    SortFamilialMatches(matches, 1.0);
    EXPECT_EQ(matches[0].candidate, 2u);
    EXPECT_NEAR(matches[0].KeptLog(), kSystems * kLn100, 1e-9 * kSystems * kLn100);
    EXPECT_EQ(LrText(matches[0].Lr(), matches[0].KeptLog(), 8), "1e+400");
    EXPECT_NEAR(matches[1].Lr(), 1e6, 1e-6);
}
