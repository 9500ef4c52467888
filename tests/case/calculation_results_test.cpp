// The results Calculate stores and the reworkings of them (the included-systems window's Close,
// Scale) on cases where a careless reading of the stored sentinels gives wrong numbers: a marker
// without a stored likelihood, a reference pedigree that is excluded at some marker, and LRs beyond
// the range of a double. Every value is worked out by hand in the test.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case/compare_dna_dlg.h"
#include "case/pedigree_calculation.h"
#include "case_test_support.h"
#include "core/project/case_edits.h"
#include "pedigree_test_support.h"
#include "resources/case_templates.h"

namespace {

using namespace pedigree_test;

constexpr int kList = res::IDC_PEDS_LIST;

// Calculate without the window: the engine's values stored in the records.
void CalculateDirectly(ProjectData& project) {
  const PedigreeComputation computation = ComputeWithEngine(project);
  ASSERT_TRUE(computation.failure.empty()) << computation.failure;
  StoreCalculationResults(project, computation);
  ASSERT_TRUE(ResultsAvailable(project));
}

void SetIncluded(ProjectData& project, int system, bool included) {
  project.GetActiveSystems()->GetAt(system)->included = included;
}

// Father 12/14 and child 12/15 at D3S1358 (0.1, 0.2, 0.3, 0.4); "Father-child" then "Unrelated".
// By hand: Father-child 2 p12 p14 x 1/2 p15, unrelated 2 p12 p14 x 2 p12 p15: LR = 1 / (4 p12) = 2.5.
std::unique_ptr<ProjectData> PaternityAtOneMarker(bool child_typed_at_vwa) {
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Father", 1, {{1, 1, 2}});
  if (child_typed_at_vwa)
    case_test::AddPerson(*project, "Child", 1, {{1, 1, 3}, {2, 1, 3}});
  else
    case_test::AddPerson(*project, "Child", 1, {{1, 1, 3}});
  EXPECT_EQ(AddCasePedigree(*project, "Father-child", 0, 0), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 1, 0, 1, false), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  return project;
}

// Sort's order, worked out as the rule says: each pedigree, in list order, goes before the first one
// placed that does not have a higher posterior.
std::vector<std::string> PlacedOneByOne(const std::vector<std::pair<std::string, double>>& pedigrees) {
  std::vector<std::pair<std::string, double>> placed;
  for (const auto& pedigree : pedigrees) {
    auto at = placed.begin();
    while (at != placed.end() && at->second > pedigree.second) ++at;
    placed.insert(at, pedigree);
  }
  std::vector<std::string> names;
  for (const auto& pedigree : placed) names.push_back(pedigree.first);
  return names;
}

// Ties, zeros and a posterior that is not a number: Sort gives the order of the rule, the records
// keep the engine's numbering and every engine pedigree is its record's.
TEST(SortByPosterior, OrderOfPlacingEachBeforeTheFirstThatIsNotHigher) {
  const double nan = std::nan("");
  for (const std::vector<double>& posteriors :
       {std::vector<double>{0.1, 0.3, 0.1, 0.5, 0.3, 0.0, 0.5, 0.1},
        std::vector<double>{0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2},
        std::vector<double>{0.1, nan, 0.3, 0.1, nan, 0.5, 0.0, 0.3}}) {
    auto project = PaternityAtOneMarker(false);
    std::vector<std::pair<std::string, double>> expected_input;
    for (int i = 0; i < 8; ++i) {
      const std::string name = "P" + std::to_string(i + 1);
      ASSERT_EQ(AddCasePedigree(*project, name, 0, i % 2), 0);
      if (i % 2 == 1) {  // the extra man fathers the child
        ASSERT_EQ(AddPedigreeRelation(*project, project->pedigrees.GetCount(), 2, 1, false), 0);
      }
    }
    CalculateDirectly(*project);
    int k = 0;
    for (PedigreeRecord& record : project->pedigrees) {
      record.posterior = k < 2 ? 0.05 : posteriors[static_cast<std::size_t>(k - 2)];
      expected_input.emplace_back(record.name, record.posterior);
      ++k;
    }
    SortByPosterior(*project);
    std::vector<std::string> names;
    for (const PedigreeRecord& record : project->pedigrees) names.push_back(record.name);
    EXPECT_EQ(names, PlacedOneByOne(expected_input));
    int position = 0;
    for (const PedigreeRecord& record : project->pedigrees) {
      SCOPED_TRACE(record.name);
      EXPECT_EQ(record.index, position);
      const Pedigree* pedigree = pedigree_set_at(&project->GetEngine(0)->pedigrees, position++);
      ASSERT_NE(pedigree, nullptr);
      EXPECT_EQ(pedigree_extra_males(pedigree), record.extra_males);
      const bool extra_father = record.name != "Father-child" && record.name != "Unrelated" && record.extra_males == 1;
      EXPECT_EQ(pedigree->father[1], record.name == "Father-child" ? 0 : extra_father ? 2 : -1);
    }
  }
}

TEST(IncludedSystemsRecompute, AMarkerNobodyIsTypedAtLeavesTheLrsAsCalculated) {
  auto project = PaternityAtOneMarker(false);  // vWA: nobody typed, included
  CalculateDirectly(*project);
  const PedigreeRecord* fc = project->pedigrees.GetAt(1);
  const PedigreeRecord* un = project->pedigrees.GetAt(2);
  ASSERT_NEAR(fc->lr, 2.5, 1e-12);
  const double prior_fc = fc->prior, prior_un = un->prior;
  RecomputeResults(*project);  // Close of the included-systems window, nothing moved
  EXPECT_NEAR(fc->lr, 2.5, 1e-12);
  EXPECT_NEAR(un->lr, 1.0, 1e-12);
  const double sum = prior_fc * 2.5 + prior_un;
  EXPECT_NEAR(fc->posterior, prior_fc * 2.5 / sum, 1e-12);
  EXPECT_NEAR(un->posterior, prior_un / sum, 1e-12);
  EXPECT_NEAR(fc->ln_likelihood, std::log(0.04 * 0.15), 1e-12);
  EXPECT_NEAR(un->ln_likelihood, std::log(0.04 * 0.06), 1e-12);
}

TEST(IncludedSystemsRecompute, ExcludingAMarkerTakesItsFactorOut) {
  // Child 12/15 also typed 16/18 at vWA, where the father is untyped: the two pedigrees give the
  // child's vWA genotype the same probability, so the LR stays 2.5 with vWA in or out; excluding
  // D3S1358 leaves only vWA: LR 1.
  auto project = PaternityAtOneMarker(true);
  CalculateDirectly(*project);
  PedigreeRecord* fc = project->pedigrees.GetAt(1);
  ASSERT_NEAR(fc->lr, 2.5, 1e-12);
  SetIncluded(*project, 1, false);
  RecomputeResults(*project);
  EXPECT_NEAR(fc->lr, 1.0, 1e-12);
  EXPECT_NEAR(fc->ln_likelihood, std::log(2 * 0.25 * 0.5), 1e-12);
  EXPECT_NEAR(fc->posterior, fc->prior / (fc->prior + project->pedigrees.GetAt(2)->prior), 1e-12);
  SetIncluded(*project, 1, true);
  RecomputeResults(*project);
  EXPECT_NEAR(fc->lr, 2.5, 1e-12);
}

TEST(IncludedSystemsRecompute, AMarkerExcludedAtTheCalculationAndIncludedAgainNeedsANewCalculation) {
  // The stored results hold nothing for the marker: no LR may be shown as if it had been used.
  auto project = PaternityAtOneMarker(true);
  SetIncluded(*project, 1, false);
  CalculateDirectly(*project);
  ASSERT_NEAR(project->pedigrees.GetAt(1)->lr, 1.0, 1e-12);
  SetIncluded(*project, 1, true);
  RecomputeResults(*project);
  EXPECT_FALSE(ResultsAvailable(*project));
  for (const PedigreeRecord& r : project->pedigrees) EXPECT_FALSE(std::isnan(r.posterior)) << r.GetName();
}

// Father a/a and child b/b at S1 (an exclusion without mutation), father a/b and child a/c at six
// more markers, every marker a 0.9, b 0.05, c 0.05. Father-child: 2 pa pb x pc / 2 = 0.00225 per
// marker, unrelated 2 pa pb x 2 pa pc = 0.0081, and 0.81 x 0.0025 at S1. Without S1 the father-child
// sum of ln likelihoods (6 ln 0.00225 = -36.6) lies below the unrelated one (-35.1).
std::unique_ptr<ProjectData> ExcludedFatherSecond() {
  std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
  for (int s = 1; s <= 7; ++s) systems.push_back({"S" + std::to_string(s), {{"a", 0.9}, {"b", 0.05}, {"c", 0.05}}});
  auto project = case_test::MakeProject(systems);
  std::vector<std::vector<int>> father{{1, 1, 1}}, child{{1, 2, 2}};
  for (int s = 2; s <= 7; ++s) {
    father.push_back({s, 1, 2});
    child.push_back({s, 1, 3});
  }
  case_test::AddPerson(*project, "Father", 1, father);
  case_test::AddPerson(*project, "Child", 1, child);
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Father-child", 0, 0), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 2, 0, 1, false), 0);
  return project;
}

TEST(ReferencePedigree, AnExcludedPedigreeIsNeverTheReference) {
  auto project = ExcludedFatherSecond();
  CalculateDirectly(*project);
  const PedigreeRecord* un = project->pedigrees.GetAt(1);
  const PedigreeRecord* fc = project->pedigrees.GetAt(2);
  EXPECT_EQ(fc->ln_likelihood, 0.0);
  EXPECT_NEAR(un->ln_likelihood, std::log(0.81 * 0.0025) + 6 * std::log(0.0081), 1e-9);
  EXPECT_DOUBLE_EQ(un->lr, 1.0);
  EXPECT_EQ(fc->lr, 0.0);
  EXPECT_DOUBLE_EQ(un->posterior, 1.0);
  EXPECT_EQ(fc->posterior, 0.0);
  EXPECT_EQ(fc->system_lrs[0], 0.0);
  for (int s = 1; s < 7; ++s) EXPECT_NEAR(fc->system_lrs[s], 0.00225 / 0.0081, 1e-12) << s;
  // The pedigree that stands as the reference is one with a likelihood above zero, after Close too.
  RecomputeResults(*project);
  EXPECT_DOUBLE_EQ(un->lr, 1.0);
  EXPECT_EQ(fc->lr, 0.0);
  EXPECT_DOUBLE_EQ(un->posterior, 1.0);
  // With S1 excluded nothing excludes the father, and the second pedigree becomes the reference:
  // unrelated against father-child is (4 pa)^6.
  SetIncluded(*project, 1, false);
  RecomputeResults(*project);
  const double lr = std::pow(3.6, 6);
  EXPECT_NEAR(un->lr, lr, 1e-9 * lr);
  EXPECT_DOUBLE_EQ(fc->lr, 1.0);
  EXPECT_TRUE(fc->reference);
  EXPECT_NEAR(fc->posterior, fc->prior / (fc->prior + un->prior * lr), 1e-12);
}

TEST(ReferencePedigree, AnIdentityOfTwoDifferentTypingsIsAZeroLikelihood) {
  // Without typing error, dropout and drop-in, 12/14 and 12/15 cannot come from one person: the
  // identity pedigree has likelihood 0 at D3S1358 and must neither be the reference nor give a
  // likelihood of ln -inf that passes for one above zero.
  auto project = case_test::TwoSystemProject();
  CalculationParameters& p = *project->GetParameters();
  p.typing_error = p.dropout = p.drop_in = 0.0;
  case_test::AddPerson(*project, "Stain", 1, {{1, 1, 2}, {2, 1, 3}});
  case_test::AddPerson(*project, "Suspect", 1, {{1, 1, 3}, {2, 1, 3}});
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Same person", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 2, 0, 1, true), 0);
  CalculateDirectly(*project);
  const PedigreeRecord* un = project->pedigrees.GetAt(1);
  const PedigreeRecord* same = project->pedigrees.GetAt(2);
  EXPECT_EQ(same->system_likelihoods[0], -1.0);
  EXPECT_EQ(same->ln_likelihood, 0.0);
  EXPECT_EQ(same->lr, 0.0);
  EXPECT_EQ(same->posterior, 0.0);
  // Unrelated: 2 p12 p14 x 2 p12 p15 at D3S1358, (2 p16 p18)^2 at vWA.
  EXPECT_NEAR(un->ln_likelihood, std::log(0.04 * 0.06 * 0.25 * 0.25), 1e-12);
  EXPECT_DOUBLE_EQ(un->lr, 1.0);
  EXPECT_DOUBLE_EQ(un->posterior, 1.0);
  // vWA alone: the identity gives 1 / P(16/18) = 4.
  EXPECT_NEAR(same->system_lrs[1], 4.0, 1e-12);
}

// Sixty markers a 0.001, b 0.001, c 0.998, stain and suspect both a/b, no typing error, dropout or
// drop-in: the identity pedigree's LR against unrelated is 1 / (2 pa pb) = 5e5 per marker, (5e5)^60 =
// 5^60 x 10^300 = 8.673617379884035e341, beyond the range of a double.
std::unique_ptr<ProjectData> SixtyRareMatches() {
  std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
  for (int s = 1; s <= 60; ++s)
    systems.push_back({"M" + std::to_string(s), {{"a", 0.001}, {"b", 0.001}, {"c", 0.998}}});
  auto project = case_test::MakeProject(systems);
  CalculationParameters& p = *project->GetParameters();
  p.typing_error = p.dropout = p.drop_in = 0.0;
  std::vector<std::vector<int>> typing;
  for (int s = 1; s <= 60; ++s) typing.push_back({s, 1, 2});
  case_test::AddPerson(*project, "Stain", 1, typing);
  case_test::AddPerson(*project, "Suspect", 1, typing);
  EXPECT_EQ(AddCasePedigree(*project, "Same person", 0, 0), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 1, 0, 1, true), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  return project;
}

TEST(LrBeyondDoubleRange, PosteriorsAndTheShownLrComeFromTheLogarithms) {
  HeadlessHost host;
  auto project = SixtyRareMatches();
  const double ln_lr = 60 * std::log(5e5);
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    const PedigreeRecord* same = project->pedigrees.GetAt(1);
    const PedigreeRecord* un = project->pedigrees.GetAt(2);
    EXPECT_NEAR(same->ln_lr, ln_lr, 1e-9 * ln_lr);
    EXPECT_NEAR(same->posterior, 1.0, 1e-15);
    EXPECT_GE(un->posterior, 0.0);
    EXPECT_LT(un->posterior, 1e-300);
    EXPECT_EQ(d.cell(kList, 0, 2), ">0.999999");
    EXPECT_EQ(d.cell(kList, 0, 3), "8.67361738e+341");  // ten significant digits
    EXPECT_EQ(d.cell(kList, 1, 3), "1");
    // The result view multiplies the sixty per-system LRs of 5e5 the same way, and the single
    // person's 1/RMP of the stain is the same number.
    host.script().dialog("Compare DNA", [](Driver& c) {
      EXPECT_EQ(c.cell(res::IDC_COMPARE_LIST, 0, 1), "500000");
      EXPECT_EQ(c.text(res::IDC_COMPARE_TOTAL), "Total LR: 8.67361738e+341");
      c.click(res::IDC_COMPARE_CLOSE);
    });
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_VIEW_RESULT);
    // Scale to the identity: the unrelated pedigree's LR is 1 / 8.673617379884035e341.
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_SCALE);
    EXPECT_NEAR(un->ln_lr, -ln_lr, 1e-9 * ln_lr);
    EXPECT_EQ(d.cell(kList, 1, 3), "1.152921505e-342");
    EXPECT_EQ(d.cell(kList, 0, 3), "1");
  });
  host.Finish();
  // Close of the included-systems window keeps the values against the scaled reference.
  RecomputeResults(*project);
  EXPECT_NEAR(project->pedigrees.GetAt(2)->ln_lr, -ln_lr, 1e-9 * ln_lr);
  EXPECT_EQ(project->pedigrees.GetAt(1)->ln_lr, 0.0);
  EXPECT_NEAR(project->pedigrees.GetAt(1)->posterior, 1.0, 1e-15);
}

TEST(LrBeyondDoubleRange, TheInverseMatchProbabilityOfSixtyRareGenotypes) {
  HeadlessHost host;
  auto project = SixtyRareMatches();
  CCompareDNADlg dlg({project->persons.GetAt(1)}, project.get(), false, nullptr);
  host.script().dialog("Compare DNA", [](Driver& c) {
    EXPECT_EQ(c.text(res::IDC_COMPARE_TOTAL), "Total 1/RMP: 8.67361738e+341");  // (1 / (2 x 0.001^2))^60
    c.click(res::IDC_COMPARE_CLOSE);
  });
  dlg.DoModal();
  host.Finish();
}

TEST(LrBeyondDoubleRange, HalfTheMarkersGiveTheProductAsItIs) {
  // Thirty of the sixty markers excluded: (5e5)^30 = 9.313225746154785e170 fits a double.
  auto project = SixtyRareMatches();
  for (int s = 31; s <= 60; ++s) SetIncluded(*project, s, false);
  CalculateDirectly(*project);
  const PedigreeRecord* same = project->pedigrees.GetAt(1);
  const PedigreeRecord* un = project->pedigrees.GetAt(2);
  const double lr = std::pow(5e5, 30);
  EXPECT_NEAR(same->lr, lr, 1e-9 * lr);
  EXPECT_NEAR(un->posterior, un->prior / (same->prior * lr + un->prior), 1e-12 * un->posterior);
}

}  // namespace
