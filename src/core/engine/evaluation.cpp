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
// the continuation `rest(a, b)`; with `Last` the continuation is 1 (nothing follows in the branch).
// Factors: an allele from a parent already fixed in the enumeration passes through that parent's
// matrix; from a parent not yet fixed it counts 1 (the parent counts the transmission later); without
// a parent it is a founder allele, drawn with the theta sampling correction (b after a). Children
// already fixed receive their allele through this person's matrix. Only terms whose factor is
// exactly 0 are skipped.
template <bool Last, class Rest>
double enumerate_genotypes(system_context& ctx, pers& p, Rest&& rest) {
    const int n = ctx.n;
    const double t = ctx.theta;
    const double* freq = ctx.frequencies;
    int* counts = ctx.counts.data();
    const pers* father = p.father;
    const pers* mother = p.mother;
    const double* father_row1 = nullptr;
    const double* father_row2 = nullptr;
    const double* mother_row1 = nullptr;
    const double* mother_row2 = nullptr;
    if (father != nullptr && father->busy) {
        father_row1 = ctx.male_matrix + father->allele_paternal * n;
        father_row2 = ctx.male_matrix + father->allele_maternal * n;
    }
    if (mother != nullptr && mother->busy) {
        mother_row1 = ctx.female_matrix + mother->allele_paternal * n;
        mother_row2 = ctx.female_matrix + mother->allele_maternal * n;
    }
    // The children fixed before this person stay fixed during its whole enumeration.
    std::vector<int>& child_alleles = p.fixed_child_alleles;
    child_alleles.clear();
    for (const pers* c : p.children)
        if (c->busy) child_alleles.push_back(p.is_male ? c->allele_paternal : c->allele_maternal);
    const double* own = p.is_male ? ctx.male_matrix : ctx.female_matrix;

    p.busy = true;
    double sum = 0.0;
    for (int a = 0; a < n; ++a) {
        if (p.typed && a != p.observed_a && a != p.observed_b && !(ctx.has_silent && a == ctx.silent)) continue;
        double fa = 1.0;
        const bool drawn_a = father == nullptr;
        if (drawn_a) {
            fa = ((1.0 - t) * freq[a] + t * counts[a]) / (t * (ctx.total - 1) + 1.0);
            ++counts[a];
            ++ctx.total;
        } else if (father_row1 != nullptr) {
            fa = 0.5 * father_row1[a] + 0.5 * father_row2[a];
        }
        if (fa != 0.0) {
            p.allele_paternal = a;
            const double* own_a = own + a * n;
            const double founder_scale = 1.0 / (t * (ctx.total - 1) + 1.0);
            for (int b = 0; b < n; ++b) {
                if (p.typed && !accepts(ctx, p, a, b)) continue;
                double f = fa;
                if (mother == nullptr)
                    f *= ((1.0 - t) * freq[b] + t * counts[b]) * founder_scale;
                else if (mother_row1 != nullptr)
                    f *= 0.5 * mother_row1[b] + 0.5 * mother_row2[b];
                if (f == 0.0) continue;
                const double* own_b = own + b * n;
                for (int x : child_alleles) f *= 0.5 * own_a[x] + 0.5 * own_b[x];
                if (f == 0.0) continue;
                if constexpr (Last) {
                    sum += f;
                } else {
                    p.allele_maternal = b;
                    if (mother == nullptr) {
                        ++counts[b];
                        ++ctx.total;
                    }
                    sum += f * rest(a, b);
                    if (mother == nullptr) {
                        --counts[b];
                        --ctx.total;
                    }
                }
            }
        }
        if (drawn_a) {
            --counts[a];
            --ctx.total;
        }
    }
    p.busy = false;
    return sum;
}

// Cut person k of the cut set, the earlier ones forming the more significant digits of the memo index.
double enumerate_cut(system_context& ctx, cutset& c, std::size_t k, const branch& owner_branch, std::size_t index,
                     std::size_t memo_index) {
    const std::size_t n = static_cast<std::size_t>(ctx.n);
    return enumerate_genotypes<false>(ctx, *c.cut_persons[k], [&](int a, int b) {
        const std::size_t m = static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b) + n * n * memo_index;
        if (k + 1 < c.cut_persons.size()) return enumerate_cut(ctx, c, k + 1, owner_branch, index, m);
        return c.value(ctx, owner_branch, index, m);
    });
}

}  // namespace

double pers::execute(system_context& ctx, const branch& owner_branch, std::size_t index) {
    if (index + 1 >= owner_branch.elements.size()) return enumerate_genotypes<true>(ctx, *this, [](int, int) { return 1.0; });
    return enumerate_genotypes<false>(ctx, *this, [&](int, int) { return owner_branch.execute_from(ctx, index + 1); });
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
