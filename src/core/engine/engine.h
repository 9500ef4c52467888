#pragma once

// The likelihood engine: persons with their parent links, allele systems with frequencies,
// genotypes, working data and mutation matrices, the set of alternative pedigrees, and during a
// likelihood pass the peeling structure. Operations take the engine record and 0-based positions;
// every operation that can refuse its input writes an int result code (see engine_code.h):
// 0 success, 1 bad argument, 2 inconsistent (years, is-child flags, known relations) or a failed
// compute, 3 same person or refused by a pedigree, 4 cycle, 5 the child already has such a parent,
// 6 a likelihood computation ended by the caller's stop (engine_set_stop).
// A refused operation changes nothing. No operation ends the program or lets an exception out.

#include <atomic>
#include <string_view>

#include "core/engine/kinship_engine.h"

void engine_init(kinship_engine* e);
void engine_clear(kinship_engine* e);

void engine_add_person(kinship_engine* e, int sex, int birth_year, int is_child, int* position, int* code);
void engine_remove_person(kinship_engine* e, int position, int* code);
// refusal: one entry per pedigree (the set's count before the call); may be null.
void engine_add_relation(kinship_engine* e, int parent, int child, int* refusal, int* code);
void engine_remove_relation(kinship_engine* e, int parent, int child, int* code);
void engine_generate_pedigrees(kinship_engine* e, int extra_females, int extra_males, int* code);
void engine_add_pedigree_relation(kinship_engine* e, int pedigree, int parent, int child, int* code);
void engine_remove_pedigree_relation(kinship_engine* e, int pedigree, int parent, int child, int* code);

// Frequencies: one per allele, each above 0, summing to at most 1.001. With silent = 1 the last
// allele is the silent allele. Models 0..5 (4, 5: a matrix from engine_set_mutation_matrix).
void engine_add_system(kinship_engine* e, int allele_count, const double* frequencies, int silent,
                       int female_model, int male_model, double female_rate, double male_rate,
                       double female_range, double male_range, double theta, int full_allele_count,
                       int* position, int* code);
void engine_remove_system(kinship_engine* e, int position, int* code);
// allele_map: one entry per current allele, its new position or -1 when the allele is dropped
// (genotypes using a dropped allele are removed).
void engine_change_alleles(kinship_engine* e, int system, int new_count, const double* frequencies,
                           const int* allele_map, int silent, int female_model, int male_model,
                           double female_rate, double male_rate, double female_range, double male_range,
                           double theta, int* code);
// side 0 female, 1 male; matrix: one row per allele (row = parent's allele). The engine keeps a copy.
// Returns 1 when stored, 0 (nothing changed) for a bad position or side, a missing row or an entry
// that is negative or not a number.
int engine_set_mutation_matrix(kinship_engine* e, int system, int side, const double* const* matrix);
// Returns 1 when applied, 0 (nothing changed) for a bad position, a parameter out of range, or
// parameters under which a mutation probability would be negative.
int engine_set_mutation_parameters(kinship_engine* e, int system, int female_model, int male_model,
                                   double female_rate, double male_rate, double female_range, double male_range);
// system -1: every system. The minimum raises the working frequencies of the alleles that occur in a
// genotype of the system, of its silent allele and of the lump of the others, never of an allele nobody has.
void engine_set_minimum_frequency(kinship_engine* e, int system, double frequency, int* code);
void engine_set_genotype(kinship_engine* e, int person, int system, int allele1, int allele2, int* code);
// An uncertain observation (soft evidence): instead of one genotype, the probability of what was
// seen given each genotype the person may have, for count genotypes (alleles1[k], alleles2[k]) with
// weights[k] (finite, not negative; a genotype given twice counts with the sum). Each genotype is
// read as engine_set_genotype reads it (an a/a may hide the silent allele). The likelihood is then
// the weighted sum of the likelihoods with each genotype entered, in one pass. Replaces the person's
// genotype or weights at the system; engine_set_genotype and engine_remove_genotype replace or
// remove them again.
void engine_set_genotype_weights(kinship_engine* e, int person, int system, int count, const int* alleles1,
                                 const int* alleles2, const double* weights, int* code);
// 1 when, at this system, weights over genotypes that cover every allele they name give the same
// likelihood as the weighted sum of the likelihoods with each genotype entered alone; 0 otherwise
// (also for a bad position). They differ where a genotype entered alone lets the alleles nobody
// shows be lumped (no mutation, or the equal-probability or proportional model) while the
// frequencies do not sum to 1 (the lump takes the rest of 1), or where the minimum frequency
// raises an allele of the table.
int engine_weights_equal_genotype_sum(const kinship_engine* e, int system);
// Ids as in system_ids and person_ids; the caller keeps its texts.
void engine_remove_genotype(kinship_engine* e, std::string_view system_id, std::string_view person_id, int* code);
// The flag a likelihood computation of this engine looks at while it sums (null: none, as a new
// engine has; engine_init and engine_clear keep it, engine_copy leaves the copy's). Another thread
// raises it to end the computation within a moment, however long its sums: engine_compute and
// engine_compute_pedigree_system then answer 6 with not-a-number for every likelihood asked for,
// whatever they had summed, and leave the engine as if they had not run, so that its next
// computation gives what a fresh engine gives. While the flag stays raised every likelihood
// computation ends so; lowering it lets the next one run. The flag must outlive the engine's
// computations; the engine only reads it.
void engine_set_stop(kinship_engine* e, const std::atomic<bool>* stop);
// priors: pedigree_count entries; likelihoods: pedigree_count * system_count entries, pedigree p and
// system s at p * system_count + s (only read when likelihoods are asked for and there is a system).
// A pedigree whose pass failed (code 2) gets not-a-number for the systems asked for; a computation
// stopped by the caller (code 6) gives not-a-number for every pedigree at the systems asked for.
void engine_compute(kinship_engine* e, int compute_likelihoods, int system, double generation, double inbreeding,
                    double promiscuity, double theta, int max_generations, double* priors, double* likelihoods,
                    int* code);
// The likelihood of one pedigree (0-based, set order) at one system, exactly the value engine_compute
// gives that pedigree and system: each system is evaluated on its own data alone, so a copy of the
// engine per thread can take the pairs of a case in any order and deliver the values of one pass.
// Theta is handed to the systems as engine_compute hands it. Code 1 for a bad position or theta,
// 2 with not-a-number for a failed pass, 6 with not-a-number when the caller's stop ended it.
void engine_compute_pedigree_system(kinship_engine* e, int pedigree, int system, double theta, double* likelihood,
                                    int* code);
