#include "core/engine/typed_pedigree.h"

#include <cstddef>

namespace {

struct pair_of_alleles {
    int first, second;
};

}  // namespace

bool typed_pedigree_likelihood(const std::vector<allele_person>& persons, const allele_model& model, double theta,
                               double& value) {
    const int n = model.n;
    const std::size_t count = persons.size();
    auto soft = [&](int i) { return i >= 0 && persons[static_cast<std::size_t>(i)].weights != nullptr; };
    for (std::size_t i = 0; i < count; ++i) {
        const allele_person& p = persons[i];
        if (!p.typed) return false;
        if (p.weights == nullptr && model.has_silent && p.observed_a == p.observed_b && p.observed_a != model.silent)
            return false;
        if (theta != 0.0 && (p.father < 0) != (p.mother < 0)) return false;
        // An uncertain person is summed over alone: its relatives must be certain, and under theta it
        // may not be a founder (its alleles would change the founders' counts).
        if (p.weights != nullptr && (soft(p.father) || soft(p.mother) || (theta != 0.0 && p.father < 0))) return false;
        if (soft(p.father) && soft(p.mother)) return false;
    }
    const double* freq = model.frequencies;
    auto own = [&](int i) {
        const allele_person& p = persons[static_cast<std::size_t>(i)];
        return pair_of_alleles{p.observed_a, p.observed_b};
    };
    // What a parent with alleles x and y passes on as z (either with 1/2), or a founder allele.
    auto side = [&](int parent, const pair_of_alleles& alleles, const double* matrix, int z) {
        if (parent < 0) return freq[z];
        return 0.5 * matrix[alleles.first * n + z] + 0.5 * matrix[alleles.second * n + z];
    };
    // Probability of person c's genotype a/b given its parents' alleles (both phases); founder
    // alleles at theta 0.
    auto genotype = [&](const allele_person& c, const pair_of_alleles& father, const pair_of_alleles& mother, int a,
                        int b) {
        double sum = side(c.father, father, model.male_matrix, a) * side(c.mother, mother, model.female_matrix, b);
        if (a != b)
            sum += side(c.father, father, model.male_matrix, b) * side(c.mother, mother, model.female_matrix, a);
        return sum;
    };
    auto parent_alleles = [&](int parent) { return parent < 0 ? pair_of_alleles{0, 0} : own(parent); };

    std::vector<int> counts(static_cast<std::size_t>(theta != 0.0 ? n : 0), 0);
    int drawn = 0;
    const double t = theta;
    auto draw = [&](int x) {
        const double f = ((1.0 - t) * freq[x] + t * counts[static_cast<std::size_t>(x)]) / ((1.0 - t) + t * drawn);
        ++counts[static_cast<std::size_t>(x)];
        ++drawn;
        return f;
    };
    double product = 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        const allele_person& p = persons[i];
        if (soft(p.father) || soft(p.mother)) continue;  // in the uncertain parent's sum
        if (p.weights == nullptr) {
            const int a = p.observed_a, b = p.observed_b;
            if (theta != 0.0 && p.father < 0) {
                // Founders' alleles in any order have the same probability; a heterozygote's two
                // orders count once each.
                product *= draw(a) * draw(b);
                if (a != b) product *= 2.0;
            } else {
                product *= genotype(p, parent_alleles(p.father), parent_alleles(p.mother), a, b);
            }
            continue;
        }
        // Sum over the uncertain person's ordered genotypes, with its children's genotypes.
        const pair_of_alleles father = parent_alleles(p.father), mother = parent_alleles(p.mother);
        std::vector<int> children;
        for (std::size_t c = 0; c < count; ++c)
            if (persons[c].father == static_cast<int>(i) || persons[c].mother == static_cast<int>(i))
                children.push_back(static_cast<int>(c));
        double sum = 0.0;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const double w = p.weights[x * n + y];
                if (w == 0.0) continue;
                double term = w * side(p.father, father, model.male_matrix, x) *
                              side(p.mother, mother, model.female_matrix, y);
                const pair_of_alleles mine{x, y};
                for (int c : children) {
                    if (term == 0.0) break;
                    const allele_person& child = persons[static_cast<std::size_t>(c)];
                    const bool i_am_father = child.father == static_cast<int>(i);
                    const pair_of_alleles other = parent_alleles(i_am_father ? child.mother : child.father);
                    term *= i_am_father ? genotype(child, mine, other, child.observed_a, child.observed_b)
                                        : genotype(child, other, mine, child.observed_a, child.observed_b);
                }
                sum += term;
            }
        product *= sum;
    }
    value = product;
    return true;
}
