/*
 * Wraps engine calls for callers that work with 0-based positions. Removing a genotype and
 * computing are guarded by argument checks that report code 1, two calls pass their arguments on
 * unchanged, and a search engine can be emptied of pedigrees and persons. The checks run before
 * the engine is touched, so a refused call leaves the engine as it was.
 */
#include "core/project/engine_wrappers.h"

#include "core/engine/engine.h"

void engine_remove_genotype_checked(kinship_engine* e, int person, int system, int* code) {
    if (e == nullptr || person < 0 || person >= e->person_count || system < 0 ||
        system >= e->system_count) {
        *code = 1;
        return;
    }
    *code = 0;
    int ignored = 0;  // both ids come from the engine's own tables, so they are known
    // The engine takes ids, not positions, so each position is looked up in the engine's
    // person_ids and system_ids tables.
    engine_remove_genotype(e, e->system_ids[system], e->person_ids[person], &ignored);
}

void engine_compute_checked(kinship_engine* e, int compute_likelihoods, int system, double generation,
                            double inbreeding, double promiscuity, double theta, int max_generations,
                            double* priors, double* likelihoods, int* code) {
    if (!(generation >= 0.0)) {  // also refuses NaN
        *code = 1;
        return;
    }
    engine_compute(e, compute_likelihoods, system, generation, inbreeding, promiscuity, theta,
                   max_generations, priors, likelihoods, code);
}

void engine_change_alleles_forward(kinship_engine* e, int system, int new_count, const double* frequencies,
                                   const int* allele_map, int silent, int female_model, int male_model,
                                   double female_rate, double male_rate, double female_range,
                                   double male_range, double theta, int* code) {
    engine_change_alleles(e, system, new_count, frequencies, allele_map, silent, female_model, male_model,
                          female_rate, male_rate, female_range, male_range, theta, code);
}

void engine_add_system_forward(kinship_engine* e, int allele_count, const double* frequencies, int silent,
                               int female_model, int male_model, double female_rate, double male_rate,
                               double female_range, double male_range, double theta, int full_allele_count,
                               int* position, int* code) {
    engine_add_system(e, allele_count, frequencies, silent, female_model, male_model, female_rate, male_rate,
                      female_range, male_range, theta, full_allele_count, position, code);
}

void EmptySearchEngine(kinship_engine* engine) {
    if (engine == nullptr) return;
    pedigree_set_keep_first(0, &engine->pedigrees);
    int code = 0;
    // Position 0 is removed until no person remains. The loop stops at the first failing removal
    // and leaves the rest in place, rather than retrying the same person.
    while (engine->person_count > 0) {
        engine_remove_person(engine, 0, &code);
        if (code != 0) break;
    }
}
