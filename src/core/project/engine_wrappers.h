#pragma once
// Engine operations with the argument checks that several callers need, and plain forwards.
// Positions are 0-based engine positions.

struct kinship_engine;

// Code 1 when the person or system position is outside the engine's tables; otherwise the
// person's genotype in that system is removed (if present) and the code is 0.
void engine_remove_genotype_checked(kinship_engine* e, int person, int system, int* code);

// engine_compute, except that a negative generation parameter gives code 1 without computing.
void engine_compute_checked(kinship_engine* e, int compute_likelihoods, int system, double generation,
                            double inbreeding, double promiscuity, double theta, int max_generations,
                            double* priors, double* likelihoods, int* code);

void engine_change_alleles_forward(kinship_engine* e, int system, int new_count, const double* frequencies,
                                   const int* allele_map, int silent, int female_model, int male_model,
                                   double female_rate, double male_rate, double female_range,
                                   double male_range, double theta, int* code);

void engine_add_system_forward(kinship_engine* e, int allele_count, const double* frequencies, int silent,
                               int female_model, int male_model, double female_rate, double male_rate,
                               double female_range, double male_range, double theta, int full_allele_count,
                               int* position, int* code);

// Empties a search engine of pedigrees and persons (its allele systems stay), as every tool that
// uses one does before entering its own.
void EmptySearchEngine(kinship_engine* engine);
