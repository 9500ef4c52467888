#pragma once
// The optional files of a simulation run: the raw data (per stored data set, true pedigree and
// included system: every pedigree's ln likelihood and the typed persons' alleles by number) and the
// genotypes (per stored data set, true pedigree and case person: the alleles by name). Both are
// written to a temporary file beside the chosen one, which replaces it only when the run finished,
// so a cancelled or failed run leaves the chosen path as it was. A typing that dropout changed is
// marked " (Dropout)", one that a typing error replaced " (Typing error)".

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/files/file_writer.h"

#include "simulation/genotype_simulation.h"
#include "simulation/simulation_plan.h"

class SimulationOutputFile {
 public:
  // Starts the file through the program's one writer; false (Reason()) when it cannot be written.
  bool Open(const std::string& path);
  bool IsOpen() const { return writer_ != nullptr; }
  std::ostream& Stream() { return writer_->Stream(); }
  // Puts the complete file in its place; false (Reason()) when writing or that failed.
  bool Commit();
  // Drops what was written: the chosen path stays as it was.
  void Discard() { writer_.reset(); }
  // Why Open or Commit failed, in words.
  const std::string& Reason() const { return reason_; }

 private:
  std::unique_ptr<FileWriter> writer_;
  std::string reason_;
};

// The names the two files write, worked out once for a run: as the windows show them, whole, each
// list (pedigrees, systems, case persons, each system's alleles) told apart, and each as one field
// of a tab-separated table, so that a tab or line break in a name never makes a column or a row.
struct SimulationFileNames {
  explicit SimulationFileNames(const SimulationPlan& plan);
  std::vector<std::string> pedigrees;
  std::vector<std::string> likelihood_headings;  // "logLikelihod(" and the pedigree's name, ")"
  std::vector<std::string> systems;
  std::vector<std::string> allele_headings;  // the genotype file's two columns of each system
  std::vector<std::string> persons;
  std::vector<std::vector<std::string>> alleles;  // written, not yet fields: a cell adds its marks
};

void WriteRawDataHeader(std::ostream& out, const SimulationPlan& plan, const SimulationFileNames& names, int n);
// The rows of stored data set `pass` with pedigree t true; likelihoods pedigree-major (j * S + i)
// over the case pedigrees in list order.
void WriteRawDataRows(std::ostream& out, const SimulationPlan& plan, const SimulationFileNames& names, int pass,
                      int t, const SimulatedGenotypes& genotypes, const std::vector<double>& likelihoods);

void WriteGenotypeHeader(std::ostream& out, const SimulationFileNames& names);
void WriteGenotypeRows(std::ostream& out, const SimulationPlan& plan, const SimulationFileNames& names, int t,
                       const SimulatedGenotypes& genotypes);
