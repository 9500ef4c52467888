#include "core/engine/evaluation.h"

#include "core/engine/branch.h"
#include "core/engine/cutset.h"
#include "core/engine/pers.h"
#include "core/engine/system_node.h"

system_context make_system_context(const system_node& s) {
    system_context ctx;
    ctx.n = s.working_count;
    ctx.frequencies = s.working_frequencies.data();
    ctx.counts.assign(static_cast<std::size_t>(s.working_count), 0);
    ctx.theta = s.theta;
    ctx.female_matrix = s.female_matrix.data();
    ctx.male_matrix = s.male_matrix.data();
    ctx.has_silent = s.has_silent;
    ctx.silent = s.has_silent ? s.working_map[s.silent_position] : 0;
    return ctx;
}

namespace {

// Factor of the allele a person got from one parent. A parent already fixed in the enumeration
// passes `allele` through its matrix; a parent not yet fixed counts the transmission itself later
// (factor 1); a missing parent means a founder allele, drawn with the theta sampling correction.
// Returns whether a founder allele was drawn (to be undone by the caller).
inline double parent_factor(system_context& ctx, const pers* parent, const double* matrix, int allele,
                            bool& drawn) {
    drawn = false;
    if (parent != nullptr) {
        if (!parent->busy) return 1.0;
        const int n = ctx.n;
        return 0.5 * matrix[parent->allele_paternal * n + allele] + 0.5 * matrix[parent->allele_maternal * n + allele];
    }
    const double t = ctx.theta;
    const double f = ((1.0 - t) * ctx.frequencies[allele] + t * ctx.counts[allele]) / (t * (ctx.total - 1) + 1.0);
    ++ctx.counts[allele];
    ++ctx.total;
    drawn = true;
    return f;
}

inline void undraw(system_context& ctx, int allele, bool drawn) {
    if (!drawn) return;
    --ctx.counts[allele];
    --ctx.total;
}

// Transmissions from this person (genotype a, b) to children whose genotypes are already fixed.
inline double children_factor(const system_context& ctx, const pers& p, int a, int b) {
    double f = 1.0;
    const int n = ctx.n;
    if (p.is_male) {
        for (const pers* c : p.children)
            if (c->busy) f *= 0.5 * ctx.male_matrix[a * n + c->allele_paternal] + 0.5 * ctx.male_matrix[b * n + c->allele_paternal];
    } else {
        for (const pers* c : p.children)
            if (c->busy) f *= 0.5 * ctx.female_matrix[b * n + c->allele_maternal] + 0.5 * ctx.female_matrix[a * n + c->allele_maternal];
    }
    return f;
}

// Observed a/a with a silent allele s may hide a/s.
inline bool accepts(const system_context& ctx, const pers& p, int a, int b) {
    if ((a == p.observed_a && b == p.observed_b) || (a == p.observed_b && b == p.observed_a)) return true;
    if (ctx.has_silent && p.observed_a == p.observed_b) {
        const int s = ctx.silent;
        return (a == p.observed_a && b == s) || (a == s && b == p.observed_a);
    }
    return false;
}

// Sum over the person's ordered genotypes (paternal a, maternal b) of the factors they bring times
// the continuation `rest(a, b)`. Only terms whose factor is exactly 0 are skipped.
template <class Rest>
double enumerate_genotypes(system_context& ctx, pers& p, Rest&& rest) {
    const int n = ctx.n;
    p.busy = true;
    double sum = 0.0;
    for (int a = 0; a < n; ++a) {
        if (p.typed && a != p.observed_a && a != p.observed_b && !(ctx.has_silent && a == ctx.silent)) continue;
        bool drawn_a = false;
        const double fa = parent_factor(ctx, p.father, ctx.male_matrix, a, drawn_a);
        if (fa != 0.0) {
            p.allele_paternal = a;
            for (int b = 0; b < n; ++b) {
                if (p.typed && !accepts(ctx, p, a, b)) continue;
                bool drawn_b = false;
                double f = fa * parent_factor(ctx, p.mother, ctx.female_matrix, b, drawn_b);
                if (f != 0.0) f *= children_factor(ctx, p, a, b);
                if (f != 0.0) {
                    p.allele_maternal = b;
                    sum += f * rest(a, b);
                }
                undraw(ctx, b, drawn_b);
            }
        }
        undraw(ctx, a, drawn_a);
    }
    p.busy = false;
    return sum;
}

// Cut person k of the cut set, the earlier ones forming the more significant digits of the memo index.
double enumerate_cut(system_context& ctx, cutset& c, std::size_t k, const branch& owner_branch, std::size_t index,
                     std::size_t memo_index) {
    const std::size_t n = static_cast<std::size_t>(ctx.n);
    return enumerate_genotypes(ctx, *c.cut_persons[k], [&](int a, int b) {
        const std::size_t m = static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b) + n * n * memo_index;
        if (k + 1 < c.cut_persons.size()) return enumerate_cut(ctx, c, k + 1, owner_branch, index, m);
        return c.value(ctx, owner_branch, index, m);
    });
}

}  // namespace

double pers::execute(system_context& ctx, const branch& owner_branch, std::size_t index) {
    return enumerate_genotypes(ctx, *this, [&](int, int) { return owner_branch.execute_from(ctx, index + 1); });
}

double cutset::execute(system_context& ctx, const branch& owner_branch, std::size_t index) {
    if (cut_persons.empty()) return value(ctx, owner_branch, index, 0);
    return enumerate_cut(ctx, *this, 0, owner_branch, index, 0);
}

double cutset::value(system_context& ctx, const branch& owner_branch, std::size_t index, std::size_t memo_index) {
    // Valid only because cut sets exist only with theta 0: the branches then depend on nothing
    // outside but the cut persons' genotypes.
    double& m = memo[memo_index];
    if (m < 0.0) {
        double product = 1.0;
        for (branch* b : branches) product *= b->execute_from(ctx, 0);
        m = product;
    }
    return m * owner_branch.execute_from(ctx, index + 1);
}

bool evaluate_structure(cutset& root, system_context& ctx, double& value) {
    value = 1.0;
    if (!root.prepare(ctx.n)) {
        root.release();
        return false;
    }
    root.reorder();
    double product = 1.0;
    for (branch* b : root.branches) product *= b->execute_from(ctx, 0);
    root.release();
    value = product;
    return true;
}
