#pragma once
// Pedigree generation into the case engine: into a copy of the engine's pedigree set, so that a
// cancelled or refused run adds nothing, with a bound that refuses before starting a request whose
// pedigrees could not fit in memory, and a watch that stops one whose pedigrees grow beyond it.

#include <functional>

#include "core/project/pedigree_memory.h"

struct kinship_engine;
struct Pedigree;
struct pedigree_set;

enum class GenerationOutcome {
  kDone,        // the new pedigrees were appended to the engine's set
  kRefused,     // a negative count: the engine's code 1, nothing added
  kTooLarge,    // the pedigrees would not fit in memory (before or during the run): nothing added
  kCancelled,   // the progress callback asked to stop: nothing added
};

struct GenerationResult {
  GenerationOutcome outcome = GenerationOutcome::kDone;
  int added = 0;  // pedigrees appended (kDone only)
};

// An upper bound on the candidate pedigrees the generation meets: for every person the number of
// possible mothers and fathers (by sex, the is-child flags and the birth years), multiplied. Saturates
// at the largest long.
long GenerationCandidateBound(const kinship_engine* engine, int extra_females, int extra_males);

// The size of a pedigree of the set as its record holds it: the extra persons, and the links that the
// known relations do not give (the name left at 0).
PedigreeSize GeneratedPedigreeSize(const pedigree_set& set, const Pedigree& pedigree);

// What a generated pedigree costs against the budget: held in the project, and read again while
// its file is opened or the save question reads it back (the project still held), so that what
// Generate makes can be saved and opened again.
double GeneratedPedigreeBytes(const PedigreeSize& size);

// progress: called now and then with the candidates met and the pedigrees found; false stops the run.
// budget: the bytes the new pedigrees may take, each at GeneratedPedigreeBytes.
GenerationResult GeneratePedigreesInto(kinship_engine* engine, int extra_females, int extra_males,
                                       const std::function<bool(long candidates, int found)>& progress,
                                       double budget);
