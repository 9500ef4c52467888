// Calculate behind the progress window: the likelihoods on worker threads, one copy of the case
// engine each, give exactly the values of one pass on one thread (checked bit for bit against the
// engine's own pass over every pedigree and system, and against values worked out by hand under
// theta); the window names the pedigree and marker, and its Cancel leaves the earlier results,
// the case and the modified mark as they were, also under dropout, and ends at once also in the
// middle of one long likelihood.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "case/pedigree_calculation.h"
#include "case/progress_dlg.h"
#include "case_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/mutation_model.h"
#include "long_likelihood_case.h"
#include "pedigree_test_support.h"
#include "project_snapshot.h"

namespace {

using namespace pedigree_test;

// The engine's one pass over every pedigree and system, as Calculate ran it before it had workers.
struct OnePass {
  std::vector<double> priors, likelihoods;
};

OnePass EnginePass(ProjectData& project) {
  kinship_engine* e = project.GetEngine(0);
  const CalculationParameters& p = *project.GetParameters();
  OnePass pass;
  pass.priors.assign(static_cast<std::size_t>(e->pedigrees.pedigree_count), 0.0);
  pass.likelihoods.assign(static_cast<std::size_t>(e->pedigrees.pedigree_count) * e->system_count, 0.0);
  int code = 1;
  engine_compute(e, 1, -1, p.generation_parameter, p.inbreeding, p.promiscuity, p.theta, p.max_generations,
                 pass.priors.data(), pass.likelihoods.data(), &code);
  EXPECT_EQ(code, 0);
  return pass;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Mother, child and alleged father at three markers with mutation, under theta, with every
// pedigree that one extra female and one extra male allow: many pedigrees, extra persons, links.
std::unique_ptr<ProjectData> GeneratedCase(double theta) {
  auto project = case_test::MakeProject({{"D3S1358", {{"14", 0.1}, {"15", 0.25}, {"16", 0.3}, {"17", 0.2}, {"18", 0.15}}},
                                         {"vWA", {{"16", 0.2}, {"17", 0.3}, {"18", 0.4}, {"19", 0.1}}},
                                         {"FGA", {{"21", 0.15}, {"22", 0.2}, {"23", 0.3}, {"24", 0.35}}}});
  for (AlleleSystem& s : *project->GetActiveSystems()) {
    s.female_rate = 0.001;
    s.male_rate = 0.003;
  }
  project->ReloadSystems();
  case_test::AddPerson(*project, "Mother", 0, {{1, 2, 3}, {2, 1, 2}, {3, 1, 4}}, 1960);
  case_test::AddPerson(*project, "Child", 1, {{1, 2, 4}, {2, 1, 4}, {3, 2, 4}}, 1990);
  case_test::AddPerson(*project, "Alleged father", 1, {{1, 4, 5}, {2, 4, 4}, {3, 2, 3}}, 1958);
  EXPECT_EQ(GenerateCasePedigrees(*project, 1, 1).outcome, GenerationOutcome::kDone);
  project->GetParameters()->theta = theta;
  return project;
}

TEST(CalculateThreads, EveryThreadCountGivesTheBitsOfTheEnginesOnePass) {
  for (const double theta : {0.0, 0.02}) {
    auto project = GeneratedCase(theta);
    ASSERT_GE(project->pedigrees.GetCount(), 10);
    const OnePass pass = EnginePass(*project);
    for (const int threads : {1, 2, 5}) {
      SCOPED_TRACE("theta " + std::to_string(theta) + ", threads " + std::to_string(threads));
      const PedigreeComputation c = ComputeWithEngine(*project, threads);
      ASSERT_TRUE(c.failure.empty()) << c.failure;
      EXPECT_TRUE(SameBits(c.priors, pass.priors));
      EXPECT_TRUE(SameBits(c.likelihoods, pass.likelihoods));
    }
  }
}

TEST(CalculateThreads, ExampleProjectsGiveTheBitsOfTheEnginesOnePass) {
  const std::filesystem::path examples = std::filesystem::path(GENARIUM_FIXTURES) / ".." / ".." / "examples";
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".gnr") continue;
    auto project = ReadCase(entry.path().string());
    if (project->pedigrees.IsEmpty() || project->GetEngine(0)->system_count == 0) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++cases;
    const OnePass pass = EnginePass(*project);
    const PedigreeComputation c = ComputeWithEngine(*project, 4);
    ASSERT_TRUE(c.failure.empty()) << c.failure;
    EXPECT_TRUE(SameBits(c.priors, pass.priors));
    EXPECT_TRUE(SameBits(c.likelihoods, pass.likelihoods));
  }
  EXPECT_GE(cases, 2);
}

// Father 12/14 and child 12/15 at D3S1358 (p12 0.1, p14 0.2, p15 0.3) under theta 0.05, no
// mutation. Alleles drawn in turn from the population: the next is x with probability
// (theta m_x + (1 - theta) p_x) / (1 + (n - 1) theta) after n drawn, m_x of them x.
TEST(CalculateThreads, SmallCaseUnderThetaGivesTheValuesWorkedOutByHand) {
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Father", 1, {{1, 1, 2}});
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 3}});
  ASSERT_EQ(AddCasePedigree(*project, "Father-child", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 0, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  const double t = 0.05, p12 = 0.1, p14 = 0.2, p15 = 0.3;
  project->GetParameters()->theta = t;
  const double father = 2 * p12 * (1 - t) * p14;
  // Father-child: the child's paternal 12 with 1/2, its maternal 15 the third allele drawn.
  const double father_child = father * 0.5 * (1 - t) * p15 / (1 + t);
  // Unrelated: 12 again as third allele, 15 as fourth; the child's order counts twice.
  const double unrelated = father * 2 * (t + (1 - t) * p12) / (1 + t) * (1 - t) * p15 / (1 + 2 * t);
  for (const int threads : {1, 3}) {
    const PedigreeComputation c = ComputeWithEngine(*project, threads);
    ASSERT_TRUE(c.failure.empty()) << c.failure;
    EXPECT_NEAR(c.likelihoods[0], father_child, 1e-14);
    EXPECT_NEAR(c.likelihoods[2], unrelated, 1e-14);
    EXPECT_NEAR(c.likelihoods[1], 1.0, 1e-12);  // vWA: nobody typed
  }
  StoreCalculationResults(*project, ComputeWithEngine(*project, 2));
  EXPECT_NEAR(project->pedigrees.GetAt(1)->lr, father_child / unrelated, 1e-12 * father_child / unrelated);
}

// What the records hold of a calculation.
struct Stored {
  std::vector<double> values;
  std::vector<bool> references;
  bool operator==(const Stored&) const = default;
};

Stored Results(const ProjectData& project) {
  Stored s;
  for (const PedigreeRecord& r : project.pedigrees) {
    s.values.insert(s.values.end(), {r.lr, r.ln_lr, r.posterior, r.prior, r.ln_likelihood});
    s.values.insert(s.values.end(), r.system_likelihoods.begin(), r.system_likelihoods.end());
    s.values.insert(s.values.end(), r.system_lrs.begin(), r.system_lrs.end());
    s.references.push_back(r.reference);
  }
  return s;
}

// Runs the window with `threads` workers: Calculate once with every answer No and the progress
// window answered by `progress`.
void CalculateInWindow(HeadlessHost& host, ProjectData& project, int threads,
                       const std::function<void(ui::Dialog&)>& progress) {
  host.script().dialog("Pedigrees", [&](Driver& d) {
    host.on_take_input = progress;
    Calculate(host, d);
    host.on_take_input = nullptr;
    d.escape();
  });
  CPedigreesDlg window(&project, {});
  window.SetThreadCount(threads);
  window.DoModal();
}

TEST(CalculateProgress, TheWindowNamesThePedigreeAndMarkerAndTheResultsAreStored) {
  HeadlessHost host;
  auto project = GeneratedCase(0.01);
  std::vector<std::string> texts;
  CalculateInWindow(host, *project, 3, [&](ui::Dialog& w) {
    texts.push_back(static_cast<CProgressDlg&>(w).GetStatusText());
  });
  host.Finish();
  EXPECT_TRUE(host.transcript().Contains("window", "Calculate"));
  ASSERT_GE(texts.size(), 2u);
  // The last look comes after the last pair: every likelihood computed.
  const int pairs = project->pedigrees.GetCount() * 3;
  const std::string total = " (" + std::to_string(pairs) + " of " + std::to_string(pairs) + " likelihoods computed)";
  EXPECT_EQ(texts.back().rfind("Pedigree: ", 0), 0u) << texts.back();
  EXPECT_NE(texts.back().find(", marker: "), std::string::npos) << texts.back();
  EXPECT_NE(texts.back().find(total), std::string::npos) << texts.back();
  EXPECT_TRUE(ResultsAvailable(*project));
  // The stored results are those of the engine's one pass.
  auto again = GeneratedCase(0.01);
  const OnePass pass = EnginePass(*again);
  PedigreeComputation c;
  c.priors = pass.priors;
  c.likelihoods = pass.likelihoods;
  c.system_count = 3;
  c.pedigree_count = again->pedigrees.GetCount();
  StoreCalculationResults(*again, c);
  EXPECT_TRUE(Results(*project) == Results(*again));
}

TEST(CalculateProgress, CancelKeepsTheEarlierResultsTheCaseAndTheModifiedMark) {
  HeadlessHost host;
  auto project = GeneratedCase(0.0);
  StoreCalculationResults(*project, ComputeWithEngine(*project, 1));
  ASSERT_TRUE(ResultsAvailable(*project));
  const Stored before = Results(*project);
  const bool modified = project->IsModified();
  // A new theta would change every likelihood: a calculation that went on would show.
  project->GetParameters()->theta = 0.03;
  int looks = 0;
  CalculateInWindow(host, *project, 2, [&](ui::Dialog& w) {
    ++looks;
    w.user_click(ui::IDCANCEL);
  });
  host.Finish();
  EXPECT_GE(looks, 1);
  EXPECT_TRUE(Results(*project) == before);
  EXPECT_EQ(project->IsModified(), modified);
  // They are the results of theta 0: not current at theta 0.03.
  EXPECT_FALSE(ResultsAvailable(*project));
  // The case engine was only read: its values are those of the case.
  const OnePass pass = EnginePass(*project);
  EXPECT_TRUE(SameBits(ComputeWithEngine(*project, 1).likelihoods, pass.likelihoods));
  // With theta put back they are current again.
  project->GetParameters()->theta = 0.0;
  EXPECT_TRUE(ResultsAvailable(*project));
}

TEST(CalculateProgress, CancelUnderDropoutKeepsTheResultsAndTheTypings) {
  HeadlessHost host;
  auto project = case_test::MakeProject({{"S", {{"a", 0.1}, {"b", 0.2}, {"c", 0.3}, {"d", 0.4}}}});
  case_test::AddPerson(*project, "Father", 1, {{1, 1, 2}});
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 1}});
  ASSERT_EQ(AddCasePedigree(*project, "Father-child", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 0, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  StoreCalculationResults(*project, ComputeWithEngine(*project, 1));
  const Stored before = Results(*project);
  const OnePass engine_before = EnginePass(*project);
  const bool modified = project->IsModified();
  // The child's a/a may hide a dropped allele: the computation under dropout would change the LR.
  project->persons.GetAt(2)->consider_dropout = true;
  project->GetActiveSystems()->GetAt(1)->dropout_probability = 0.2;
  std::vector<std::string> texts;
  CalculateInWindow(host, *project, 1, [&](ui::Dialog& w) {
    texts.push_back(static_cast<CProgressDlg&>(w).GetStatusText());
    w.user_click(ui::IDCANCEL);
  });
  host.Finish();
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(Results(*project) == before);
  EXPECT_EQ(project->IsModified(), modified);
  EXPECT_TRUE(SameBits(EnginePass(*project).likelihoods, engine_before.likelihoods));
}

// The long case (tests/long_likelihood_case.h) as a project: one marker "M" with stepwise mutation,
// the pedigrees "X is a son" and "Unrelated", theta 0 so far.
std::unique_ptr<ProjectData> LongLikelihoodCase() {
  using namespace long_likelihood;
  case_test::AlleleTable alleles;
  const std::vector<double> p = Frequencies();
  for (int a = 0; a < kAlleles; ++a) alleles.emplace_back(std::to_string(10 + a), p[static_cast<std::size_t>(a)]);
  auto project = case_test::MakeProject({{"M", alleles}});
  AlleleSystem& marker = *project->GetActiveSystems()->GetAt(1);
  marker.female_model = marker.male_model = kMutationStepwise;
  marker.female_rate = marker.male_rate = kMutationRate;
  marker.female_range = marker.male_range = kMutationRange;
  EXPECT_TRUE(project->ReloadSystems());
  const std::vector<Member>& family = Family();
  const std::vector<std::array<int, 2>> genotypes = Genotypes();
  for (std::size_t i = 0; i < family.size(); ++i) {
    std::vector<std::vector<int>> typings;
    if (family[i].typed) typings.push_back({1, genotypes[i][0] + 1, genotypes[i][1] + 1});
    case_test::AddPerson(*project, family[i].name, family[i].sex, typings);
  }
  for (std::size_t i = 0; i < family.size(); ++i)
    for (int parent : {family[i].father, family[i].mother}) {
      if (parent >= 0) {
        EXPECT_EQ(AddKnownRelation(*project, parent + 1, static_cast<int>(i) + 1), 0);
      }
    }
  EXPECT_EQ(AddCasePedigree(*project, "X is a son", 0, 0), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 1, kFather, kX, false), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 1, kMother, kX, false), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  project->modified = false;
  return project;
}

// Under theta one likelihood of the long case runs for many seconds. Cancel, clicked while the one
// worker is inside its sums, ends the calculation within a moment and leaves the earlier results
// (of theta 0), the case and the modified mark as they were.
TEST(CalculateProgress, CancelEndsTheLikelihoodBeingComputedAtOnce) {
  HeadlessHost host;
  auto project = LongLikelihoodCase();
  StoreCalculationResults(*project, ComputeWithEngine(*project, 1));
  ASSERT_TRUE(ResultsAvailable(*project));
  project->GetParameters()->theta = long_likelihood::kTheta;
  const std::string before = WholeProjectSnapshot(*project);
  using clock = std::chrono::steady_clock;
  const clock::time_point opened = clock::now();
  clock::time_point clicked{}, ended{};
  host.script().dialog("Pedigrees", [&](Driver& d) {
    // The first look a few tenths of a second in: the worker has begun the first likelihood.
    host.on_take_input = [&](ui::Dialog& w) {
      if (clicked != clock::time_point{} || clock::now() - opened < std::chrono::milliseconds(300)) return;
      clicked = clock::now();
      w.user_click(ui::IDCANCEL);
    };
    Calculate(host, d);
    ended = clock::now();
    host.on_take_input = nullptr;
    d.escape();
  });
  CPedigreesDlg window(project.get(), {});
  window.SetThreadCount(1);
  window.DoModal();
  host.Finish();
  ASSERT_NE(clicked, clock::time_point{});
  EXPECT_LT(std::chrono::duration<double>(ended - clicked).count(), 3.0);
  EXPECT_EQ(SnapshotDifference(WholeProjectSnapshot(*project), before), "");
  // The results of theta 0 are kept: not current under the new theta, current again under theta 0.
  EXPECT_FALSE(ResultsAvailable(*project));
  project->GetParameters()->theta = 0.0;
  EXPECT_TRUE(ResultsAvailable(*project));
}

}  // namespace
