/*
 * Turns each pedigree's generation count, related-parent count and half-sibling pair count into a
 * prior by raising the user's three parameters to those counts. compute_priors walks the set's
 * linked list in order and adds the three logarithms for each pedigree. It then normalises the
 * exponentials so the priors add up to 1.
 */
#include "core/engine/priors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/engine/pedigree.h"

namespace {

bool present(const Pedigree* p, int x) { return x >= 0 && x < p->total; }

// ln(base^exponent) for a non-negative base, with 0^0 = 1; -infinity stands for a zero factor.
double log_power(double base, int exponent) {
    if (exponent == 0 || base == 1.0) return 0.0;
    // A zero parameter with a positive count gives a zero prior, so inbreeding 0 rules out any
    // pedigree with related parents.
    if (base == 0.0) return -std::numeric_limits<double>::infinity();
    return exponent * std::log(base);
}

bool usable(double parameter) { return parameter >= 0.0 && std::isfinite(parameter); }

}  // namespace

int pedigree_generation_count(const Pedigree* p, const int* is_child) {
    int g = 0;
    for (int x = 0; x < p->named; ++x)
        if (is_child == nullptr || is_child[x] == 0) g = std::max(g, pedigree_ancestry_depth(p, x));
    return g;
}

int pedigree_related_parents_count(const Pedigree* p) {
    int count = 0;
    // This counts children, not couples: two children of the same related pair count twice.
    for (int x = 0; x < p->total; ++x)
        if (present(p, p->father[x]) && present(p, p->mother[x]) &&
            pedigree_related(p, p->father[x], p->mother[x]))
            ++count;
    return count;
}

int pedigree_half_sibling_pairs(const Pedigree* p) {
    int pairs = 0;
    // Every pair is compared, so the cost grows with the square of total.
    for (int a = 0; a < p->total; ++a)
        for (int b = a + 1; b < p->total; ++b) {
            const int ma = p->mother[a], mb = p->mother[b], fa = p->father[a], fb = p->father[b];
            const bool same_mother = present(p, ma) && ma == mb;
            const bool same_father = present(p, fa) && fa == fb;
            // Full siblings share both parents; sharing exactly one present parent is a half pair.
            if (same_mother != same_father) ++pairs;
        }
    return pairs;
}

int compute_priors(const pedigree_set* set, const int* is_child, double generation,
                   double inbreeding, double promiscuity, int max_generations, double* priors) {
    // These checks run before anything is written, so a refusal leaves priors untouched.
    if (!usable(generation) || !usable(inbreeding) || !usable(promiscuity) || max_generations < -1)
        return 1;
    const int count = set->pedigree_count;
    if (count == 0) return 2;

    // Work in logarithms and scale by the largest term before normalising, so that large
    // parameters raised to many generations neither overflow nor lose the smaller priors.
    std::vector<double> logs(count, -std::numeric_limits<double>::infinity());
    int i = 0;
    // Entries the list does not reach stay at minus infinity and get prior 0.
    for (const Pedigree* p = set->first; p != nullptr && i < count; p = p->next, ++i) {
        const int g = pedigree_generation_count(p, is_child);
        // A value of -1 means no cap.
        if (max_generations != -1 && max_generations < g) continue;
        logs[i] = log_power(generation, g) +
                  log_power(inbreeding, pedigree_related_parents_count(p)) +
                  log_power(promiscuity, pedigree_half_sibling_pairs(p));
    }
    const double top = *std::max_element(logs.begin(), logs.end());
    if (top == -std::numeric_limits<double>::infinity()) {
        std::fill(priors, priors + count, 0.0);
        return 2;
    }
    double sum = 0.0;
    // For logs of -1000 and -1001, the shifted values are 0 and -1, the sum is 1.368 and the
    // priors are 0.731 and 0.269; exp(-1000) on its own would underflow to 0.
    for (int k = 0; k < count; ++k) sum += std::exp(logs[k] - top);
    for (int k = 0; k < count; ++k) priors[k] = std::exp(logs[k] - top) / sum;
    return 0;
}
