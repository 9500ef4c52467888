#pragma once
// The likelihood of a simulated data set under a pedigree with identity (direct-match) relations,
// computed as the case's Calculate computes it: the engine holds the two persons of an identity
// relation as unrelated persons, so each relation multiplies the engine's likelihood of every
// system by the pair's direct-match likelihood (with the typing error, dropout and drop-in of direct
// comparisons) over their likelihood as unrelated persons. A person without a typing at a system
// (not genotyped, or both alleles lost) leaves that system's factor at 1.

#include <vector>

#include "core/project/pairwise_likelihood.h"
#include "simulation/genotype_simulation.h"
#include "simulation/simulation_plan.h"

class ProjectData;

class IdentityCorrection {
 public:
  // The project supplies the active database's frequencies and the calculation parameters; it must
  // outlive the correction and stay unchanged while it is used.
  IdentityCorrection(const ProjectData& project, const SimulationPlan& plan);

  // Some pedigree holds an identity relation between named persons.
  bool Active() const { return active_; }

  // Multiplies the likelihoods (the case pedigrees in list order, pedigree j and system i at
  // j * S + i) by the identity factors of each pedigree, from the typed persons' simulated typings.
  void Apply(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, std::vector<double>& likelihoods);

  // The factor of the identity relation between persons a and b (0-based) at system s (0-based).
  double Factor(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, int a, int b, int s);

 private:
  const ProjectData& project_;
  std::vector<char> typed_;  // per case person: will be genotyped
  bool active_ = false;
  AlleleVector first_{0, 0}, second_{0, 0};
};
