#pragma once
// Pedigree generation for the pedigrees window: into a copy of the engine's pedigree set, so
// that a cancelled or refused run adds nothing, with a bound that refuses before starting a
// request whose pedigrees would not fit in memory, and a cap that stops one that grows beyond it.

#include <functional>

struct kinship_engine;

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

// The number of generated pedigrees over `persons` persons each (named and extra) that the program
// allows itself to hold: half the physical memory over an estimate of one pedigree's cost.
long GenerationPedigreeLimit(int persons);

// progress: called now and then with the candidates met and the pedigrees found; false stops the run.
// limit: the most pedigrees allowed (0: GenerationPedigreeLimit).
GenerationResult GeneratePedigreesInto(kinship_engine* engine, int extra_females, int extra_males,
                                       const std::function<bool(long candidates, int found)>& progress,
                                       long limit = 0);
