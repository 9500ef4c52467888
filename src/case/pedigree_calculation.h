#pragma once
// The computation behind the pedigrees window's Calculate, and the reworking of stored results
// (Scale, Sort, the included-systems window's recomputation). No user interface: the window
// asks its questions and shows the failures these functions report.
//
// Stored convention (kept because reports, LR tables and project files read it): a per-system
// likelihood of -1.0 is a zero or unusable likelihood, a record's ln likelihood is 0.0 when any
// used system had a zero likelihood, and an LR of -1.0 on the first record hides every result
// (the results are withdrawn); so does any change of what they were computed from.

#include <string>
#include <vector>

#include "case/pedigree_likelihood_workers.h"

class ProjectData;
struct PedigreeRecord;

// One flag per allele system of the active database: some case person is typed for it.
std::vector<bool> ObservedSystems(const ProjectData& project);
// 1-based positions of the case persons marked "consider dropout".
std::vector<int> DropoutPersons(const ProjectData& project);
// One flag per allele system of the active database: its own dropout probability is not 0, or
// the project's logistic dropout model is on.
std::vector<bool> DropoutSystems(const ProjectData& project);

// What the engine (or the computation under dropout) delivered for every pedigree.
struct PedigreeComputation {
  std::vector<double> priors;       // one per pedigree, set order
  std::vector<double> likelihoods;  // pedigree-major: p * S + s
  int system_count = 0;             // S
  int pedigree_count = 0;           // P
  std::string failure;              // empty when everything was delivered; else what failed
  std::string warning;              // delivered, but something to tell (the sweep's file)
  bool cancelled = false;           // the user stopped it: nothing is delivered, nothing to tell
};

// The engine's priors and likelihoods for the case (without the computation under dropout), the
// likelihoods on `threads` worker threads (0: one per processor), each with its own copy of the
// case engine, which itself is only read: the values are those of one pass on one thread.
// A refused or failed computation leaves failure set: the parameters it refused, no pedigree
// with a prior above zero, or the pedigrees whose likelihood pass failed. `watch` follows the
// run and may stop it (cancelled set, nothing delivered).
PedigreeComputation ComputeWithEngine(const ProjectData& project, int threads = 0,
                                      const CalculationWatch& watch = {});
// The same through the likelihood computation under dropout, for the given dropout persons.
// `watch` is asked on this thread before each system (pedigree -1: all pedigrees at once) and may
// stop the computation (cancelled set, nothing delivered, no sweep table written).
PedigreeComputation ComputeUnderDropout(const ProjectData& project, const std::vector<int>& dropout_persons,
                                        const CalculationWatch& watch = {});

// Stores a complete computation in the pedigree records: per-system likelihoods corrected for
// the identity relations, ln likelihoods, priors, the reference pedigree, per-system LRs, LRs and
// posteriors. The records must stand in the engine's order and match computation's counts.
void StoreCalculationResults(ProjectData& project, const PedigreeComputation& computation);

// The LRs and posteriors again from the stored per-system likelihoods over the included systems
// (the included-systems window's Close); the results are then current for the new choice. Does
// nothing unless every record holds results, nothing but the included systems changed since they
// were computed, and there are at least two records.
void RecomputeResults(ProjectData& project);

// Makes record `selected` (1-based) the reference and rescales every LR and per-system LR from
// the stored likelihoods; posteriors stay. Returns false (nothing changed) when the results are
// not current (ResultsAvailable) or its ln likelihood is 0.0.
bool ScaleToPedigree(ProjectData& project, int selected);

// Orders the records by descending posterior (of two equal ones the later comes first) and
// rebuilds the engine's pedigree set in that order. Does nothing unless the results are current.
void SortByPosterior(ProjectData& project);

// The case has current results: there is a record, none carries the LR -1.0 (never computed, or
// withdrawn by an edit), and nothing they were computed from has changed since (the stamp of
// case_results_stamp.h). The list shows results, and every command that reads them (Scale, Sort,
// View result, Save results) works, only while this holds.
bool ResultsAvailable(const ProjectData& project);

// The progress window's status text while Calculate computes `pedigree` at `marker`.
std::string CalculationProgressText(const std::string& pedigree, const std::string& marker, long long done,
                                    long long total);
