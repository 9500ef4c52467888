#pragma once
// The optional files of a simulation run: the raw data (per stored data set, true pedigree and
// included system: every pedigree's ln likelihood and the typed persons' alleles by number) and the
// genotypes (per stored data set, true pedigree and case person: the alleles by name). Both are
// written to a temporary file beside the chosen one, which replaces it only when the run finished,
// so a cancelled or failed run leaves the chosen path as it was. A typing that dropout changed is
// marked " (Dropout)", one that a typing error replaced " (Typing error)".

#include <fstream>
#include <string>
#include <vector>

#include "simulation/genotype_simulation.h"
#include "simulation/simulation_plan.h"

class SimulationOutputFile {
 public:
  // Opens the temporary file; false when it cannot be created.
  bool Open(const std::string& path);
  bool IsOpen() const { return out_.is_open(); }
  std::ofstream& Stream() { return out_; }
  // Closes and moves the file into place; false when writing or the move failed.
  bool Commit();
  // Closes and removes the temporary file.
  void Discard();
  ~SimulationOutputFile() { Discard(); }

 private:
  std::string path_;
  std::string temporary_;
  std::ofstream out_;
};

void WriteRawDataHeader(std::ostream& out, const SimulationPlan& plan, int n);
// The rows of stored data set `pass` with pedigree t true; likelihoods pedigree-major (j * S + i)
// over the case pedigrees in list order.
void WriteRawDataRows(std::ostream& out, const SimulationPlan& plan, int pass, int t,
                      const SimulatedGenotypes& genotypes, const std::vector<double>& likelihoods);

void WriteGenotypeHeader(std::ostream& out, const SimulationPlan& plan);
void WriteGenotypeRows(std::ostream& out, const SimulationPlan& plan, int t, const SimulatedGenotypes& genotypes);
