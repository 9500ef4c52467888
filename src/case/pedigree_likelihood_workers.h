#pragma once
// The likelihood of every pedigree at every allele system of the case engine, computed on worker
// threads, each with its own copy of the engine. Every (pedigree, system) value is computed wholly
// by one engine and stored in its own slot, and the engine evaluates a system on that system's
// data alone, so every number of threads delivers exactly the values of one pass on one thread.

#include <functional>
#include <string>
#include <vector>

struct kinship_engine;

// What the calling thread does while the workers compute: about every `interval_ms`, and once at
// the end, it learns the pedigree and system (0-based) of the pair begun last and the pairs done.
// Answering true stops the run within a moment, also in the middle of a pair's sums; the values
// are then left as they were.
struct CalculationWatch {
  std::function<bool(int pedigree, int system, long long done, long long total)> poll;
  int interval_ms = 50;
};

enum class PairRunOutcome { kFinished, kCancelled, kFailed };

struct PairRunResult {
  PairRunOutcome outcome = PairRunOutcome::kFinished;
  std::string message;  // why the run failed (memory, a worker that could not copy the engine)
};

// Fills `likelihoods` (pedigree-major, pedigree p and system s at p * S + s) with the engine's
// likelihood of every pedigree at every system under `theta`; a pair whose pass failed gets not a
// number, as engine_compute gives it. threads <= 0: one per processor. The engine is only read.
// On a cancelled or failed run `likelihoods` is unchanged.
PairRunResult ComputePairLikelihoods(const kinship_engine& engine, double theta, int threads,
                                     const CalculationWatch& watch, std::vector<double>& likelihoods);
