// A direct reference typed at 200 systems: an LR of 10^400 that every tool keeps by its log,
// with posteriors from logs, and writes as mantissa and exponent.

#include <gtest/gtest.h>

#include <cmath>

#include "core/project/lr_value.h"
#include "dvi/dvi_quick_scan.h"
#include "dvi/dvi_search.h"
#include "dvi_test_support.h"

using namespace dvi_test;

namespace {

constexpr int kSystems = 200;
const double kLn100 = std::log(100.0);

// 200 systems of 10 equifrequent alleles; V1 1/1 everywhere, V2 2/2 everywhere; F1: mother 1/2
// and a tooth 1/1 of the missing person (a direct reference). V1 against the tooth: 1 / P(1/1)
// = 100 per system, 10^400 in all.
std::unique_ptr<ProjectData> TwoHundredSystems() {
    std::vector<std::pair<std::string, AlleleTable>> systems;
    for (int s = 1; s <= kSystems; ++s) systems.push_back({"S" + std::to_string(s), Equifrequent(10)});
    auto project = MakeDviProject(systems);
    std::vector<std::vector<int>> homozygous1, homozygous2, mother;
    for (int s = 1; s <= kSystems; ++s) {
        homozygous1.push_back({s, 1, 1});
        homozygous2.push_back({s, 2, 2});
        mother.push_back({s, 1, 2});
    }
    AddUnidentified(*project, "V1", 1, homozygous1);
    AddUnidentified(*project, "V2", 1, homozygous2);
    AddFamily(*project, "F1", {{"Mother", 0, mother}, {"Tooth", 1, homozygous1}}, {{1, -1}},
              {{"Child with tooth", {{1, -1}, {2, -1, 1}}}});
    project->dvi_match_limit = 0.0;
    return project;
}

}  // namespace

TEST(LargeLr, DviSearchKeepsTheLogAndThePosteriorIsOne) {
    auto project = TwoHundredSystems();
    const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    ASSERT_EQ(outcome.records.size(), 2u);
    const PedigreeRecord& match = *outcome.records[0];
    EXPECT_EQ(match.match_name, "V1");
    ASSERT_TRUE(std::isfinite(match.ln_lr));
    EXPECT_NEAR(match.ln_lr, kSystems * kLn100, 1e-9 * kSystems * kLn100);
    // N = n = 2: no match weighs 1, so the posterior is 10^400 / (1 + 10^400 + 0) = 1.
    EXPECT_NEAR(match.posterior, 1.0, 1e-12);
    EXPECT_EQ(LrText(match.lr, match.ln_lr, 8), "1e+400");
    EXPECT_EQ(outcome.records[1]->lr, 0.0);  // V2 is excluded by the tooth
    EXPECT_EQ(outcome.records[1]->posterior, 0.0);
    EXPECT_EQ(LrText(outcome.records[1]->lr, outcome.records[1]->ln_lr, 8), "0");
}

TEST(LargeLr, QuickScanKeepsTheLogAndThePosteriorIsOne) {
    auto project = TwoHundredSystems();
    project->relation_names = {"Direct-match"};
    project->versus_code = 1;
    project->lr_threshold = 1.0;
    const DviQuickScanOutcome outcome = DviQuickScan(*project, 1);
    ASSERT_EQ(outcome.records.size(), 1u);  // V1 and the tooth
    const PedigreeRecord& match = *outcome.records[0];
    EXPECT_EQ(match.match_name, "V1 (Direct-match)");
    EXPECT_NEAR(match.ln_lr, kSystems * kLn100, 1e-9 * kSystems * kLn100);
    EXPECT_NEAR(match.posterior, 1.0, 1e-12);
    EXPECT_EQ(LrText(match.lr, match.ln_lr, 8), "1e+400");
}
