#include "simulation/identity_likelihood.h"

#include <algorithm>

#include "core/project/project_data.h"

IdentityCorrection::IdentityCorrection(const ProjectData& project, const SimulationPlan& plan) : project_(project) {
  typed_.assign(static_cast<std::size_t>(plan.named), 0);
  for (int person : plan.typed) typed_[static_cast<std::size_t>(person)] = 1;
  for (const SimulatedPedigree& p : plan.pedigrees) active_ = active_ || !p.identity_links.empty();
}

double IdentityCorrection::Factor(const SimulationPlan& plan, const SimulatedGenotypes& genotypes, int a, int b,
                                  int s) {
  if (!typed_[static_cast<std::size_t>(a)] || !typed_[static_cast<std::size_t>(b)]) return 1.0;
  const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(s)];
  const EngineTyping x = EntryOf(system, genotypes.Allele(a, s, 0), genotypes.Allele(a, s, 1));
  const EngineTyping y = EntryOf(system, genotypes.Allele(b, s, 0), genotypes.Allele(b, s, 1));
  if (!x.typed || !y.typed) return 1.0;
  // The typings as a DNA table would give them: 1-based allele positions, the smaller first (the
  // draw order means nothing, and with theta and drop-in the pair likelihood reads the order).
  first_[0] = std::min(x.allele1, x.allele2) + 1, first_[1] = std::max(x.allele1, x.allele2) + 1;
  second_[0] = std::min(y.allele1, y.allele2) + 1, second_[1] = std::max(y.allele1, y.allele2) + 1;
  const double direct =
      DirectMatchPairLikelihood(project_, project_, nullptr, nullptr, s + 1, 1, first_, second_, 0, 0, 0);
  const double unrelated =
      IbdPairLikelihood(project_, project_, nullptr, nullptr, s + 1, 1, first_, second_, 0, 0, 1.0, 0.0, 0.0);
  return direct / unrelated;
}

void IdentityCorrection::Apply(const SimulationPlan& plan, const SimulatedGenotypes& genotypes,
                               std::vector<double>& likelihoods) {
  if (!active_) return;
  const std::size_t systems = plan.systems.size();
  for (std::size_t j = 0; j < plan.pedigrees.size(); ++j) {
    const auto& links = plan.pedigrees[j].identity_links;
    if (links.empty()) continue;
    for (std::size_t i = 0; i < systems; ++i) {
      // The relations' factors first, then the engine's likelihood times their product, as Calculate
      // forms it (the same rounding, so the same value).
      double f = 1.0;
      for (const auto& link : links) f *= Factor(plan, genotypes, link[0], link[1], static_cast<int>(i));
      likelihoods[j * systems + i] *= f;
    }
  }
}
