#pragma once

#include <vector>

#include "core/engine/system_node.h"

// r^n by repeated multiplication: 0 for n below 0, 1 for n = 0.
double int_power(double r, int n);

// The engine's own mutation matrix of one side (models 0 to 3), row-major q x q, row = parent's allele;
// the identity for a single allele, which has nothing to mutate to.
// p: working frequencies (q of them); table: the frequencies of all J alleles; lumped: working allele 0
// stands for the J - q + 1 alleles that were lumped together.
std::vector<double> build_model_matrix(int model, double rate, double range, const std::vector<double>& p,
                                       const std::vector<double>& table, bool lumped);

// The matrix of one side over the working alleles. A silent allele (working allele `silent_working`,
// table position `silent_table`; -1 for none) neither mutates nor is mutated to: the model is built
// over the other alleles, and the silent allele's row and column are 0 except 1 in the corner.
std::vector<double> build_side_matrix(int model, double rate, double range, const std::vector<double>& p,
                                      const std::vector<double>& table, bool lumped, int silent_working,
                                      int silent_table);

// Rebuilds working map, working frequencies and matrices of a system whose rebuild mark is set.
// Fails (false, nothing usable) when a side must use a caller's matrix that is missing or does not fit.
bool build_working_data(system_node& s);

// True when the matrices that these parameters and frequencies would give (unlumped) have no
// negative entry, whatever minimum frequency is applied later: models 1 and 3 can turn a diagonal negative.
bool mutation_factors_nonnegative(const mutation_parameters& m, const std::vector<double>& frequencies,
                                  int silent_position);
