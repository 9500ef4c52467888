#pragma once
// Drawing the typings of one simulated data set: founders from the population (theta-corrected
// when theta is above 0), everybody else by transmission from the parents with the mutation rows
// of the parent's sex, then allele dropout for the marked case persons. Every random number comes
// from the run's one generator, in a fixed order: founders (per founder, per system: allele 1,
// allele 2), then the others in the order they become drawable (per system: the first parent's two
// numbers, then the second parent's two, or a lone parent's two and a population draw), then the
// typing of the samples in identity relations (per sample, per system: see ApplyIdentitySampleTyping),
// then dropout (per marked person, per system with dropout: two numbers). A person who shares an
// individual's genotype through an identity relation takes no numbers of its own: it is given the
// genotype when its individual is drawn.

#include <cstddef>
#include <vector>

#include "simulation/simulation_plan.h"
#include "core/runtime/simulation_random.h"

// Allele numbers are 1-based positions in the system's allele list; n + 1 is the silent allele;
// kDroppedAllele in both alleles is a typing whose alleles both dropped out; 0 is not drawn yet.
inline constexpr int kDroppedAllele = -1;

// What a simulated typing shows: 0-based alleles, or none (both alleles dropped, or silent, in
// which case it is no typing); a silent allele beside a named one shows as the homozygote of the
// named one.
struct EngineTyping {
  bool typed = false;
  int allele1 = -1;
  int allele2 = -1;
};
EngineTyping EntryOf(const SimulatedSystem& system, int a, int b);

// The typings of every person of one true pedigree at every system, in flat arrays that a run
// reuses for every data set (nothing is allocated per data set).
class SimulatedGenotypes {
 public:
  void Reset(int persons, int systems);
  int Persons() const { return persons_; }
  int Systems() const { return systems_; }
  int& Allele(int person, int system, int which) { return alleles_[Index(person, system) * 2 + which]; }
  int Allele(int person, int system, int which) const { return alleles_[Index(person, system) * 2 + which]; }
  bool Dropped(int person, int system) const { return (marks_[Index(person, system)] & kDropoutMark) != 0; }
  void MarkDropped(int person, int system) { marks_[Index(person, system)] |= kDropoutMark; }
  bool Mistyped(int person, int system) const { return (marks_[Index(person, system)] & kErrorMark) != 0; }
  void MarkMistyped(int person, int system) { marks_[Index(person, system)] |= kErrorMark; }
  bool Simulated(int person) const { return simulated_[static_cast<std::size_t>(person)] != 0; }
  void MarkSimulated(int person) { simulated_[static_cast<std::size_t>(person)] = 1; }

 private:
  static constexpr char kDropoutMark = 1;  // dropout changed the typing
  static constexpr char kErrorMark = 2;    // a typing error replaced it
  std::size_t Index(int person, int system) const {
    return static_cast<std::size_t>(person) * static_cast<std::size_t>(systems_) + static_cast<std::size_t>(system);
  }
  int persons_ = 0;
  int systems_ = 0;
  std::vector<int> alleles_;
  std::vector<char> marks_;
  std::vector<char> simulated_;
};

// The theta correction's state: per system the counts of the alleles drawn from the population in
// the current data set, and the distribution the next population draw uses.
struct SimulationWork {
  double theta = 0.0;
  std::vector<std::vector<double>> counts;
  std::vector<std::vector<double>> current;

  // Sized for the plan's systems; counts 0 and distributions the population's.
  void Prepare(const SimulationPlan& plan);
  // The start of a data set: every count 0, every distribution the population's (left alone
  // while theta is not above 0, when no draw reads them).
  void Reset(const SimulationPlan& plan);

 private:
  void Fill(const SimulationPlan& plan);
};

// u = rand() / 32768; the first 1-based k with u < c_k, else the list's length.
int DrawFromCumulative(const double* cumulative, int length, SimulationRandom& random);
int DrawFromCumulative(const std::vector<double>& cumulative, SimulationRandom& random);

// Recomputes the distribution of system s from its counts: entry k is the running sum of
// ((1 - theta) p_j + theta x_j) / (1 + theta (n - 1)), n the number of alleles drawn so far.
void UpdateThetaDistribution(SimulationWork& work, const SimulatedSystem& system, int s);

// One allele drawn from the population at system s (theta-corrected when theta is above 0).
int PopulationDraw(SimulationWork& work, const SimulatedSystem& system, int s, SimulationRandom& random);

// The allele a parent with alleles a1, a2 passes on: v = rand() / 32767 picks a1 below 0.5, a2
// below 1 and a1 at exactly 1; the picked allele's mutation row then gives the transmitted one.
int TransmitAllele(int a1, int a2, const std::vector<std::vector<double>>& rows, SimulationRandom& random);

// Founders of the pedigree, in numbering order.
void SimulateFounders(const SimulationPlan& plan, const SimulatedPedigree& pedigree, SimulationWork& work,
                      SimulatedGenotypes& genotypes, SimulationRandom& random);
// Draws the first person (in numbering order) not drawn yet whose parents all are; false when
// there is none.
bool SimulateNextPerson(const SimulationPlan& plan, const SimulatedPedigree& pedigree, SimulationWork& work,
                        SimulatedGenotypes& genotypes, SimulationRandom& random);
// Dropout of the marked case persons at every system whose dropout probability is above 0.
void ApplySimulatedDropout(const SimulationPlan& plan, SimulatedGenotypes& genotypes, SimulationRandom& random);

// The samples of the persons in identity relations, each typed on its own from its genotype with
// the direct comparisons' error model: each allele is lost with the dropout probability d (two
// numbers, when d is above 0; a lone allele left shows as a homozygote, none left is no typing);
// then a typing that shows alleles is, with the typing-error probability e, replaced by another
// genotype of the system's named alleles, every one equally likely (one number when e is above 0,
// and one more for the replacement).
void ApplyIdentitySampleTyping(const SimulationPlan& plan, SimulatedGenotypes& genotypes, SimulationRandom& random);

// One whole data set with the given pedigree true: reset, founders, the others, the identity
// samples' typing, dropout.
void SimulateDataSet(const SimulationPlan& plan, const SimulatedPedigree& pedigree, SimulationWork& work,
                     SimulatedGenotypes& genotypes, SimulationRandom& random);
