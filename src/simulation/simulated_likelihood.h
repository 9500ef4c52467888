#pragma once
// The likelihood of one simulated data set under every case pedigree: the typed persons' simulated
// typings enter the case engine, which computes every pedigree at every system. When typed persons
// may have lost alleles (consider dropout), the systems with a dropout probability sum the engine's
// likelihood over the true genotypes those persons may have, weighted as the case computation under
// dropout weighs them: a heterozygote as seen with (1 - d)^2, a homozygote a/a as a/a with 1 - d^2
// and as each a/k with d (1 - d); a typing that lost both alleles is no typing. The engine takes
// those weights in the same pass as the other systems wherever that gives the same sum; elsewhere
// each candidate genotype is a pass of its own.

#include <string>
#include <vector>

#include "simulation/genotype_simulation.h"
#include "simulation/simulation_plan.h"

struct kinship_engine;

class SimulatedLikelihood {
 public:
  // pedigrees P and systems S as the engine holds them.
  SimulatedLikelihood(kinship_engine* engine, int pedigrees, int systems, double theta);

  // Every case person's typing removed from the engine (the run's start).
  int RemoveCaseTypings(const SimulationPlan& plan);
  // The typed persons' simulated typings entered (replacing the previous data set's).
  int EnterTypings(const SimulationPlan& plan, const SimulatedGenotypes& genotypes);
  // Likelihoods of every pedigree and system into Values() (pedigree p, system s at p * S + s).
  // Returns the engine's code; on failure Error() names it.
  int Compute(const SimulationPlan& plan, const SimulatedGenotypes& genotypes);

  const std::vector<double>& Values() const { return likelihoods_; }
  long EngineCalls() const { return calls_; }

 private:
  int ComputeSystem(int s, double weight);
  // The typed dropout persons' homozygous typings at system s entered as weights over their
  // candidate genotypes; `factor` receives the product of the heterozygotes' weights.
  int EnterWeights(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, int s, double& factor);
  int RestoreTypings(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, int s);
  int Enumerate(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, std::size_t r, int s,
                double weight);

  kinship_engine* engine_;
  int pedigrees_;
  int systems_;
  double theta_;
  std::vector<double> likelihoods_;
  std::vector<double> scratch_;
  std::vector<double> priors_;
  std::vector<double> factors_;   // per system: the heterozygous dropout persons' weights
  std::vector<char> enumerated_;  // per system: summed over the candidates one pass each
  std::vector<int> weight_first_, weight_second_;
  std::vector<double> weight_values_;
  long calls_ = 0;
};

// Every engine pass runs with these (the priors they give are not used).
inline constexpr double kSimulationGeneration = 1.0;
inline constexpr double kSimulationInbreeding = 1.0;
inline constexpr double kSimulationPromiscuity = 1.0;
inline constexpr int kSimulationMaxGenerations = -1;
