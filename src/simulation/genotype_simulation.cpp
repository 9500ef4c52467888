#include "simulation/genotype_simulation.h"

#include <algorithm>

EngineTyping EntryOf(const SimulatedSystem& system, int a, int b) {
  if (a == kDroppedAllele || b == kDroppedAllele || a <= 0 || b <= 0) return {};
  const int n = system.allele_count;
  if (system.silent) {
    if (a > n && b > n) return {};
    if (a > n) return {true, b - 1, b - 1};
    if (b > n) return {true, a - 1, a - 1};
  }
  return {true, a - 1, b - 1};
}

void SimulatedGenotypes::Reset(int persons, int systems) {
  persons_ = persons;
  systems_ = systems;
  const auto cells = static_cast<std::size_t>(persons) * static_cast<std::size_t>(systems);
  alleles_.assign(cells * 2, 0);
  marks_.assign(cells, 0);
  simulated_.assign(static_cast<std::size_t>(persons), 0);
}

void SimulationWork::Prepare(const SimulationPlan& plan) {
  theta = plan.theta;
  counts.resize(plan.systems.size());
  current.resize(plan.systems.size());
  Fill(plan);
}

void SimulationWork::Reset(const SimulationPlan& plan) {
  // Without theta the population draws read the plan's frequencies only: nothing to reset.
  if (theta > 0.0) Fill(plan);
}

void SimulationWork::Fill(const SimulationPlan& plan) {
  for (std::size_t s = 0; s < plan.systems.size(); ++s) {
    counts[s].assign(plan.systems[s].cumulative.size(), 0.0);
    current[s] = plan.systems[s].cumulative;  // same size every time: no allocation
  }
}

int DrawFromCumulative(const double* cumulative, int length, SimulationRandom& random) {
  const double u = random.Next() * (1.0 / 32768.0);
  for (int k = 0; k < length; ++k)
    if (u < cumulative[k]) return k + 1;
  return length;
}

int DrawFromCumulative(const std::vector<double>& cumulative, SimulationRandom& random) {
  return DrawFromCumulative(cumulative.data(), static_cast<int>(cumulative.size()), random);
}

void UpdateThetaDistribution(SimulationWork& work, const SimulatedSystem& system, int s) {
  const auto si = static_cast<std::size_t>(s);
  const std::vector<double>& x = work.counts[si];
  std::vector<double>& out = work.current[si];
  const double theta = work.theta;
  double n = 0.0;
  for (double c : x) n += static_cast<double>(static_cast<long long>(c));
  const double d = 1.0 + theta * (n - 1.0);
  double sum = 0.0;
  // The silent allele, when there is one, is the last entry of both lists and follows the same rule.
  for (std::size_t j = 0; j < out.size(); ++j) {
    sum += ((1.0 - theta) * system.frequencies[j] + theta * x[j]) / d;
    out[j] = sum;
  }
}

int PopulationDraw(SimulationWork& work, const SimulatedSystem& system, int s, SimulationRandom& random) {
  if (!(work.theta > 0.0)) return DrawFromCumulative(system.cumulative, random);
  const auto si = static_cast<std::size_t>(s);
  const int allele = DrawFromCumulative(work.current[si], random);
  if (allele >= 1 && allele <= static_cast<int>(work.counts[si].size()))
    work.counts[si][static_cast<std::size_t>(allele - 1)] += 1.0;
  UpdateThetaDistribution(work, system, s);
  return allele;
}

int TransmitAllele(int a1, int a2, const std::vector<std::vector<double>>& rows, SimulationRandom& random) {
  const double v = random.Next() / 32767.0;
  const int chosen = v < 0.5 ? a1 : (v < 1.0 ? a2 : a1);
  // A missing row (an allele the tables do not know) passes the allele on unchanged, still
  // taking its random number so that the sequence stays in step.
  if (chosen < 1 || chosen > static_cast<int>(rows.size())) {
    random.Next();
    return chosen;
  }
  return DrawFromCumulative(rows[static_cast<std::size_t>(chosen - 1)], random);
}

namespace {

void DrawFounder(const SimulationPlan& plan, int person, SimulationWork& work, SimulatedGenotypes& genotypes,
                 SimulationRandom& random) {
  for (int s = 0; s < genotypes.Systems(); ++s) {
    const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(s)];
    genotypes.Allele(person, s, 0) = PopulationDraw(work, system, s, random);
    genotypes.Allele(person, s, 1) = PopulationDraw(work, system, s, random);
  }
  genotypes.MarkSimulated(person);
}

// The persons that are one individual with person i (identity relations) get its genotype.
void ShareWithIdentical(const SimulatedPedigree& pedigree, int i, SimulatedGenotypes& genotypes) {
  if (!pedigree.has_identity) return;
  for (int j = i + 1; j < pedigree.persons; ++j) {
    if (pedigree.same_as[static_cast<std::size_t>(j)] != i) continue;
    for (int s = 0; s < genotypes.Systems(); ++s) {
      genotypes.Allele(j, s, 0) = genotypes.Allele(i, s, 0);
      genotypes.Allele(j, s, 1) = genotypes.Allele(i, s, 1);
    }
    genotypes.MarkSimulated(j);
  }
}

// Drops allele 1 and/or allele 2 of a typing: a lone allele left shows twice, none left is
// kDroppedAllele twice.
void DropAlleles(SimulatedGenotypes& genotypes, int person, int s, bool first_drops, bool second_drops) {
  int& a1 = genotypes.Allele(person, s, 0);
  int& a2 = genotypes.Allele(person, s, 1);
  if (first_drops && second_drops) {
    a1 = a2 = kDroppedAllele;
  } else if (first_drops) {
    a1 = a2;
  } else if (second_drops) {
    a2 = a1;
  } else {
    return;
  }
  genotypes.MarkDropped(person, s);
}

// Whether an event of probability p (an allele lost, a typing error) happens: a draw on the
// cumulative list (p, 1).
bool Happens(double p, SimulationRandom& random) {
  const double list[2] = {p, 1.0};
  return DrawFromCumulative(list, 2, random) == 1;
}

// Genotypes of n named alleles, numbered 0 .. n(n + 1)/2 - 1 in the order 1/1, 1/2, .., 1/n,
// 2/2, .., n/n (1-based alleles, first <= second).
int GenotypeNumber(int n, int first, int second) {
  return (first - 1) * n - (first - 1) * (first - 2) / 2 + (second - first);
}
void GenotypeOfNumber(int n, int number, int& first, int& second) {
  first = 1;
  while (number >= n - first + 1) number -= n - first + 1, ++first;
  second = first + number;
}

const std::vector<std::vector<double>>& RowsOf(const SimulatedSystem& system, bool male) {
  return male ? system.male_rows : system.female_rows;
}

}  // namespace

void SimulateFounders(const SimulationPlan& plan, const SimulatedPedigree& pedigree, SimulationWork& work,
                      SimulatedGenotypes& genotypes, SimulationRandom& random) {
  // Named persons, then the extra females, then the extra males: the numbering's order.
  for (int i = 0; i < pedigree.persons; ++i)
    if (pedigree.founder[static_cast<std::size_t>(i)]) {
      DrawFounder(plan, i, work, genotypes, random);
      ShareWithIdentical(pedigree, i, genotypes);
    }
}

bool SimulateNextPerson(const SimulationPlan& plan, const SimulatedPedigree& pedigree, SimulationWork& work,
                        SimulatedGenotypes& genotypes, SimulationRandom& random) {
  for (int i = 0; i < pedigree.persons; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    if (genotypes.Simulated(i) || pedigree.founder[ii]) continue;
    if (pedigree.has_identity && pedigree.same_as[ii] >= 0) continue;  // drawn with its individual
    const int count = std::min(pedigree.parent_count[ii], 2);
    const auto& parents = pedigree.parents[ii];
    bool ready = true;
    for (int k = 0; k < count; ++k)
      if (!genotypes.Simulated(parents[static_cast<std::size_t>(k)])) ready = false;
    if (!ready) continue;
    for (int s = 0; s < genotypes.Systems(); ++s) {
      const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(s)];
      const int p1 = parents[0];
      genotypes.Allele(i, s, 0) = TransmitAllele(genotypes.Allele(p1, s, 0), genotypes.Allele(p1, s, 1),
                                                 RowsOf(system, pedigree.male[static_cast<std::size_t>(p1)]), random);
      if (count >= 2) {
        const int p2 = parents[1];
        genotypes.Allele(i, s, 1) = TransmitAllele(genotypes.Allele(p2, s, 0), genotypes.Allele(p2, s, 1),
                                                   RowsOf(system, pedigree.male[static_cast<std::size_t>(p2)]), random);
      } else {
        genotypes.Allele(i, s, 1) = PopulationDraw(work, system, s, random);
      }
    }
    genotypes.MarkSimulated(i);
    ShareWithIdentical(pedigree, i, genotypes);
    return true;
  }
  return false;
}

void ApplySimulatedDropout(const SimulationPlan& plan, SimulatedGenotypes& genotypes, SimulationRandom& random) {
  for (int person : plan.dropout_persons) {
    if (person >= genotypes.Persons() || !genotypes.Simulated(person)) continue;
    for (int s = 0; s < genotypes.Systems(); ++s) {
      const double d = plan.systems[static_cast<std::size_t>(s)].dropout;
      if (!(d > 0.0)) continue;
      // Both draws are made before anything changes.
      const bool first_drops = Happens(d, random);
      const bool second_drops = Happens(d, random);
      DropAlleles(genotypes, person, s, first_drops, second_drops);
    }
  }
}

void ApplyIdentitySampleTyping(const SimulationPlan& plan, SimulatedGenotypes& genotypes, SimulationRandom& random) {
  const double d = plan.comparison_dropout;
  const double e = plan.typing_error;
  for (int person : plan.identity_samples) {
    if (person >= genotypes.Persons() || !genotypes.Simulated(person)) continue;
    for (int s = 0; s < genotypes.Systems(); ++s) {
      const SimulatedSystem& system = plan.systems[static_cast<std::size_t>(s)];
      if (d > 0.0) {
        const bool first_drops = Happens(d, random);
        const bool second_drops = Happens(d, random);
        DropAlleles(genotypes, person, s, first_drops, second_drops);
      }
      const int n = system.allele_count;
      const int genotype_count = n * (n + 1) / 2;
      const EngineTyping shown = EntryOf(system, genotypes.Allele(person, s, 0), genotypes.Allele(person, s, 1));
      if (!(e > 0.0) || !shown.typed || genotype_count < 2) continue;
      if (!Happens(e, random)) continue;
      // Another genotype, each of the genotype_count - 1 others with the same chance.
      const int others = genotype_count - 1;
      const int drawn = std::min(static_cast<int>(random.Next() * (1.0 / 32768.0) * others), others - 1);
      const int first = std::min(shown.allele1, shown.allele2) + 1;
      const int second = std::max(shown.allele1, shown.allele2) + 1;
      const int own = GenotypeNumber(n, first, second);
      GenotypeOfNumber(n, drawn < own ? drawn : drawn + 1, genotypes.Allele(person, s, 0),
                       genotypes.Allele(person, s, 1));
      genotypes.MarkMistyped(person, s);
    }
  }
}

void SimulateDataSet(const SimulationPlan& plan, const SimulatedPedigree& pedigree, SimulationWork& work,
                     SimulatedGenotypes& genotypes, SimulationRandom& random) {
  work.Reset(plan);
  genotypes.Reset(pedigree.persons, static_cast<int>(plan.systems.size()));
  SimulateFounders(plan, pedigree, work, genotypes, random);
  while (SimulateNextPerson(plan, pedigree, work, genotypes, random)) {
  }
  if (!plan.identity_samples.empty()) ApplyIdentitySampleTyping(plan, genotypes, random);
  ApplySimulatedDropout(plan, genotypes, random);
}
