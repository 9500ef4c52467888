#pragma once

#include <string>
#include <vector>

#include "core/engine/engine_code.h"

struct kinship_engine;
struct Pedigree;

// Prefix of the ids given to extra persons during a pass: the first "E<n>" that begins no named id.
std::string extra_person_prefix(const kinship_engine& e);

// Evaluates every system (or only `system`, the others storing 0) over the current person list and
// stores each value in the system: at theta 0 by variable elimination over the persons' alleles,
// above 0 by the nested enumeration. Fails with BadArgument when a table would exceed its limit and
// with Inconsistent when the working data cannot be built. Looks at the engine's stop before each
// system and while it sums: throws computation_stopped once it is raised.
Code engine_compute_systems(kinship_engine& e, int system);

// One pedigree: adds its extra persons and links to the person list, evaluates (or reuses stored values when nothing they depend on changed), writes one value per
// system into `values` (not a number for a failed or stopped pass), and restores the person list. Returns Ok, the
// failure, or Cancelled when the engine's stop ended the pass.
Code compute_pedigree_likelihoods(kinship_engine& e, const Pedigree& pedigree, const std::string& prefix,
                                  int system, std::vector<double>& values);

// Every pedigree in set order; pedigree p's values go to likelihoods[p * system_count ...].
// Inconsistent when the pass failed for any pedigree (the others are still computed); Cancelled,
// at once and with not a number for every pedigree's systems asked for, when the stop ended a pass.
Code compute_all_pedigrees(kinship_engine& e, int system, double* likelihoods);
