#include "simulation/simulated_likelihood.h"

#include <algorithm>

#include "core/engine/engine.h"
#include "core/project/dropout_likelihood.h"
#include "core/project/engine_wrappers.h"

SimulatedLikelihood::SimulatedLikelihood(kinship_engine* engine, int pedigrees, int systems, double theta)
    : engine_(engine), pedigrees_(pedigrees), systems_(systems), theta_(theta) {
  const auto cells = static_cast<std::size_t>(std::max(pedigrees * systems, 1));
  likelihoods_.assign(cells, 0.0);
  scratch_.assign(cells, 0.0);
  priors_.assign(static_cast<std::size_t>(std::max(pedigrees, 1)), 0.0);
}

int SimulatedLikelihood::RemoveCaseTypings(const SimulationPlan& plan) {
  for (int person = 0; person < plan.named; ++person)
    for (int s = 0; s < systems_; ++s) {
      int code = 0;
      engine_remove_genotype_checked(engine_, plan.engine_persons[static_cast<std::size_t>(person)], s, &code);
      if (code != 0) return code;
    }
  return 0;
}

int SimulatedLikelihood::EnterTypings(const SimulationPlan& plan, const SimulatedGenotypes& genotypes) {
  for (int person : plan.typed) {
    const int engine_person = plan.engine_persons[static_cast<std::size_t>(person)];
    for (int s = 0; s < systems_; ++s) {
      const EngineTyping t = EntryOf(plan.systems[static_cast<std::size_t>(s)], genotypes.Allele(person, s, 0),
                                     genotypes.Allele(person, s, 1));
      int code = 0;
      if (t.typed)
        engine_set_genotype(engine_, engine_person, s, t.allele1, t.allele2, &code);
      else
        engine_remove_genotype_checked(engine_, engine_person, s, &code);
      if (code != 0) return code;
    }
  }
  return 0;
}

int SimulatedLikelihood::ComputeSystem(int s, double weight) {
  int code = 0;
  ++calls_;
  engine_compute_checked(engine_, 1, s, kSimulationGeneration, kSimulationInbreeding, kSimulationPromiscuity,
                         theta_, kSimulationMaxGenerations, priors_.data(), scratch_.data(), &code);
  if (code != 0) return code;
  for (int p = 0; p < pedigrees_; ++p) {
    const auto i = static_cast<std::size_t>(p * systems_ + s);
    likelihoods_[i] += weight * scratch_[i];
  }
  return 0;
}

int SimulatedLikelihood::Enumerate(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, std::size_t r,
                                   int s, double weight) {
  if (r == plan.likelihood_dropout.size()) return ComputeSystem(s, weight);
  const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(s)];
  const double d = system.dropout;
  const int person = plan.likelihood_dropout[r];
  const EngineTyping seen = EntryOf(system, genotypes.Allele(person, s, 0), genotypes.Allele(person, s, 1));
  if (!seen.typed) return Enumerate(plan, genotypes, r + 1, s, weight);  // no typing: nothing uncertain
  if (seen.allele1 != seen.allele2) {
    return Enumerate(plan, genotypes, r + 1, s, weight * DropoutHeterozygoteWeight(d));
  }
  // A homozygote a/a may be any a/k whose k dropped out; the silent allele is no candidate.
  const int engine_person = plan.engine_persons[static_cast<std::size_t>(person)];
  const int a = seen.allele1;
  int result = 0;
  for (int k = 0; k < system.allele_count && result == 0; ++k) {
    int code = 0;
    engine_set_genotype(engine_, engine_person, s, a, k, &code);
    result = code != 0 ? code : Enumerate(plan, genotypes, r + 1, s, weight * DropoutHomozygoteWeight(d, k == a));
  }
  int code = 0;
  engine_set_genotype(engine_, engine_person, s, a, a, &code);  // the typing as simulated, again
  return result != 0 ? result : code;
}

int SimulatedLikelihood::EnterWeights(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, int s,
                                      double& factor) {
  const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(s)];
  const double d = system.dropout;
  factor = 1.0;
  for (int person : plan.likelihood_dropout) {
    const EngineTyping seen = EntryOf(system, genotypes.Allele(person, s, 0), genotypes.Allele(person, s, 1));
    if (!seen.typed) continue;  // no typing: nothing uncertain
    if (seen.allele1 != seen.allele2) {
      factor *= DropoutHeterozygoteWeight(d);
      continue;
    }
    // A homozygote a/a may be any a/k whose k dropped out; the silent allele is no candidate.
    const int a = seen.allele1;
    weight_first_.assign(static_cast<std::size_t>(system.allele_count), a);
    weight_second_.resize(weight_first_.size());
    weight_values_.resize(weight_first_.size());
    for (int k = 0; k < system.allele_count; ++k) {
      weight_second_[static_cast<std::size_t>(k)] = k;
      weight_values_[static_cast<std::size_t>(k)] = DropoutHomozygoteWeight(d, k == a);
    }
    int code = 0;
    engine_set_genotype_weights(engine_, plan.engine_persons[static_cast<std::size_t>(person)], s, system.allele_count,
                                weight_first_.data(), weight_second_.data(), weight_values_.data(), &code);
    if (code != 0) return code;
  }
  return 0;
}

int SimulatedLikelihood::RestoreTypings(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, int s) {
  const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(s)];
  for (int person : plan.likelihood_dropout) {
    const EngineTyping seen = EntryOf(system, genotypes.Allele(person, s, 0), genotypes.Allele(person, s, 1));
    if (!seen.typed || seen.allele1 != seen.allele2) continue;
    int code = 0;
    engine_set_genotype(engine_, plan.engine_persons[static_cast<std::size_t>(person)], s, seen.allele1, seen.allele2,
                        &code);
    if (code != 0) return code;
  }
  return 0;
}

int SimulatedLikelihood::Compute(const SimulationPlan& plan, const SimulatedGenotypes& genotypes) {
  std::fill(likelihoods_.begin(), likelihoods_.end(), 0.0);
  if (systems_ == 0 || pedigrees_ == 0) return 0;
  // Systems with dropout whose uncertain typings the engine takes as weights in the same pass as the
  // other systems; the rest (where that would not give the sum over the candidate genotypes) are
  // summed over their candidates one pass each.
  factors_.assign(static_cast<std::size_t>(systems_), 1.0);
  enumerated_.assign(static_cast<std::size_t>(systems_), 0);
  int result = 0;
  bool weighted = false;
  if (!plan.likelihood_dropout.empty())
    for (int s = 0; s < systems_ && result == 0; ++s) {
      if (!(plan.systems[static_cast<std::size_t>(s)].dropout > 0.0)) continue;
      if (engine_weights_equal_genotype_sum(engine_, s) == 0) {
        enumerated_[static_cast<std::size_t>(s)] = 1;
        continue;
      }
      weighted = true;
      result = EnterWeights(plan, genotypes, s, factors_[static_cast<std::size_t>(s)]);
    }
  if (result == 0) {
    ++calls_;
    engine_compute_checked(engine_, 1, -1, kSimulationGeneration, kSimulationInbreeding, kSimulationPromiscuity,
                           theta_, kSimulationMaxGenerations, priors_.data(), likelihoods_.data(), &result);
  }
  // The typings as simulated, again, whatever happened.
  if (weighted)
    for (int s = 0; s < systems_; ++s) {
      const int code = RestoreTypings(plan, genotypes, s);
      if (result == 0) result = code;
    }
  if (result != 0) return result;
  for (int s = 0; s < systems_; ++s) {
    const double f = factors_[static_cast<std::size_t>(s)];
    if (f != 1.0)
      for (int p = 0; p < pedigrees_; ++p) likelihoods_[static_cast<std::size_t>(p * systems_ + s)] *= f;
    if (!enumerated_[static_cast<std::size_t>(s)]) continue;
    for (int p = 0; p < pedigrees_; ++p) likelihoods_[static_cast<std::size_t>(p * systems_ + s)] = 0.0;
    const int code = Enumerate(plan, genotypes, 0, s, 1.0);
    if (code != 0) return code;
  }
  return 0;
}
