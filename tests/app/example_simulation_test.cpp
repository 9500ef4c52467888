// The missing-person example under the simulation: with the son's pedigree true no simulated data
// set excludes him and the mean ln LR agrees with its exact expectation; with him unrelated the
// share that the family does not exclude agrees with its exact probability. The exact values are
// sums here over the genotypes and the alleles passed on.

#include <gtest/gtest.h>

#include <cmath>

#include "app/example_test_support.h"
#include "simulation/simulation_run.h"

using namespace example_test;

namespace {

// An unrelated man is excluded as the son at a marker when he carries neither of the mother's
// alleles (the dead father's second allele is free, the sister fixes only his first): the chance
// that he is not excluded anywhere, over the mother's genotypes drawn from the population.
double NotExcludedProbability(const std::vector<Frequencies>& p) {
  double product = 1.0;
  for (const Frequencies& f : p) {
    double marker = 0.0;
    for (const auto& [mother, weight] : AllGenotypes(f)) {
      const double share = f[static_cast<std::size_t>(mother.a)] + (mother.b != mother.a ? f[static_cast<std::size_t>(mother.b)] : 0.0);
      marker += weight * (1.0 - (1.0 - share) * (1.0 - share));
    }
    product *= marker;
  }
  return product;
}

// The chance that a person of genotype g got allele `a` from a parent and the other allele from
// the population.
double OtherFromPopulation(const Frequencies& p, const Genotype& g, int a) {
  double sum = 0.0;
  if (g.a == a) sum += p[static_cast<std::size_t>(g.b)];
  if (g.b == a && g.a != g.b) sum += p[static_cast<std::size_t>(g.a)];
  return sum;
}

// P(sister, son | mother) with the father untyped: each child gets one of the mother's alleles;
// their paternal alleles are the same allele with probability 1/2, two population draws otherwise.
double SiblingsGivenMother(const Frequencies& p, const Genotype& mother, const Genotype& sister, const Genotype& son) {
  double sum = 0.0;
  for (int ms : {mother.a, mother.b})
    for (int mp : {mother.a, mother.b}) {
      double same = 0.0;
      // the shared paternal allele x is the sister's allele besides ms: each candidate once
      const std::vector<int> candidates =
          sister.a == sister.b ? std::vector<int>{sister.a} : std::vector<int>{sister.a, sister.b};
      for (int x : candidates) {
        if (Genotype{ms, x} == sister && Genotype{mp, x} == son) same += p[static_cast<std::size_t>(x)];
      }
      sum += 0.25 * (0.5 * same + 0.5 * OtherFromPopulation(p, sister, ms) * OtherFromPopulation(p, son, mp));
    }
  return sum;
}

// The exact expectation of ln LR (son against unrelated) at one marker when he is the son: a sum
// over the mother's alleles, the alleles each child gets from her and the father's alleles.
double ExpectedLnLr(const Frequencies& p) {
  const int n = static_cast<int>(p.size());
  auto ln_lr = [&](const Genotype& mother, const Genotype& sister, const Genotype& son) {
    double sister_alone = 0.0;
    for (int ms : {mother.a, mother.b}) sister_alone += 0.5 * OtherFromPopulation(p, sister, ms);
    return std::log(SiblingsGivenMother(p, mother, sister, son) / (sister_alone * GenotypeProbability(p, son)));
  };
  double expectation = 0.0;
  for (int m1 = 0; m1 < n; ++m1)
    for (int m2 = 0; m2 < n; ++m2) {
      const double pm = p[static_cast<std::size_t>(m1)] * p[static_cast<std::size_t>(m2)];
      const Genotype mother{m1, m2};
      for (int ms : {m1, m2})
        for (int mp : {m1, m2})
          for (int x = 0; x < n; ++x) {
            const double px = p[static_cast<std::size_t>(x)];
            // the same paternal allele x for both
            expectation += pm * 0.25 * 0.5 * px * ln_lr(mother, {ms, x}, {mp, x});
            for (int y = 0; y < n; ++y)
              expectation += pm * 0.25 * 0.5 * px * p[static_cast<std::size_t>(y)] * ln_lr(mother, {ms, x}, {mp, y});
          }
    }
  return expectation;
}

using ExampleSimulation = ExampleProjectTest;

TEST_F(ExampleSimulation, TheSonIsNeverExcludedAndAStrangerAsOftenAsTheFamilyAllows) {
  ProjectData* project = &Open("missing_person.gnr");
  ASSERT_EQ(project->persons.GetCount(), 4);
  ASSERT_EQ(project->pedigrees.GetCount(), 2);
  ASSERT_EQ(project->pedigrees.GetAt(1)->name, "Missing person is a son");
  for (const char* name : {"Mother", "Sister", "Missing person"})
    const_cast<PersonRecord&>(Named(project->persons, name)).include_in_simulation = true;

  SimulationRequest request;
  request.simulations = 20000;
  request.seed = 1234;
  ASSERT_EQ(RunSimulation(*project, request).outcome, SimulationOutcome::kFinished);

  const PedigreeSimulationState& son_true = project->pedigrees.GetAt(1)->simulation;
  const PedigreeSimulationState& unrelated_true = project->pedigrees.GetAt(2)->simulation;
  ASSERT_EQ(son_true.rows, request.simulations);
  ASSERT_EQ(unrelated_true.rows, request.simulations);
  int not_excluded = 0;
  double sum = 0.0, squares = 0.0;
  for (int r = 0; r < request.simulations; ++r) {
    ASSERT_TRUE(std::isfinite(son_true.At(r, 0)) && std::isfinite(son_true.At(r, 1))) << "row " << r;
    const double ln_lr = son_true.At(r, 0) - son_true.At(r, 1);
    sum += ln_lr;
    squares += ln_lr * ln_lr;
    ASSERT_TRUE(std::isfinite(unrelated_true.At(r, 1))) << "row " << r;
    if (std::isfinite(unrelated_true.At(r, 0))) ++not_excluded;
  }
  const std::vector<Frequencies> p = DatabaseFrequencies(*project);
  double exact_mean = 0.0;
  for (const Frequencies& f : p) exact_mean += ExpectedLnLr(f);
  const double n = request.simulations;
  const double mean = sum / n, sd = std::sqrt((squares - n * mean * mean) / (n - 1.0));
  EXPECT_NEAR(mean, exact_mean, 4.0 * sd / std::sqrt(n));
  const double q = NotExcludedProbability(p);
  const double expected = q * request.simulations;
  EXPECT_NEAR(not_excluded, expected, 4.0 * std::sqrt(expected * (1.0 - q)) + 1.0);
  host.Finish();
}

}  // namespace
