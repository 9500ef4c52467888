// Searches whose match lists would not fit: they stop with a message and leave the list as it was,
// instead of ending the program with the user's work unsaved.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "address_space_limit.h"
#include "familial_test_support.h"
#include "search/blind_scan.h"
#include "search_test_support.h"

namespace {

// n untyped persons at one marker: every pair has LR 1 under every relationship, so a scan at
// threshold 0 keeps every pair six times.
ItemList<PersonRecord> Untyped(int n) {
    ItemList<PersonRecord> list;
    for (int i = 0; i < n; ++i) familial_test::AddTo(list, "P" + std::to_string(i), 1, {});
    return list;
}

const std::vector<BlindRelationship> kAll = {
    BlindRelationship::ParentChild, BlindRelationship::Siblings, BlindRelationship::HalfSiblings,
    BlindRelationship::DirectMatch, BlindRelationship::Cousins,  BlindRelationship::SecondCousins};

using address_space::kSanitized;
using address_space::VirtualBytes;

}  // namespace

TEST(SearchMemory, BlindSearchAboveItsMatchLimitReportsAndKeepsTheList) {
    auto project = search_test::MakeProject({{"M1", {{"1", 0.5}, {"2", 0.5}}}});
    const ItemList<PersonRecord> data_set = Untyped(10);  // 45 pairs, 270 matches
    const BlindScanModel model = BlindScanModel::Build(*project, 1, 1);
    const BlindScanData data = MakeBlindScanData(model, data_set);
    for (int threads : {1, 3}) {
        BlindScanControl control;
        control.max_matches = 269;
        std::vector<BlindMatch> out(1);
        EXPECT_FALSE(ScanBlindPairs(model, data, kAll, 0.0, threads, &control, out));
        EXPECT_EQ(out.size(), 1u);  // untouched
        EXPECT_EQ(control.failure.find("The blind search finds 270 matches"), 0u) << control.failure;
        control.failure.clear();
        control.max_matches = 270;
        EXPECT_TRUE(ScanBlindPairs(model, data, kAll, 0.0, threads, &control, out));
        EXPECT_EQ(out.size(), 270u);
        EXPECT_TRUE(control.failure.empty());
    }
    EXPECT_EQ(CheckBlindScanSize(static_cast<long long>(kMaxBlindDataSet) + 1, 1, 1).find("The data set holds"), 0u);
    EXPECT_EQ(CheckBlindScanSize(1000, 20, 4), "");
}

TEST(SearchMemory, FamilialSearchAboveItsMatchLimitReportsAndKeepsTheList) {
    auto project = search_test::MakeProject({{"M1", {{"1", 0.5}, {"2", 0.5}}}});
    familial_test::AddTo(project->fs_profiles, "R", 1, {{1, 1, 2}});
    for (int i = 0; i < 300; ++i) familial_test::AddTo(project->fs_database, "C" + std::to_string(i), 1, {});
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, 1);
    settings.relationship_names = familial_test::Names(familial_test::kAllFamilial);
    settings.threshold = 0.0;
    const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
    const FamilialCandidates candidates = MakeFamilialCandidates(model, project->fs_database);
    FamilialSearchControl control;
    control.max_matches = 1799;  // 300 candidates x 6 relationships = 1800
    std::vector<FamilialMatch> out(2);
    EXPECT_FALSE(SearchFamilialDatabase(model, candidates, project->fs_profiles, settings, 2, &control, out));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(control.failure.find("The familial search finds 1800 matches"), 0u) << control.failure;
    control.max_matches = 0;
    control.failure.clear();
    EXPECT_TRUE(SearchFamilialDatabase(model, candidates, project->fs_profiles, settings, 2, &control, out));
    EXPECT_EQ(out.size(), 1800u);
}

TEST(SearchMemoryDeathTest, BlindSearchOutOfMemoryReportsInsteadOfAborting) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory does not live under an address-space limit";
    // 3000 persons at threshold 0 with six relationships keep 27 million matches, 430 MB; the
    // process gets 200 MB more address space than it has. The scan must come back with its
    // message (exit 0), not end in std::terminate.
    EXPECT_EXIT(
        {
            auto project = search_test::MakeProject({{"M1", {{"1", 0.5}, {"2", 0.5}}}});
            const ItemList<PersonRecord> data_set = Untyped(3000);
            const BlindScanModel model = BlindScanModel::Build(*project, 1, 1);
            const BlindScanData data = MakeBlindScanData(model, data_set);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(VirtualBytes() + 200LL * 1000 * 1000);
            if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
            BlindScanControl control;
            std::vector<BlindMatch> out;
            const bool done = ScanBlindPairs(model, data, kAll, 0.0, 2, &control, out);
            std::cerr << control.failure << std::endl;
            std::exit(!done && control.failure.find("not enough memory") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "There is not enough memory for the blind search of 3000 persons");
}
