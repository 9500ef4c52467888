// Simulation of pedigrees with identity (direct-match) relations: the two persons are one
// individual drawn once, each of their samples is typed with the direct comparisons' dropout and
// typing error, and a data set's likelihood is the one Calculate gives for the same typings. The
// distribution of the simulated LR is checked against an exact enumeration of a small case.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "case/pedigree_calculation.h"
#include "simulation/genotype_simulation.h"
#include "simulation/identity_likelihood.h"
#include "simulation/simulated_likelihood.h"
#include "simulation/simulation_plan.h"
#include "simulation/simulation_run.h"
#include "simulation/simulation_test_support.h"

namespace {

using namespace simulation_test;

constexpr double kFrequencies[3] = {0.2, 0.3, 0.5};

struct ErrorModel {
  double theta = 0.0, typing_error = 0.0, dropout = 0.0, drop_in = 0.0;
};

// R (reference sample) is the father of C; S is a second sample. "Same person": R -> C and R is S;
// "Unrelated": R -> C and S unrelated. One marker of three alleles, no mutation.
std::unique_ptr<ProjectData> SampleCase(const ErrorModel& m) {
  auto project = MakeProject({{"M", {{"1", kFrequencies[0]}, {"2", kFrequencies[1]}, {"3", kFrequencies[2]}}}});
  AddPerson(*project, "R", 1);
  AddPerson(*project, "C", 0);
  AddPerson(*project, "S", 1);
  AddPedigree(*project, "Same person", {{0, 1}});
  EXPECT_EQ(AddPedigreeRelation(*project, 1, 0, 2, true), 0);
  AddPedigree(*project, "Unrelated", {{0, 1}});
  CalculationParameters& p = *project->GetParameters();
  p.theta = m.theta;
  p.typing_error = m.typing_error;
  p.dropout = m.dropout;
  p.drop_in = m.drop_in;
  return project;
}

// ---------------------------------------------------------------------------------------------
// The plan

TEST(IdentityPlanTest, AnIdentityClassIsOneIndividualWithTheParentsOfAllItsPersons) {
  auto project = MakeProject({{"A", {{"1", 0.5}, {"2", 0.5}}}});
  for (const char* name : {"A", "B", "C", "F", "G"}) AddPerson(*project, name, std::string(name) == "F" ? 1 : 0);
  // F is B's father, A is C's mother; A and B are one person, and so is G (a chain A-B, B-G).
  AddPedigree(*project, "One", {{3, 1}, {0, 2}});
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 0, 1, true), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 1, 4, true), 0);
  AddPedigree(*project, "Apart", {{3, 1}, {0, 2}});
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");

  const SimulatedPedigree& one = plan.pedigrees[0];
  EXPECT_TRUE(one.has_identity);
  EXPECT_EQ(one.same_as, (std::vector<int>{-1, 0, -1, -1, 0}));
  EXPECT_FALSE(one.founder[0]);  // A is drawn from B's father
  EXPECT_EQ(one.parent_count[0], 1);
  EXPECT_EQ(one.parents[0][0], 3);
  EXPECT_FALSE(one.founder[1]);
  EXPECT_FALSE(one.founder[4]);
  EXPECT_TRUE(one.founder[3]);
  EXPECT_EQ(one.identity_links, (std::vector<std::array<int, 2>>{{0, 1}, {1, 4}}));

  const SimulatedPedigree& apart = plan.pedigrees[1];
  EXPECT_FALSE(apart.has_identity);
  EXPECT_TRUE(apart.founder[0]);
  EXPECT_TRUE(apart.identity_links.empty());
  // Their samples are typed the same way whichever pedigree is true.
  EXPECT_EQ(plan.identity_samples, (std::vector<int>{0, 1, 4}));
}

TEST(IdentityPlanTest, IdentitiesThatGiveNoDrawablePedigreeAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> links;     // parent -> child
    std::vector<std::pair<int, int>> identity;  // one person
    const char* refusal;
  };
  // Persons: A (female), B (female), C (male), D (male).
  const Case cases[] = {
      {"own parent", {{1, 0}}, {{0, 1}}, "its identity relations make a person its own parent."},
      {"two fathers", {{2, 0}, {3, 1}}, {{0, 1}}, "its identity relations give a person two fathers or two mothers."},
      {"own ancestor", {{0, 2}, {2, 1}}, {{0, 1}}, "its identity relations make a person its own ancestor."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto project = MakeProject({{"A", {{"1", 0.5}, {"2", 0.5}}}});
    AddPerson(*project, "A", 0);
    AddPerson(*project, "B", 0);
    AddPerson(*project, "C", 1);
    AddPerson(*project, "D", 1);
    AddPedigree(*project, "Odd", c.links);
    for (const auto& [a, b] : c.identity) ASSERT_EQ(AddPedigreeRelation(*project, 1, a, b, true), 0);
    AddPedigree(*project, "None", {});
    SimulationPlan plan;
    const std::string expected = std::string("The pedigree \"Odd\" cannot be simulated: ") + c.refusal;
    EXPECT_EQ(BuildSimulationPlan(*project, plan), expected);
    SimulationRequest request;
    request.simulations = 100;
    const SimulationResult result = RunSimulation(*project, request);
    EXPECT_EQ(result.outcome, SimulationOutcome::kFailed);
    EXPECT_EQ(result.message, expected);
  }
}

// ---------------------------------------------------------------------------------------------
// The draws

TEST(IdentitySimulationTest, TheIndividualIsDrawnOnceAndItsPersonsShareIt) {
  // A and B are one person, B the mother of C. Drawn with the same seed, A's genotypes are those of
  // a case without B (B takes no random numbers), B's are A's, and C inherits from them.
  auto alone = MakeProject({{"M", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}}});
  AddPerson(*alone, "A", 0);
  AddPerson(*alone, "C", 0);
  AddPedigree(*alone, "Mother", {{0, 1}});
  auto shared = MakeProject({{"M", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}}});
  AddPerson(*shared, "A", 0);
  AddPerson(*shared, "B", 0);
  AddPerson(*shared, "C", 0);
  AddPedigree(*shared, "Mother", {{1, 2}});
  ASSERT_EQ(AddPedigreeRelation(*shared, 1, 0, 1, true), 0);
  for (auto* project : {alone.get(), shared.get()}) project->GetParameters()->theta = 0.03;

  SimulationPlan alone_plan, shared_plan;
  ASSERT_EQ(BuildSimulationPlan(*alone, alone_plan), "");
  ASSERT_EQ(BuildSimulationPlan(*shared, shared_plan), "");
  ASSERT_EQ(shared_plan.identity_samples, (std::vector<int>{0, 1}));
  SimulationWork alone_work, shared_work;
  alone_work.Prepare(alone_plan);
  shared_work.Prepare(shared_plan);
  SimulatedGenotypes g1, g2;
  SimulationRandom r1(2024), r2(2024);
  for (int i = 0; i < 500; ++i) {
    SimulateDataSet(alone_plan, alone_plan.pedigrees[0], alone_work, g1, r1);
    SimulateDataSet(shared_plan, shared_plan.pedigrees[0], shared_work, g2, r2);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(g2.Allele(0, 0, k), g1.Allele(0, 0, k));  // A
      EXPECT_EQ(g2.Allele(1, 0, k), g1.Allele(0, 0, k));  // B
      EXPECT_EQ(g2.Allele(2, 0, k), g1.Allele(1, 0, k));  // C
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The likelihood

// The simulation's per-system likelihoods (list order) of given typings (1-based alleles, 0: none)
// of R, C and S at the one marker.
std::vector<double> SimulatedValues(ProjectData& project, const int (&typings)[3][2]) {
  SimulationPlan plan;
  EXPECT_EQ(BuildSimulationPlan(project, plan), "");
  SimulatedGenotypes g;
  g.Reset(3, 1);
  for (int p = 0; p < 3; ++p) {
    g.Allele(p, 0, 0) = typings[p][0] > 0 ? typings[p][0] : kDroppedAllele;
    g.Allele(p, 0, 1) = typings[p][1] > 0 ? typings[p][1] : kDroppedAllele;
  }
  kinship_engine* engine = project.GetEngine(0);
  SimulatedLikelihood likelihood(engine, 2, 1, plan.theta);
  EXPECT_EQ(likelihood.RemoveCaseTypings(plan), 0);
  EXPECT_EQ(likelihood.EnterTypings(plan, g), 0);
  EXPECT_EQ(likelihood.Compute(plan, g), 0);
  std::vector<double> values;
  for (const PedigreeRecord& record : project.pedigrees)
    values.push_back(likelihood.Values()[static_cast<std::size_t>(record.index)]);
  IdentityCorrection identity(project, plan);
  EXPECT_TRUE(identity.Active());
  identity.Apply(plan, g, values);
  return values;
}

// Calculate's per-system likelihoods with the typings as the persons' own (0 for a zero one).
std::vector<double> CalculatedValues(ProjectData& project, const int (&typings)[3][2]) {
  for (int p = 0; p < 3; ++p) {
    if (typings[p][0] > 0) EXPECT_EQ(SetCaseGenotype(project, p + 1, 1, typings[p][0], typings[p][1]), 0);
    else EXPECT_EQ(RemoveCaseGenotype(project, p + 1, 1), 0);
  }
  const PedigreeComputation computation = ComputeWithEngine(project);
  EXPECT_EQ(computation.failure, "");
  StoreCalculationResults(project, computation);
  std::vector<double> values;
  for (const PedigreeRecord& record : project.pedigrees)
    values.push_back(record.system_likelihoods[0] == -1.0 ? 0.0 : record.system_likelihoods[0]);
  return values;
}

TEST(IdentityLikelihoodTest, EqualsCalculateForTheSameTypings) {
  const ErrorModel models[] = {{}, {0.02, 0.01, 0.1, 0.05}};
  const int typings[][3][2] = {
      {{1, 2}, {2, 3}, {1, 2}},  // the samples agree
      {{1, 1}, {1, 3}, {1, 1}},
      {{1, 2}, {2, 3}, {2, 3}},  // they do not
      {{2, 2}, {2, 3}, {1, 2}},  // a homozygote against a heterozygote sharing an allele
      {{1, 2}, {2, 3}, {0, 0}},  // S shows nothing
  };
  for (const ErrorModel& m : models) {
    for (const auto& t : typings) {
      SCOPED_TRACE(::testing::Message() << "error model " << m.typing_error << ", R " << t[0][0] << "/" << t[0][1]
                                        << ", S " << t[2][0] << "/" << t[2][1]);
      auto project = SampleCase(m);
      const std::vector<double> simulated = SimulatedValues(*project, t);
      const std::vector<double> calculated = CalculatedValues(*project, t);
      ASSERT_EQ(simulated.size(), 2u);
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(simulated[j], calculated[j], 1e-14 * calculated[j]) << j;
      // The order in which the alleles were drawn does not matter: they are taken smaller first, as a
      // DNA table lists them.
      const int reversed[3][2] = {{t[0][1], t[0][0]}, {t[1][1], t[1][0]}, {t[2][1], t[2][0]}};
      EXPECT_EQ(SimulatedValues(*project, reversed), simulated);
    }
  }
}

TEST(IdentityLikelihoodTest, ByHandWithoutErrors) {
  // R 1/2, C 2/3, S 1/2, no errors, theta 0. Unrelated: P(R) P(C | R) P(S) = 2 * 0.2 * 0.3 *
  // (0.5 * 0.5) * 2 * 0.2 * 0.3; same person: S adds nothing, 0.12 * 0.25 = 0.03.
  auto project = SampleCase({});
  const int agree[3][2] = {{1, 2}, {2, 3}, {1, 2}};
  std::vector<double> v = SimulatedValues(*project, agree);
  EXPECT_NEAR(v[0], 0.03, 1e-16);
  EXPECT_NEAR(v[1], 0.03 * 0.12, 1e-16);
  // S 1/3 is not R: the same-person likelihood is 0.
  const int differ[3][2] = {{1, 2}, {2, 3}, {1, 3}};
  v = SimulatedValues(*project, differ);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_NEAR(v[1], 0.03 * 2 * 0.2 * 0.5, 1e-16);
}

// ---------------------------------------------------------------------------------------------
// The distribution of the LR against an exact enumeration

using Typing = std::pair<int, int>;  // 1-based, first <= second; {0, 0}: no typing
Typing Unordered(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

// The distribution of a sample's typing for true alleles x, y: each allele lost with d (a lone
// allele left shows twice), then a typing that shows alleles replaced with e by one of the other
// five genotypes of the three alleles, each equally likely.
std::map<Typing, double> SampleTypings(int x, int y, double d, double e) {
  std::map<Typing, double> shown;
  shown[Unordered(x, y)] += (1 - d) * (1 - d);
  shown[{x, x}] += d * (1 - d);  // the second allele lost
  shown[{y, y}] += d * (1 - d);
  shown[{0, 0}] += d * d;
  std::map<Typing, double> out;
  for (const auto& [typing, p] : shown) {
    if (typing.first == 0) {
      out[typing] += p;
      continue;
    }
    out[typing] += p * (1 - e);
    for (int a = 1; a <= 3; ++a)
      for (int b = a; b <= 3; ++b)
        if (Typing{a, b} != typing) out[{a, b}] += p * e / 5;
  }
  return out;
}

TEST(IdentitySimulationTest, EachSampleIsTypedWithDropoutAndTypingError) {
  // The two samples of one person, typed from fixed true genotypes (R 1/2, S 3/3) many times: the
  // shares of what each shows are those of the model, within 5 binomial standard errors.
  auto project = SampleCase({0.0, 0.3, 0.25, 0.0});
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  ASSERT_EQ(plan.identity_samples, (std::vector<int>{0, 2}));
  SimulatedGenotypes g;
  g.Reset(3, 1);
  for (int p = 0; p < 3; ++p) g.MarkSimulated(p);
  SimulationRandom random(8);
  constexpr int kN = 200000;
  std::map<Typing, int> r_shows, s_shows, c_shows;
  for (int i = 0; i < kN; ++i) {
    g.Allele(0, 0, 0) = 1, g.Allele(0, 0, 1) = 2;
    g.Allele(1, 0, 0) = 2, g.Allele(1, 0, 1) = 3;
    g.Allele(2, 0, 0) = 3, g.Allele(2, 0, 1) = 3;
    ApplyIdentitySampleTyping(plan, g, random);
    auto shown = [&](int p) {
      const int a = g.Allele(p, 0, 0), b = g.Allele(p, 0, 1);
      return a == kDroppedAllele ? Typing{0, 0} : Unordered(a, b);
    };
    ++r_shows[shown(0)];
    ++c_shows[shown(1)];
    ++s_shows[shown(2)];
  }
  EXPECT_EQ(c_shows, (std::map<Typing, int>{{{2, 3}, kN}}));  // C is no identity sample
  const std::pair<const std::map<Typing, int>*, std::map<Typing, double>> checks[] = {
      {&r_shows, SampleTypings(1, 2, 0.25, 0.3)}, {&s_shows, SampleTypings(3, 3, 0.25, 0.3)}};
  for (const auto& [counts, model] : checks) {
    for (const auto& [typing, p] : model) {
      const auto found = counts->find(typing);
      const double share = found == counts->end() ? 0.0 : found->second / double(kN);
      EXPECT_NEAR(share, p, 5 * std::sqrt(p * (1 - p) / kN) + 2e-4) << typing.first << "/" << typing.second;
    }
    for (const auto& [typing, count] : *counts) EXPECT_TRUE(model.count(typing)) << typing.first << "/" << typing.second;
  }
}

// Probability of population allele k after `drawn` population draws with the given counts.
double PopulationProbability(int k, const int (&counts)[3], int drawn, double theta) {
  if (drawn == 0) return kFrequencies[k - 1];
  return ((1 - theta) * kFrequencies[k - 1] + theta * counts[k - 1]) / (1 + theta * (drawn - 1));
}

struct DataSet {
  Typing r, c, s;
  bool operator<(const DataSet& o) const {
    return std::tie(r, c, s) < std::tie(o.r, o.c, o.s);
  }
};

// Every data set of the case with its probability when `same` (R is S) or not is true. Founders are
// drawn in person order (R, then S when it is a person of its own), then C's population allele.
std::map<DataSet, double> EnumerateDataSets(bool same, const ErrorModel& m) {
  std::map<DataSet, double> out;
  int counts[3] = {0, 0, 0};
  for (int r1 = 1; r1 <= 3; ++r1) {
    const double pr1 = PopulationProbability(r1, counts, 0, m.theta);
    ++counts[r1 - 1];
    for (int r2 = 1; r2 <= 3; ++r2) {
      const double pr2 = PopulationProbability(r2, counts, 1, m.theta);
      ++counts[r2 - 1];
      // S's true alleles: R's, or two more population draws.
      std::vector<std::tuple<int, int, double>> s_alleles;
      if (same) {
        s_alleles.emplace_back(r1, r2, 1.0);
      } else {
        for (int s1 = 1; s1 <= 3; ++s1)
          for (int s2 = 1; s2 <= 3; ++s2) {
            const double p1 = PopulationProbability(s1, counts, 2, m.theta);
            int with_s1[3] = {counts[0], counts[1], counts[2]};
            ++with_s1[s1 - 1];
            s_alleles.emplace_back(s1, s2, p1 * PopulationProbability(s2, with_s1, 3, m.theta));
          }
      }
      for (const auto& [s1, s2, ps] : s_alleles) {
        int before_c[3] = {counts[0], counts[1], counts[2]};
        if (!same) ++before_c[s1 - 1], ++before_c[s2 - 1];
        const int drawn_before_c = same ? 2 : 4;
        for (int transmitted : {r1, r2})
          for (int k = 1; k <= 3; ++k) {
            const double pc = 0.5 * PopulationProbability(k, before_c, drawn_before_c, m.theta);
            const Typing c = Unordered(transmitted, k);
            for (const auto& [r, pr] : SampleTypings(r1, r2, m.dropout, m.typing_error))
              for (const auto& [s, pss] : SampleTypings(s1, s2, m.dropout, m.typing_error))
                if (pr > 0.0 && pss > 0.0) out[{r, c, s}] += pr1 * pr2 * ps * pc * pr * pss;
          }
      }
      --counts[r2 - 1];
    }
    --counts[r1 - 1];
  }
  return out;
}

// ln LR (Same person vs Unrelated) of one data set as Calculate gives it; not a number when both
// likelihoods are 0 (no LR).
double CalculatedLnLr(ProjectData& project, const DataSet& data) {
  const int typings[3][2] = {{data.r.first, data.r.second}, {data.c.first, data.c.second},
                             {data.s.first, data.s.second}};
  const std::vector<double> v = CalculatedValues(project, typings);
  const double x = std::log(v[0]), y = std::log(v[1]);
  if (x == -INFINITY && y == -INFINITY) return std::numeric_limits<double>::quiet_NaN();
  if (x == -INFINITY) return -INFINITY;
  if (y == -INFINITY) return INFINITY;
  return x - y;
}

// Values closer than this (relative) are one LR.
bool SameLr(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// NaN sorts last, so that the distribution function over the LRs ends with the rows without one.
bool LrLess(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

class IdentityDistributionTest : public ::testing::TestWithParam<ErrorModel> {};

// With N simulated data sets under each true pedigree, every simulated LR must be one the
// enumeration gives, and:
// - each LR value's share lies within 5 binomial standard errors of its exact probability (plus
//   2e-4 for the generator's probabilities, which are multiples of 2^-15 per draw); with at most a
//   few hundred values, a correct simulation fails this with a probability below 1e-4;
// - the distribution functions differ by at most eps = sqrt(ln(2 / alpha) / (2N)) with
//   alpha = 1e-6 (Dvoretzky-Kiefer-Wolfowitz, which holds for discrete distributions), plus the
//   same 2e-4.
TEST_P(IdentityDistributionTest, SimulatedLrMatchesTheExactEnumeration) {
  const ErrorModel m = GetParam();
  constexpr int kN = 20000;
  auto project = SampleCase(m);
  SimulationRequest request;
  request.simulations = kN;
  request.seed = 31;
  const SimulationResult result = RunSimulation(*project, request);
  ASSERT_EQ(result.outcome, SimulationOutcome::kFinished) << result.message;

  auto oracle = SampleCase(m);  // Calculate's answers, on a project of its own
  std::map<DataSet, double> lr_of;
  for (const bool same : {true, false}) {
    SCOPED_TRACE(same ? "Same person true" : "Unrelated true");
    // The exact distribution: LR value -> probability.
    std::vector<std::pair<double, double>> exact;
    double total = 0.0;
    for (const auto& [data, p] : EnumerateDataSets(same, m)) {
      auto known = lr_of.find(data);
      if (known == lr_of.end()) known = lr_of.emplace(data, CalculatedLnLr(*oracle, data)).first;
      exact.emplace_back(known->second, p);
      total += p;
    }
    ASSERT_NEAR(total, 1.0, 1e-12);
    std::sort(exact.begin(), exact.end(), [](const auto& a, const auto& b) { return LrLess(a.first, b.first); });
    std::vector<std::pair<double, double>> values;  // merged
    for (const auto& [lr, p] : exact) {
      if (!values.empty() && SameLr(values.back().first, lr)) values.back().second += p;
      else values.emplace_back(lr, p);
    }

    const PedigreeSimulationState& table = project->pedigrees.GetAt(same ? 1 : 2)->simulation;
    ASSERT_EQ(table.rows, kN);
    std::vector<int> counts(values.size(), 0);
    for (int row = 0; row < kN; ++row) {
      const double x = table.At(row, 0), y = table.At(row, 1);
      double lr = x - y;
      if (x == -INFINITY && y == -INFINITY) lr = std::numeric_limits<double>::quiet_NaN();
      else if (x == -INFINITY) lr = -INFINITY;
      else if (y == -INFINITY) lr = INFINITY;
      std::size_t k = 0;
      while (k < values.size() && !SameLr(values[k].first, lr)) ++k;
      ASSERT_LT(k, values.size()) << "row " << row << ": ln LR " << lr << " is no LR of the enumeration";
      ++counts[k];
    }
    const double eps = std::sqrt(std::log(2.0 / 1e-6) / (2.0 * kN)) + 2e-4;
    double exact_cdf = 0.0, simulated_cdf = 0.0, largest_gap = 0.0;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const double p = values[k].second;
      const double share = counts[k] / static_cast<double>(kN);
      EXPECT_NEAR(share, p, 5 * std::sqrt(p * (1 - p) / kN) + 2e-4) << "ln LR " << values[k].first;
      exact_cdf += p;
      simulated_cdf += share;
      largest_gap = std::max(largest_gap, std::fabs(exact_cdf - simulated_cdf));
    }
    EXPECT_LE(largest_gap, eps);
    // The case must tell something apart: more than a handful of LR values.
    EXPECT_GT(values.size(), 5u);
  }
}

INSTANTIATE_TEST_SUITE_P(ErrorModels, IdentityDistributionTest,
                         ::testing::Values(ErrorModel{0.0, 0.0, 0.0, 0.0},        // the samples always agree
                                           ErrorModel{0.05, 0.05, 0.2, 0.01}),   // theta, errors, dropout, drop-in
                         [](const ::testing::TestParamInfo<ErrorModel>& info) {
                           return info.param.typing_error > 0.0 ? std::string("WithErrors") : std::string("Exact");
                         });

// ---------------------------------------------------------------------------------------------
// The files

TEST(IdentitySimulationTest, GenotypeFileShowsTheSharedGenotypeAndWhatTypingChanged) {
  auto project = SampleCase({0.0, 0.2, 0.2, 0.0});
  SimulationRequest request;
  request.simulations = 200;
  request.seed = 7;
  request.genotype_file = true;
  request.genotype_path = TempPath("identity_genotypes.txt");
  ASSERT_EQ(RunSimulation(*project, request).outcome, SimulationOutcome::kFinished);
  std::istringstream lines(ReadFile(request.genotype_path));
  std::string line, r, c, s;
  std::getline(lines, line);
  int agree = 0, changed = 0, mistyped = 0;
  while (std::getline(lines, r) && std::getline(lines, c) && std::getline(lines, s)) {
    if (r.rfind("Same person\t", 0) != 0) continue;
    // R's and S's cells after the names: the same genotype unless typing changed one of them.
    const std::string r_cells = r.substr(r.find('\t', 12) + 1);
    const std::string s_cells = s.substr(s.find('\t', 12) + 1);
    // A typing that lost both alleles shows "*" without a mark.
    auto changed_by_typing = [](const std::string& cells) {
      return cells.find(" (") != std::string::npos || cells.find('*') != std::string::npos;
    };
    const bool marked = changed_by_typing(r_cells) || changed_by_typing(s_cells);
    if (!marked) {
      EXPECT_EQ(r_cells, s_cells) << r << "\n" << s;
      ++agree;
    } else {
      ++changed;
    }
    mistyped += r_cells.find(" (Typing error)") != std::string::npos;
    EXPECT_EQ(c.find(" ("), std::string::npos) << c;  // C is no identity sample
  }
  EXPECT_GT(agree, 0);
  EXPECT_GT(changed, 0);
  EXPECT_GT(mistyped, 0);
  std::remove(request.genotype_path.c_str());
}

}  // namespace
