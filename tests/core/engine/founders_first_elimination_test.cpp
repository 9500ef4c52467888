// The elimination's quicker ways against brute-force sums over every genotype: untyped founders
// summed out before anything else (both alleles in one step, their sums computed once when both
// alleles carry the same weights), and genotype elimination that reads a non-negative mutation
// matrix one parent row at a time, with its fallback for a matrix holding a negative entry. Each
// case first shows, through the cache's counts, that the way it checks was actually taken: the
// planner picks the founders first only once there are enough alleles for the table over a
// founder's two alleles to outweigh the one over its children's, which few-allele cases never
// reach.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "brute_force.h"
#include "core/engine/allele_elimination.h"
#include "engine_case.h"

namespace {

using brute::Matrix;
using brute::Person;
using engine_case::typed;
using engine_case::untyped;

// Unequal frequencies over n alleles.
std::vector<double> frequencies(int n) {
    std::vector<double> p(static_cast<std::size_t>(n));
    double sum = 0.0;
    for (int a = 0; a < n; ++a) sum += p[a] = 1.0 + (3 * a) % 5 + 0.25 * a;
    for (double& f : p) f /= sum;
    return p;
}

enum class mutation { none, stepwise, proportional, zero_entries, negative_entry };

std::string name_of(mutation m) {
    switch (m) {
        case mutation::none: return "none";
        case mutation::stepwise: return "stepwise";
        case mutation::proportional: return "proportional";
        case mutation::zero_entries: return "zero_entries";
        case mutation::negative_entry: return "negative_entry";
    }
    return "?";
}

// A caller's matrix over n alleles: a row keeps its allele with 0.9, passes 0.1 to its neighbours
// only (zeros elsewhere), and with `negative` the first row also holds -0.04 two steps up.
Matrix neighbour_matrix(int n, bool negative) {
    Matrix m(n, std::vector<double>(n, 0.0));
    for (int j = 0; j < n; ++j) {
        m[j][j] = 0.9;
        if (j == 0) m[j][1] = 0.1;
        else if (j == n - 1) m[j][j - 1] = 0.1;
        else m[j][j - 1] = m[j][j + 1] = 0.05;
    }
    if (negative) {
        m[0][1] += 0.04;
        m[0][2] -= 0.04;
    }
    return m;
}

void matrices(mutation kind, const std::vector<double>& p, Matrix& female, Matrix& male) {
    const int n = static_cast<int>(p.size());
    switch (kind) {
        case mutation::none: female = male = brute::equal_model(n, 0.0); return;
        case mutation::stepwise:
            female = brute::stepwise_model(n, 0.02, 0.5);
            male = brute::stepwise_model(n, 0.05, 0.3);
            return;
        case mutation::proportional:
            female = brute::proportional_model(p, 0.02);
            male = brute::proportional_model(p, 0.06);
            return;
        case mutation::zero_entries: female = male = neighbour_matrix(n, false); return;
        case mutation::negative_entry:
            female = neighbour_matrix(n, false);
            male = neighbour_matrix(n, true);
            return;
    }
}

std::vector<double> flat(const Matrix& m) {
    std::vector<double> out;
    for (const auto& row : m) out.insert(out.end(), row.begin(), row.end());
    return out;
}

// Untyped grandparents 0 and 1, their untyped son 2 and daughter 3; 2 and the typed wife 4 have the
// typed child 6, 3 and the typed husband 5 the typed child 7: first cousins 6 and 7.
std::vector<Person> first_cousins() {
    return {untyped(1),          untyped(0),          untyped(1, 0, 1),    untyped(0, 0, 1),
            typed(0, -1, -1, 1, 3), typed(1, -1, -1, 0, 2), typed(1, 2, 4, 0, 3), typed(0, 5, 3, 2, 0)};
}

// Untyped grandparents 0 and 1 with the untyped son 2, the untyped daughter 3 and the typed son 4;
// 2 has the typed children 6 and 7 by the typed 5, and 3 the typed child 9 by the untyped 8.
std::vector<Person> three_generations() {
    return {untyped(1),       untyped(0),       untyped(1, 0, 1),       untyped(0, 0, 1),
            typed(1, 0, 1, 0, 3), typed(0, -1, -1, 1, 2), typed(1, 2, 5, 0, 1), typed(0, 2, 5, 3, 2),
            untyped(1),       typed(0, 8, 3, 2, 3)};
}

// The untyped parents 0 and 1 of the typed sisters 2 and 3 and of the untyped missing man 4, whose
// typed children 6 and 7 by the typed 5 are the reference family.
std::vector<Person> reference_family() {
    return {untyped(1),          untyped(0),          typed(0, 0, 1, 0, 1), typed(0, 0, 1, 1, 3),
            untyped(1, 0, 1),    typed(0, -1, -1, 2, 2), typed(1, 4, 5, 3, 2), typed(0, 4, 5, 0, 2)};
}

// The typed grandparents 0 and 1 of the typed grandchildren 4 and 5, children of their untyped son 2
// by the untyped 3: without mutation 2's paternal allele comes from 0's pair and his maternal one
// from 1's, so what reaches a grandchild differs between 2's two halves; under mutation, once 0's
// and 1's alleles are summed out, 2's two alleles carry unequal weights of their own.
std::vector<Person> typed_grandparents() {
    return {typed(1, -1, -1, 0, 1), typed(0, -1, -1, 2, 3), untyped(1, 0, 1), untyped(0),
            typed(1, 2, 3, 1, 3), typed(0, 2, 3, 2, 0)};
}

struct Family {
    std::string name;
    std::vector<Person> persons;
    std::vector<int> allele_counts;  // from the smallest at which the founders go first
    // Larger counts, checked without mutation only (pruned, so the brute force stays quick).
    std::vector<int> counts_without_mutation;
};

// With 3 alleles none of these plans the founders first; the reference family needs 6, since its
// founders' three children leave a table over 2 x 2 x n alleles.
std::vector<Family> families() {
    return {{"first_cousins", first_cousins(), {4, 5}, {}},
            // From 5 alleles the grandparents go first too, besides the father of 9.
            {"three_generations", three_generations(), {4}, {5}},
            {"reference_family", reference_family(), {6, 7}, {}},
            {"typed_grandparents", typed_grandparents(), {5}, {}}};
}

// One elimination (theta 0) against the brute-force sum; the ways taken are in `cache`.
void expect_brute_force_value(const std::vector<Person>& persons, int n, mutation kind, elimination_cache& cache,
                              const std::string& label) {
    const std::vector<double> p = frequencies(n);
    Matrix female, male;
    matrices(kind, p, female, male);
    const std::vector<double> female_flat = flat(female), male_flat = flat(male);
    allele_model model;
    model.n = n;
    model.frequencies = p.data();
    model.female_matrix = female_flat.data();
    model.male_matrix = male_flat.data();
    double value = -1.0;
    ASSERT_EQ(eliminate_alleles(engine_case::allele_persons(persons), model, value, &cache), elimination_result::ok)
        << label;
    const double expected = brute::likelihood_nested(persons, p, 0.0, female, male, -1);
    ASSERT_GT(expected, 0.0) << label;
    EXPECT_NEAR(value / expected, 1.0, 1e-12) << label << ": " << value << " against " << expected;
    // Planned again from the cache: the very same value.
    double again = -1.0;
    ASSERT_EQ(eliminate_alleles(engine_case::allele_persons(persons), model, again, &cache), elimination_result::ok);
    EXPECT_EQ(again, value) << label;
}

std::string label_of(const Family& f, int n, mutation kind) {
    return f.name + " with " + std::to_string(n) + " alleles, mutation " + name_of(kind);
}

TEST(FoundersFirstElimination, UntypedFoundersSummedOutFirstGiveTheBruteForceValue) {
    struct Run {
        const Family* family;
        int n;
        mutation kind;
    };
    const std::vector<Family> all = families();
    std::vector<Run> runs;
    for (const Family& f : all) {
        for (int n : f.allele_counts)
            for (mutation kind : {mutation::none, mutation::stepwise, mutation::proportional})
                runs.push_back({&f, n, kind});
        for (int n : f.counts_without_mutation) runs.push_back({&f, n, mutation::none});
    }
    std::size_t separate_sums = 0;
    for (const Run& run : runs) {
        const std::string label = label_of(*run.family, run.n, run.kind);
        elimination_cache cache;
        expect_brute_force_value(run.family->persons, run.n, run.kind, cache, label);
        // Both eliminations ran on the order with the founders first, the second on the kept plan.
        const elimination_cache::ways& taken = cache.taken;
        EXPECT_EQ(taken.founders_first_orders, 2u) << label;
        EXPECT_GE(taken.founder_pairs, 2u) << label;
        // At theta 0 both alleles of a founder carry the frequencies over the same alleles; a
        // parent whose own parents were summed out before carries unequal weights on its two.
        EXPECT_GE(taken.shared_founder_sums, 2u) << label;
        separate_sums += taken.founder_pairs - taken.shared_founder_sums;
        // Without mutation the zeros of the matrices let genotype elimination prune, and the
        // matrices hold no negative entry.
        if (run.kind == mutation::none) {
            EXPECT_GT(taken.row_supports, 0u) << label;
            EXPECT_EQ(taken.entry_supports, 0u) << label;
        }
    }
    // The typed grandparents' son under mutation.
    EXPECT_GT(separate_sums, 0u);
}

TEST(FoundersFirstElimination, CallersMatrixPrunesByRowsOnlyWithoutNegativeEntries) {
    // The one-row-at-a-time reading holds only for entries that are not negative: with a negative
    // entry two halves may cancel, and the support is read from every pair of rows instead.
    for (const mutation m : {mutation::zero_entries, mutation::negative_entry}) {
        const bool by_rows = m == mutation::zero_entries;
        for (const Family& f : families()) {
            const int n = f.allele_counts.front();
            const std::string label = label_of(f, n, m);
            elimination_cache cache;
            expect_brute_force_value(f.persons, n, m, cache, label);
            EXPECT_EQ(cache.taken.row_supports > 0, by_rows) << label;
            EXPECT_EQ(cache.taken.entry_supports > 0, !by_rows) << label;
            EXPECT_EQ(cache.taken.founders_first_orders, 2u) << label;
        }
    }
}

TEST(FoundersFirstElimination, UnderThetaEachPartitionGivesTheBruteForceValue) {
    // Under theta the founder alleles are split into blocks of equal alleles, one elimination per
    // partition; the finest partitions keep every untyped founder apart and plan it first.
    const double theta = 0.03;
    for (const Family& f : families()) {
        const int n = f.allele_counts.front();
        for (mutation kind : {mutation::none, mutation::stepwise}) {
            const std::string label = label_of(f, n, kind) + ", theta 0.03";
            const std::vector<double> p = frequencies(n);
            Matrix female, male;
            matrices(kind, p, female, male);
            const std::vector<double> female_flat = flat(female), male_flat = flat(male);
            allele_model model;
            model.n = n;
            model.frequencies = p.data();
            model.female_matrix = female_flat.data();
            model.male_matrix = male_flat.data();
            elimination_cache cache;
            double value = -1.0;
            ASSERT_EQ(eliminate_alleles_theta(engine_case::allele_persons(f.persons), model, theta,
                                              std::numeric_limits<double>::infinity(), value, {}, &cache),
                      elimination_result::ok)
                << label;
            const double expected = brute::likelihood_nested(f.persons, p, theta, female, male, -1);
            ASSERT_GT(expected, 0.0) << label;
            EXPECT_NEAR(value / expected, 1.0, 1e-12) << label << ": " << value << " against " << expected;
            // Under theta the founder with one child of the three generations passes a single
            // allele, not a pair, and nothing there goes first: its value alone is checked.
            if (f.name != "three_generations") {
                EXPECT_GT(cache.taken.founders_first_orders, 0u) << label;
            }
        }
    }
}

}  // namespace
