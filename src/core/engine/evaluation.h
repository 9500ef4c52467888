#pragma once

#include <cstddef>
#include <vector>

#include "core/engine/computation_stop.h"

class branch;
class system_node;

// What the enumeration needs of the system being evaluated.
struct system_context {
    int n = 0;                            // working allele count
    const double* frequencies = nullptr;  // working frequencies
    std::vector<int> counts;              // founder alleles of each working allele drawn so far
    int total = 0;                        // founder alleles drawn so far
    double theta = 0.0;
    const double* female_matrix = nullptr;  // n x n, row = mother's allele, column = allele passed
    const double* male_matrix = nullptr;
    bool has_silent = false;
    int silent = 0;  // working allele of the silent allele
    std::vector<int> all_alleles;  // 0 .. n - 1

    // Scratch of the factorised sum over the last person of a branch (never nested in itself).
    std::vector<double> father_factor, mother_factor, subset_product, subset_father, subset_mother;

    // The caller's stop (set by the caller after make_system_context), looked at when the first
    // nested sum begins and then once every so many; the count of those still to begin before the
    // next look.
    computation_stop stop;
    std::size_t sums_until_look = 1;
};

// Context over a system whose working data are built.
system_context make_system_context(const system_node& s);
// The same into an existing context, reusing its storage.
void make_system_context(const system_node& s, system_context& ctx);

// Probability of the observations entered into the persons of the branches: the product of the
// branches' nested sums, typed persons first in each branch. Throws computation_stopped once the
// context's stop is raised.
double evaluate_branches(const std::vector<branch*>& branches, system_context& ctx);
