// The eliminator's setup: its storage taken from and handed back to the cache, the allele domains
// of every variable and the factors over them (founder weights, typed pairs, transmissions).
#include "core/engine/allele_elimination_internal.h"

#include <algorithm>
#include <iterator>

namespace elimination_internal {

eliminator::~eliminator() {
    for (factor& f : w_.factors) recycle(f);
    for (factor& f : w_.group) recycle(f);
    if (own_ == nullptr) cache_->storage().in_use = false;
}

// Alleles a typed person may carry on either side: the observed pair, and with a silent allele an
// observed homozygote may hide it.
void eliminator::make_domains() {
    // Every entry is written below; the vectors keep their storage from earlier eliminations.
    w_.domain.resize(2 * persons_.size());
    std::vector<int>& all = w_.all_alleles;
    all.resize(static_cast<std::size_t>(model_.n));
    for (int a = 0; a < model_.n; ++a) all[a] = a;
    std::vector<int>& d = w_.alleles_of;
    for (std::size_t i = 0; i < persons_.size(); ++i) {
        const allele_person& p = persons_[i];
        d.assign(all.begin(), all.end());
        if (p.weights != nullptr) {
            d.clear();
            const std::size_t n = static_cast<std::size_t>(model_.n);
            for (std::size_t a = 0; a < n; ++a)
                if (std::any_of(p.weights + a * n, p.weights + (a + 1) * n, [](double w) { return w != 0.0; }))
                    d.push_back(static_cast<int>(a));
        } else if (p.typed) {
            d.clear();
            d.push_back(p.observed_a);
            d.push_back(p.observed_b);
            if (model_.has_silent && p.observed_a == p.observed_b) d.push_back(model_.silent);
            std::sort(d.begin(), d.end());
            d.erase(std::unique(d.begin(), d.end()), d.end());
        }
        w_.domain[paternal(static_cast<int>(i))].assign(d.begin(), d.end());
        w_.domain[maternal(static_cast<int>(i))].assign(d.begin(), d.end());
    }
    // A shared founder variable takes only alleles every founder allele of its block may take.
    for (std::size_t v = 0; v < w_.domain.size(); ++v) {
        const int r = rep(static_cast<int>(v));
        if (r == static_cast<int>(v)) continue;
        std::vector<int>& both = w_.both;
        both.clear();
        std::set_intersection(w_.domain[r].begin(), w_.domain[r].end(), w_.domain[v].begin(), w_.domain[v].end(),
                              std::back_inserter(both));
        w_.domain[r].assign(both.begin(), both.end());
    }
    for (const std::vector<int>& dv : w_.domain)
        if (dv.empty()) empty_domain_ = true;
}

// Adds a factor over `vars` (any order; a variable may stand twice, for founder alleles of one
// block) whose entry is weight(alleles), the alleles given in the order of `vars`.
template <class F>
void eliminator::add_factor(std::initializer_list<int> vars, F&& weight) {
    const std::size_t k = vars.size();
    factor f;
    f.vars = take_vars();
    f.vars.assign(vars.begin(), vars.end());
    std::sort(f.vars.begin(), f.vars.end());
    f.vars.erase(std::unique(f.vars.begin(), f.vars.end()), f.vars.end());
    const std::size_t u = f.vars.size();
    std::vector<std::size_t>& slot = w_.slot;  // position of each of `vars` among the distinct variables
    slot.resize(k);
    for (std::size_t i = 0; i < k; ++i)
        slot[i] = static_cast<std::size_t>(std::lower_bound(f.vars.begin(), f.vars.end(), vars.begin()[i]) -
                                           f.vars.begin());
    std::size_t total = 1;
    for (int v : f.vars) total *= static_cast<std::size_t>(size(v));
    if (total > kMaxEliminationTable) {
        too_large_ = true;
        return;
    }
    f.table = table_to_fill(total);
    std::vector<int>& index = w_.factor_index;
    index.assign(u, 0);
    std::vector<int>& alleles = w_.alleles_of;
    alleles.resize(k);
    for (std::size_t t = 0; t < total; ++t) {
        for (std::size_t i = 0; i < k; ++i) alleles[i] = w_.domain[f.vars[slot[i]]][index[slot[i]]];
        f.table[t] = weight(static_cast<const std::vector<int>&>(alleles));
        for (std::size_t s = u; s-- > 0;) {
            if (++index[s] < size(f.vars[s])) break;
            index[s] = 0;
        }
    }
    w_.factors.push_back(std::move(f));
}

// The allele `child` receives from a parent with alleles `first` and `second`: either of them with
// probability 1/2, passed through the parent's mutation matrix. Its table is written only when a
// step reads it (build_transmission): summing out a founder's two alleles at once reads the matrix.
void eliminator::add_transmission(int first, int second, int child, const double* matrix) {
    const int n = model_.n;
    if (first == second || first == child || second == child) {
        add_factor({first, second, child}, [&](const std::vector<int>& x) {
            return 0.5 * matrix[x[0] * n + x[2]] + 0.5 * matrix[x[1] * n + x[2]];
        });
        return;
    }
    factor f;
    f.vars = take_vars();
    f.vars.insert(f.vars.end(), {first, second, child});
    std::sort(f.vars.begin(), f.vars.end());
    if (static_cast<std::size_t>(size(first)) * static_cast<std::size_t>(size(second)) *
            static_cast<std::size_t>(size(child)) >
        kMaxEliminationTable) {
        too_large_ = true;
        return;
    }
    f.matrix = matrix;
    f.first = first;
    f.second = second;
    f.child = child;
    w_.factors.push_back(std::move(f));
}

// Writes a transmission's table over the current domains, if it is not written yet.
void eliminator::build_transmission(factor& f) const {
    if (f.matrix == nullptr || !f.table.empty()) return;
    const std::size_t n = static_cast<std::size_t>(model_.n);
    std::size_t stride[3] = {0, 0, 0};  // of first, second, child in the sorted layout
    std::size_t s = 1;
    for (int pos = 2; pos >= 0; --pos) {
        const int v = f.vars[static_cast<std::size_t>(pos)];
        (v == f.first ? stride[0] : v == f.second ? stride[1] : stride[2]) = s;
        s *= static_cast<std::size_t>(size(v));
    }
    f.table = table_to_fill(s);
    const std::vector<int>& d1 = w_.domain[f.first];
    const std::vector<int>& d2 = w_.domain[f.second];
    const std::vector<int>& dc = w_.domain[f.child];
    for (std::size_t i = 0; i < d1.size(); ++i) {
        const double* row1 = f.matrix + static_cast<std::size_t>(d1[i]) * n;
        for (std::size_t j = 0; j < d2.size(); ++j) {
            const double* row2 = f.matrix + static_cast<std::size_t>(d2[j]) * n;
            const std::size_t base = i * stride[0] + j * stride[1];
            for (std::size_t k = 0; k < dc.size(); ++k)
                f.table[base + k * stride[2]] = 0.5 * row1[dc[k]] + 0.5 * row2[dc[k]];
        }
    }
}

void eliminator::make_factors() {
    const int n = model_.n;
    std::vector<double>& female_sums = w_.female_sums;
    std::vector<double>& male_sums = w_.male_sums;
    female_sums.assign(static_cast<std::size_t>(n), 0.0);
    male_sums.assign(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j)
        for (int a = 0; a < n; ++a) {
            female_sums[j] += model_.female_matrix[j * n + a];
            male_sums[j] += model_.male_matrix[j * n + a];
        }
    // About three factors a person, and the elimination steps add their results.
    w_.factors.reserve(5 * persons_.size() + 4);
    std::vector<char>& has_child = w_.has_child;
    has_child.assign(persons_.size(), 0);
    for (const allele_person& p : persons_)
        for (int parent : {p.father, p.mother})
            if (parent >= 0) has_child[parent] = 1;
    for (std::size_t i = 0; i < persons_.size(); ++i) {
        const allele_person& p = persons_[i];
        const int person = static_cast<int>(i);
        // An untyped person without children is summed out at once: what each parent passes to
        // them sums to the row sum of the parent's matrix, so no table over their alleles is made.
        const bool leaf = !p.typed && !has_child[i];
        // Each allele comes from its parent through that parent's mutation matrix, or is a founder allele.
        auto side = [&](int var, int parent, const double* matrix) {
            const std::vector<double>& sums = matrix == model_.male_matrix ? male_sums : female_sums;
            if (parent < 0) {
                const double* w = founders_.weight[var];
                if (w == nullptr) return;
                if (leaf) {
                    double sum = 0.0;
                    for (int a = 0; a < n; ++a) sum += w[a];
                    factor constant;
                    constant.table = table_to_fill(1);
                    constant.table[0] = sum;
                    w_.factors.push_back(std::move(constant));
                } else {
                    add_factor({rep(var)}, [&](const std::vector<int>& x) { return w[x[0]]; });
                }
            } else if (founders_.single_slot[parent]) {
                // The one founder allele that reaches this child, through the parent's matrix.
                if (leaf)
                    add_factor({rep(paternal(parent))}, [&](const std::vector<int>& x) { return sums[x[0]]; });
                else
                    add_factor({rep(paternal(parent)), var},
                               [&](const std::vector<int>& x) { return matrix[x[0] * n + x[1]]; });
            } else if (leaf) {
                add_factor({rep(paternal(parent)), rep(maternal(parent))},
                           [&](const std::vector<int>& x) { return 0.5 * sums[x[0]] + 0.5 * sums[x[1]]; });
            } else {
                add_transmission(rep(paternal(parent)), rep(maternal(parent)), var, matrix);
            }
        };
        side(paternal(person), p.father, model_.male_matrix);
        side(maternal(person), p.mother, model_.female_matrix);
        if (p.weights != nullptr) {
            add_factor({rep(paternal(person)), rep(maternal(person))},
                       [&](const std::vector<int>& x) { return p.weights[x[0] * n + x[1]]; });
        } else if (p.typed) {
            add_factor({rep(paternal(person)), rep(maternal(person))}, [&](const std::vector<int>& x) {
                return observation_allows(p, model_, x[0], x[1]) ? 1.0 : 0.0;
            });
        }
    }
}

// Domains and factors, cut down by genotype elimination; false when the value is 0 outright.
bool eliminator::setup() {
    make_domains();
    if (empty_domain_) return false;
    make_factors();
    if (too_large_) return true;
    return !may_prune() || prune();
}

}  // namespace elimination_internal
