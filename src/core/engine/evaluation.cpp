#include "core/engine/evaluation.h"

#include <bit>

#include "core/engine/branch.h"
#include "core/engine/pers.h"
#include "core/engine/system_node.h"

system_context make_system_context(const system_node& s) {
    system_context ctx;
    make_system_context(s, ctx);
    return ctx;
}

namespace {

// Nested sums begun between two looks at the stop: each sums at least one person's genotypes.
constexpr std::size_t kSumsPerLook = 1024;

}  // namespace

void make_system_context(const system_node& s, system_context& ctx) {
    ctx.sums_until_look = 1;
    ctx.n = s.working_count;
    ctx.frequencies = s.working_frequencies.data();
    ctx.counts.assign(static_cast<std::size_t>(s.working_count), 0);
    ctx.total = 0;
    ctx.theta = s.theta;
    ctx.female_matrix = s.female_matrix.data();
    ctx.male_matrix = s.male_matrix.data();
    ctx.has_silent = s.has_silent;
    ctx.silent = s.has_silent ? s.working_map[s.silent_position] : 0;
    ctx.all_alleles.resize(static_cast<std::size_t>(s.working_count));
    for (int a = 0; a < s.working_count; ++a) ctx.all_alleles[static_cast<std::size_t>(a)] = a;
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

// The sum over all ordered genotypes (a, b) of an untyped person that ends its branch, factorised:
// with u_c(y) the factor of child c given this person passes y, the children's product
// prod_c (u_c(a) + u_c(b)) / 2 expands into subsets S of the children, sum_S prod_{c in S} u_c(a)
// prod_{c not in S} u_c(b) / 2^C, so that the double sum over a and b splits into single sums. The
// theta correction of a maternal founder allele equal to a paternal founder allele adds
// t / D for every a == b, where D is the denominator of the maternal draw.
double last_untyped_sum(system_context& ctx, const pers& p, const double* father_row1, const double* father_row2,
                        const double* mother_row1, const double* mother_row2, const double* own) {
    const int n = ctx.n;
    const double t = ctx.theta;
    const double* freq = ctx.frequencies;
    const int* counts = ctx.counts.data();
    const std::vector<int>& children = p.fixed_child_alleles;
    const std::size_t c_count = children.size();
    const std::size_t subsets = std::size_t{1} << c_count;
    const bool father_founder = p.father == nullptr;
    const bool mother_founder = p.mother == nullptr;

    std::vector<double>& fa = ctx.father_factor;
    std::vector<double>& fb = ctx.mother_factor;
    fa.assign(n, 1.0);
    fb.assign(n, 1.0);
    const double father_scale = 1.0 / (t * (ctx.total - 1) + 1.0);
    for (int a = 0; a < n; ++a) {
        if (father_founder)
            fa[a] = ((1.0 - t) * freq[a] + t * counts[a]) * father_scale;
        else if (father_row1 != nullptr)
            fa[a] = 0.5 * father_row1[a] + 0.5 * father_row2[a];
    }
    const int total_before_b = ctx.total + (father_founder ? 1 : 0);
    const double mother_scale = 1.0 / (t * (total_before_b - 1) + 1.0);
    for (int b = 0; b < n; ++b) {
        if (mother_founder)
            fb[b] = ((1.0 - t) * freq[b] + t * counts[b]) * mother_scale;
        else if (mother_row1 != nullptr)
            fb[b] = 0.5 * mother_row1[b] + 0.5 * mother_row2[b];
    }

    std::vector<double>& product = ctx.subset_product;
    std::vector<double>& sum_a = ctx.subset_father;
    std::vector<double>& sum_b = ctx.subset_mother;
    product.assign(subsets, 1.0);
    sum_a.assign(subsets, 0.0);
    sum_b.assign(subsets, 0.0);
    double diagonal = 0.0;  // sum over a of fa(a) prod_c u_c(a)
    auto products_for = [&](int y) {
        const double* row = own + y * n;
        for (std::size_t S = 1; S < subsets; ++S) {
            const int lowest = std::countr_zero(S);
            product[S] = product[S & (S - 1)] * row[children[lowest]];
        }
    };
    for (int a = 0; a < n; ++a) {
        if (fa[a] == 0.0) continue;
        products_for(a);
        for (std::size_t S = 0; S < subsets; ++S) sum_a[S] += fa[a] * product[S];
        diagonal += fa[a] * product[subsets - 1];
    }
    for (int b = 0; b < n; ++b) {
        if (fb[b] == 0.0) continue;
        products_for(b);
        for (std::size_t S = 0; S < subsets; ++S) sum_b[(subsets - 1) ^ S] += fb[b] * product[S];
    }
    double sum = 0.0;
    for (std::size_t S = 0; S < subsets; ++S) sum += sum_a[S] * sum_b[S];
    for (std::size_t c = 0; c < c_count; ++c) sum *= 0.5;
    if (father_founder && mother_founder && t != 0.0) sum += t * mother_scale * diagonal;
    return sum;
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

    if constexpr (Last) {
        if (!p.typed && (std::size_t{1} << child_alleles.size()) <= static_cast<std::size_t>(n))
            return last_untyped_sum(ctx, p, father_row1, father_row2, mother_row1, mother_row2, own);
    }

    // The alleles either side may take, ascending: for an observed genotype only its own and the
    // silent allele (the same terms in the same order as a walk over all alleles, without the
    // walk), otherwise every allele.
    int typed_alleles[3];
    int candidate_count = n;
    const int* candidates = ctx.all_alleles.data();
    if (p.typed && p.weights == nullptr) {
        candidate_count = 0;
        auto add = [&](int x) {
            int k = candidate_count;
            for (int j = 0; j < candidate_count; ++j)
                if (typed_alleles[j] == x) return;
            while (k > 0 && typed_alleles[k - 1] > x) {
                typed_alleles[k] = typed_alleles[k - 1];
                --k;
            }
            typed_alleles[k] = x;
            ++candidate_count;
        };
        add(p.observed_a);
        add(p.observed_b);
        if (ctx.has_silent) add(ctx.silent);
        candidates = typed_alleles;
    }

    p.busy = true;
    double sum = 0.0;
    for (int ia = 0; ia < candidate_count; ++ia) {
        const int a = candidates[ia];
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
            const double* weights_a = p.weights == nullptr ? nullptr : p.weights + a * n;
            for (int ib = 0; ib < candidate_count; ++ib) {
                const int b = candidates[ib];
                double f = fa;
                if (weights_a != nullptr) {
                    if (weights_a[b] == 0.0) continue;
                    f *= weights_a[b];
                } else if (p.typed && !accepts(ctx, p, a, b)) {
                    continue;
                }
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

}  // namespace

double pers::execute(system_context& ctx, const branch& owner_branch, std::size_t index) {
    if (--ctx.sums_until_look == 0) [[unlikely]] {
        ctx.sums_until_look = kSumsPerLook;
        ctx.stop.check();
    }
    if (index + 1 >= owner_branch.elements.size()) return enumerate_genotypes<true>(ctx, *this, [](int, int) { return 1.0; });
    return enumerate_genotypes<false>(ctx, *this, [&](int, int) { return owner_branch.execute_from(ctx, index + 1); });
}

double evaluate_branches(const std::vector<branch*>& branches, system_context& ctx) {
    for (branch* b : branches) b->reorder();
    double product = 1.0;
    for (branch* b : branches) product *= b->execute_from(ctx, 0);
    return product;
}
