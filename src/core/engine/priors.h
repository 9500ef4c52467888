// Prior probabilities of the pedigrees of a set, from three structural counts of each pedigree
// raised to the user's generation, inbreeding and promiscuity parameters.
#pragma once

struct Pedigree;
struct pedigree_set;

// G: the largest pedigree_ancestry_depth over the named persons not flagged is-child (is_child
// has one entry per named person; null counts as none flagged); 0 when there is none.
int pedigree_generation_count(const Pedigree* pedigree, const int* is_child);

// I: the number of persons whose father and mother are both present and related.
int pedigree_related_parents_count(const Pedigree* pedigree);

// H: unordered pairs of persons sharing a parent without being full siblings: the same present
// mother and fathers that differ or are both missing, or the same present father and mothers
// that are not the same present person.
int pedigree_half_sibling_pairs(const Pedigree* pedigree);

// Writes one prior per pedigree of the set, in set order: 0 when max_generations is not -1 and
// below G, else generation^G * inbreeding^I * promiscuity^H (0^0 = 1), divided by the sum over
// the set.
// Returns 0; 1 (nothing written) when a parameter is negative or not a number or max_generations
// is below -1; 2 when the set has no pedigree or every prior is 0 (the priors then hold 0).
int compute_priors(const pedigree_set* set, const int* is_child, double generation,
                   double inbreeding, double promiscuity, int max_generations, double* priors);
