#pragma once
// What one simulation run prepares once from the case and then only reads: the persons of every
// true pedigree in the simulation's numbering with their founder flags and parents, the allele
// systems with their cumulative frequencies and cumulative mutation rows, and who is typed and
// who may lose alleles.
//
// Numbering within a true pedigree (0-based here): the named persons in case list order, then the
// pedigree's extra females, then its extra males, as the engine numbers them.
//
// Two persons in an identity (direct-match) relation of the true pedigree are one individual: it is
// drawn once, at the place of its first person, from the parents of all its persons, and every
// person of it gets that genotype. Its samples are typed each on its own (SimulationPlan's typing
// error and dropout).

#include <array>
#include <string>
#include <vector>

class ProjectData;

struct SimulatedPedigree {
  std::string name;
  int named = 0;          // n
  int extra_females = 0;  // F
  int persons = 0;        // n + F + M
  std::vector<char> founder;               // per person: no relation names it as child
  std::vector<std::array<int, 2>> parents; // per person: its first two parents (-1: none)
  std::vector<int> parent_count;           // per person: the parents it waits for
  std::vector<char> male;                  // per person
  // Per person: -1 when it is drawn itself, else the person of its identity class that is drawn
  // (the first in the numbering), whose genotype it shares.
  std::vector<int> same_as;
  bool has_identity = false;               // some person shares another's genotype
  // The pedigree's identity relations between named persons (0-based, as the relation holds them,
  // repeats kept): the likelihood of a data set under this pedigree is corrected for each.
  std::vector<std::array<int, 2>> identity_links;
};

struct SimulatedSystem {
  std::string name;
  std::vector<std::string> allele_names;  // the named alleles in list order
  int allele_count = 0;                   // n, the silent allele not counted
  bool silent = false;                    // allele n + 1 is the silent allele
  std::vector<double> frequencies;        // p_1 .. p_n, then the silent frequency when silent
  std::vector<double> cumulative;         // running sums of frequencies
  double dropout = 0.0;
  bool included = true;
  // Cumulative mutation rows, one per allele (silent row last): row a gives the allele a parent
  // with allele a passes on.
  std::vector<std::vector<double>> male_rows;
  std::vector<std::vector<double>> female_rows;
};

struct SimulationPlan {
  std::vector<SimulatedPedigree> pedigrees;  // the case pedigrees in list order
  std::vector<SimulatedSystem> systems;      // the active database's systems in list order
  int named = 0;                             // case persons
  std::vector<std::string> person_names;
  std::vector<char> person_male;
  std::vector<int> engine_persons;           // engine position of each case person
  std::vector<int> typed;                    // case persons (0-based) that will be genotyped
  std::vector<int> dropout_persons;          // case persons whose simulated typings lose alleles
  std::vector<int> likelihood_dropout;       // typed dropout persons: their typings are uncertain
  // Case persons in an identity relation of some pedigree: their samples are typed with the direct
  // comparisons' typing error and dropout, whichever pedigree is true, as the likelihood assumes.
  std::vector<int> identity_samples;
  double typing_error = 0.0;                 // of direct comparisons
  double comparison_dropout = 0.0;           // of direct comparisons, per allele
  double theta = 0.0;
  int included_systems = 0;
};

// Fills the plan from the project. Returns "" or the message that says why the case cannot be
// simulated (identity relations that make an individual its own ancestor or give it two fathers or
// two mothers, a mutation model whose parameters are refused).
std::string BuildSimulationPlan(const ProjectData& project, SimulationPlan& plan);
