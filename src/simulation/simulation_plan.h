#pragma once
// What one simulation run prepares once from the case and then only reads: the persons of every
// true pedigree in the simulation's numbering with their founder flags and parents, the allele
// systems with their cumulative frequencies and cumulative mutation rows, and who is typed and
// who may lose alleles.
//
// Numbering within a true pedigree (0-based here): the named persons in case list order, then the
// pedigree's extra females, then its extra males, as the engine numbers them.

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
  double theta = 0.0;
  int included_systems = 0;
};

// Fills the plan from the project. Returns "" or the message that says why the case cannot be
// simulated (a pedigree with an identity link, a mutation model whose parameters are refused).
std::string BuildSimulationPlan(const ProjectData& project, SimulationPlan& plan);

// The message for a case whose pedigrees hold an identity (direct-match) link.
extern const char* const kSimulationIdentityRefusal;
