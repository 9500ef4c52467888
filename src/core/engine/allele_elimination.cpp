#include "core/engine/allele_elimination.h"

#include <algorithm>
#include <limits>

namespace {

// A table over some allele variables, row-major with the last variable fastest. Indices run over
// each variable's current domain (the alleles it may still take), not over all alleles.
struct factor {
    std::vector<int> vars;  // ascending
    std::vector<double> table;
};

class eliminator {
public:
    eliminator(const std::vector<allele_person>& persons, const allele_model& model)
        : persons_(persons), model_(model) {}

    elimination_result run(double& value);

private:
    int paternal(int person) const { return 2 * person; }
    int maternal(int person) const { return 2 * person + 1; }
    int size(int var) const { return static_cast<int>(domain_[var].size()); }

    void make_domains();
    template <class F>
    void add_factor(std::vector<int> vars, F&& weight);
    void add_transmission(int first, int second, int child, const double* matrix);
    void make_factors();
    bool may_prune() const;
    bool prune();
    void restrict_factors(const std::vector<std::vector<char>>& live);
    std::vector<int> plan_order(double& largest) const;
    elimination_result eliminate(int var);

    const std::vector<allele_person>& persons_;
    const allele_model& model_;
    bool too_large_ = false;  // a table of the model itself would exceed the limit
    std::vector<std::vector<int>> domain_;  // per variable: the alleles it may take, ascending
    std::vector<factor> factors_;
};

// Alleles a typed person may carry on either side: the observed pair, and with a silent allele an
// observed homozygote may hide it.
void eliminator::make_domains() {
    domain_.assign(2 * persons_.size(), {});
    std::vector<int> all(static_cast<std::size_t>(model_.n));
    for (int a = 0; a < model_.n; ++a) all[a] = a;
    for (std::size_t i = 0; i < persons_.size(); ++i) {
        const allele_person& p = persons_[i];
        std::vector<int> d = all;
        if (p.typed) {
            d = {p.observed_a, p.observed_b};
            if (model_.has_silent && p.observed_a == p.observed_b) d.push_back(model_.silent);
            std::sort(d.begin(), d.end());
            d.erase(std::unique(d.begin(), d.end()), d.end());
        }
        domain_[paternal(static_cast<int>(i))] = d;
        domain_[maternal(static_cast<int>(i))] = d;
    }
}

// Adds a factor over `vars` (distinct, any order) whose entry is weight(alleles), the alleles given
// in the order of `vars`.
template <class F>
void eliminator::add_factor(std::vector<int> vars, F&& weight) {
    const std::size_t k = vars.size();
    std::vector<std::size_t> order(k);
    for (std::size_t i = 0; i < k; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return vars[x] < vars[y]; });
    factor f;
    std::size_t total = 1;
    for (std::size_t i : order) {
        f.vars.push_back(vars[i]);
        total *= static_cast<std::size_t>(size(vars[i]));
    }
    f.table.resize(total);
    std::vector<int> index(k, 0);  // per sorted position
    std::vector<int> alleles(k);   // in the order of `vars`
    for (std::size_t t = 0; t < total; ++t) {
        for (std::size_t s = 0; s < k; ++s) alleles[order[s]] = domain_[f.vars[s]][index[s]];
        f.table[t] = weight(alleles);
        for (std::size_t s = k; s-- > 0;) {
            if (++index[s] < size(f.vars[s])) break;
            index[s] = 0;
        }
    }
    factors_.push_back(std::move(f));
}

// The allele `child` receives from a parent with alleles `first` and `second`: either of them with
// probability 1/2, passed through the parent's mutation matrix. Built directly, being the largest
// tables made before the elimination starts.
void eliminator::add_transmission(int first, int second, int child, const double* matrix) {
    const int n = model_.n;
    factor f;
    f.vars = {first, second, child};
    std::sort(f.vars.begin(), f.vars.end());
    std::size_t stride[3] = {0, 0, 0};  // of first, second, child in the sorted layout
    std::size_t s = 1;
    for (int pos = 2; pos >= 0; --pos) {
        const int v = f.vars[pos];
        (v == first ? stride[0] : v == second ? stride[1] : stride[2]) = s;
        s *= static_cast<std::size_t>(size(v));
    }
    if (s > kMaxEliminationTable) {
        too_large_ = true;
        return;
    }
    f.table.resize(s);
    const std::vector<int>& d1 = domain_[first];
    const std::vector<int>& d2 = domain_[second];
    const std::vector<int>& dc = domain_[child];
    for (std::size_t i = 0; i < d1.size(); ++i) {
        const double* row1 = matrix + static_cast<std::size_t>(d1[i]) * n;
        for (std::size_t j = 0; j < d2.size(); ++j) {
            const double* row2 = matrix + static_cast<std::size_t>(d2[j]) * n;
            const std::size_t base = i * stride[0] + j * stride[1];
            for (std::size_t k = 0; k < dc.size(); ++k)
                f.table[base + k * stride[2]] = 0.5 * row1[dc[k]] + 0.5 * row2[dc[k]];
        }
    }
    factors_.push_back(std::move(f));
}

void eliminator::make_factors() {
    const int n = model_.n;
    const double* freq = model_.frequencies;
    std::vector<double> female_sums(static_cast<std::size_t>(n), 0.0), male_sums(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j)
        for (int a = 0; a < n; ++a) {
            female_sums[j] += model_.female_matrix[j * n + a];
            male_sums[j] += model_.male_matrix[j * n + a];
        }
    std::vector<char> has_child(persons_.size(), 0);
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
            if (parent < 0 && leaf) {
                double sum = 0.0;
                for (int a = 0; a < n; ++a) sum += freq[a];
                factors_.push_back({{}, {sum}});
            } else if (parent < 0) {
                add_factor({var}, [&](const std::vector<int>& x) { return freq[x[0]]; });
            } else if (leaf) {
                const std::vector<double>& sums = matrix == model_.male_matrix ? male_sums : female_sums;
                add_factor({paternal(parent), maternal(parent)},
                           [&](const std::vector<int>& x) { return 0.5 * sums[x[0]] + 0.5 * sums[x[1]]; });
            } else {
                add_transmission(paternal(parent), maternal(parent), var, matrix);
            }
        };
        side(paternal(person), p.father, model_.male_matrix);
        side(maternal(person), p.mother, model_.female_matrix);
        if (p.typed) {
            add_factor({paternal(person), maternal(person)}, [&](const std::vector<int>& x) {
                const int a = x[0], b = x[1];
                if ((a == p.observed_a && b == p.observed_b) || (a == p.observed_b && b == p.observed_a)) return 1.0;
                if (model_.has_silent && p.observed_a == p.observed_b) {
                    const int s = model_.silent;
                    if ((a == p.observed_a && b == s) || (a == s && b == p.observed_a)) return 1.0;
                }
                return 0.0;
            });
        }
    }
}

// Only a zero frequency or a zero mutation probability can rule an allele out beyond the typed
// persons' own pairs, which the domains already hold.
bool eliminator::may_prune() const {
    const std::size_t n = static_cast<std::size_t>(model_.n);
    for (std::size_t a = 0; a < n; ++a)
        if (model_.frequencies[a] == 0.0) return true;
    for (std::size_t i = 0; i < n * n; ++i)
        if (model_.female_matrix[i] == 0.0 || model_.male_matrix[i] == 0.0) return true;
    return false;
}

// Genotype elimination: an allele that gives 0 in some factor whatever the other variables of that
// factor take (among their remaining alleles) adds nothing to the sum and leaves the domain; repeated
// until nothing changes. Without mutation this confines untyped relatives of typed persons to the
// alleles they can pass on. Returns false when some variable has no allele left (the value is 0).
bool eliminator::prune() {
    std::vector<std::vector<char>> live(domain_.size());
    for (std::size_t v = 0; v < domain_.size(); ++v) live[v].assign(domain_[v].size(), 1);
    bool changed = true;
    bool any_removed = false;
    while (changed) {
        changed = false;
        for (const factor& f : factors_) {
            const std::size_t k = f.vars.size();
            std::vector<std::vector<char>> supported(k);
            for (std::size_t s = 0; s < k; ++s) supported[s].assign(domain_[f.vars[s]].size(), 0);
            std::vector<int> index(k, 0);
            for (std::size_t t = 0; t < f.table.size(); ++t) {
                bool usable = f.table[t] != 0.0;
                for (std::size_t s = 0; s < k && usable; ++s) usable = live[f.vars[s]][index[s]] != 0;
                if (usable)
                    for (std::size_t s = 0; s < k; ++s) supported[s][index[s]] = 1;
                for (std::size_t s = k; s-- > 0;) {
                    if (++index[s] < size(f.vars[s])) break;
                    index[s] = 0;
                }
            }
            for (std::size_t s = 0; s < k; ++s)
                for (std::size_t x = 0; x < supported[s].size(); ++x)
                    if (live[f.vars[s]][x] && !supported[s][x]) {
                        live[f.vars[s]][x] = 0;
                        changed = true;
                        any_removed = true;
                    }
        }
    }
    for (const std::vector<char>& l : live)
        if (std::find(l.begin(), l.end(), 1) == l.end()) return false;
    if (any_removed) restrict_factors(live);
    return true;
}

// Cuts every factor and domain down to the live alleles.
void eliminator::restrict_factors(const std::vector<std::vector<char>>& live) {
    std::vector<std::vector<int>> kept(domain_.size());  // old indices kept, per variable
    for (std::size_t v = 0; v < domain_.size(); ++v)
        for (std::size_t x = 0; x < live[v].size(); ++x)
            if (live[v][x]) kept[v].push_back(static_cast<int>(x));
    for (factor& f : factors_) {
        const std::size_t k = f.vars.size();
        std::vector<std::size_t> old_stride(k);
        std::size_t stride = 1;
        std::size_t total = 1;
        for (std::size_t s = k; s-- > 0;) {
            old_stride[s] = stride;
            stride *= domain_[f.vars[s]].size();
            total *= kept[f.vars[s]].size();
        }
        std::vector<double> table(total);
        std::vector<std::size_t> index(k, 0);
        for (std::size_t t = 0; t < total; ++t) {
            std::size_t old = 0;
            for (std::size_t s = 0; s < k; ++s) old += static_cast<std::size_t>(kept[f.vars[s]][index[s]]) * old_stride[s];
            table[t] = f.table[old];
            for (std::size_t s = k; s-- > 0;) {
                if (++index[s] < kept[f.vars[s]].size()) break;
                index[s] = 0;
            }
        }
        f.table = std::move(table);
    }
    for (std::size_t v = 0; v < domain_.size(); ++v) {
        std::vector<int> d;
        for (int x : kept[v]) d.push_back(domain_[v][x]);
        domain_[v] = std::move(d);
    }
}

// Elimination orders are planned on the factors' variable sets alone. Three greedy rules are
// played out (smallest table touched, smallest table left, fewest new variable pairs) and the order
// with the least total work is taken; ties go to the lowest variable and the earlier rule, so the
// order depends on this system's data alone.
std::vector<int> eliminator::plan_order(double& largest) const {
    const std::size_t count = domain_.size();
    std::vector<std::vector<int>> initial;
    for (const factor& f : factors_) initial.push_back(f.vars);
    std::vector<int> best_order;
    double best_work = std::numeric_limits<double>::infinity();
    largest = 0.0;
    for (int rule = 0; rule < 3; ++rule) {
        std::vector<std::vector<int>> sets = initial;
        std::vector<char> done(count, 0);
        std::vector<int> order;
        double work = 0.0;
        double biggest = 0.0;  // largest table this order leaves
        std::vector<int> merged;
        for (std::size_t step = 0; step < count; ++step) {
            int chosen = -1;
            double chosen_score = std::numeric_limits<double>::infinity();
            double chosen_union = 0.0;
            double chosen_left = 0.0;
            for (std::size_t v = 0; v < count; ++v) {
                if (done[v]) continue;
                merged.clear();
                std::size_t pairs_before = 0;
                for (const std::vector<int>& s : sets) {
                    if (!std::binary_search(s.begin(), s.end(), static_cast<int>(v))) continue;
                    pairs_before += s.size() * (s.size() - 1) / 2;
                    merged.insert(merged.end(), s.begin(), s.end());
                }
                std::sort(merged.begin(), merged.end());
                merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
                double union_size = 1.0;
                for (int u : merged) union_size *= static_cast<double>(domain_[u].size());
                const double left = merged.empty() ? 0.0 : union_size / static_cast<double>(domain_[v].size());
                const double rest = static_cast<double>(merged.empty() ? 0 : merged.size() - 1);
                const double fill = rest * (rest - 1) / 2 - static_cast<double>(pairs_before);
                const double score = rule == 0 ? union_size : rule == 1 ? left : fill * 1e12 + union_size;
                if (score < chosen_score) {
                    chosen_score = score;
                    chosen = static_cast<int>(v);
                    chosen_union = union_size;
                    chosen_left = left;
                }
            }
            done[chosen] = 1;
            order.push_back(chosen);
            work += chosen_union;
            biggest = std::max(biggest, chosen_left);
            std::vector<int> joined;
            std::vector<std::vector<int>> kept;
            for (std::vector<int>& s : sets) {
                if (std::binary_search(s.begin(), s.end(), chosen))
                    for (int u : s) {
                        if (u != chosen) joined.push_back(u);
                    }
                else
                    kept.push_back(std::move(s));
            }
            std::sort(joined.begin(), joined.end());
            joined.erase(std::unique(joined.begin(), joined.end()), joined.end());
            if (!joined.empty()) kept.push_back(std::move(joined));
            sets = std::move(kept);
        }
        if (work < best_work) {
            best_work = work;
            largest = biggest;
            best_order = std::move(order);
        }
    }
    return best_order;
}

// Multiplies the factors that hold `var` and sums it out, leaving one factor over the other
// variables they held.
elimination_result eliminator::eliminate(int var) {
    std::vector<factor> group;
    std::vector<factor> rest;
    for (factor& f : factors_) {
        if (std::binary_search(f.vars.begin(), f.vars.end(), var))
            group.push_back(std::move(f));
        else
            rest.push_back(std::move(f));
    }
    factors_ = std::move(rest);
    if (group.empty()) return elimination_result::ok;

    factor out;
    for (const factor& f : group)
        for (int u : f.vars)
            if (u != var) out.vars.push_back(u);
    std::sort(out.vars.begin(), out.vars.end());
    out.vars.erase(std::unique(out.vars.begin(), out.vars.end()), out.vars.end());
    const std::size_t k = out.vars.size();
    std::size_t total = 1;
    for (int u : out.vars) {
        total *= static_cast<std::size_t>(size(u));
        if (total > kMaxEliminationTable) return elimination_result::too_large;
    }

    // Strides of every factor of the group along the result's variables (0 where it lacks one) and
    // along the eliminated variable.
    const std::size_t g = group.size();
    std::vector<std::size_t> stride(g * k, 0);
    std::vector<std::size_t> var_stride(g, 0);
    for (std::size_t j = 0; j < g; ++j) {
        const factor& f = group[j];
        std::size_t s = 1;
        for (std::size_t m = f.vars.size(); m-- > 0;) {
            const int u = f.vars[m];
            if (u == var) {
                var_stride[j] = s;
            } else {
                const std::size_t pos = static_cast<std::size_t>(
                    std::lower_bound(out.vars.begin(), out.vars.end(), u) - out.vars.begin());
                stride[j * k + pos] = s;
            }
            s *= static_cast<std::size_t>(size(u));
        }
    }
    std::vector<int> dims(k);
    for (std::size_t m = 0; m < k; ++m) dims[m] = size(out.vars[m]);
    const int dv = size(var);
    std::vector<const double*> tables(g);
    for (std::size_t j = 0; j < g; ++j) tables[j] = group[j].table.data();

    out.table.resize(total);
    std::vector<int> index(k, 0);
    std::vector<std::size_t> offset(g, 0);
    for (std::size_t t = 0; t < total; ++t) {
        double sum = 0.0;
        for (int x = 0; x < dv; ++x) {
            double product = 1.0;
            for (std::size_t j = 0; j < g; ++j) product *= tables[j][offset[j] + static_cast<std::size_t>(x) * var_stride[j]];
            sum += product;
        }
        out.table[t] = sum;
        for (std::size_t m = k; m-- > 0;) {
            ++index[m];
            for (std::size_t j = 0; j < g; ++j) offset[j] += stride[j * k + m];
            if (index[m] < dims[m]) break;
            for (std::size_t j = 0; j < g; ++j) offset[j] -= stride[j * k + m] * static_cast<std::size_t>(dims[m]);
            index[m] = 0;
        }
    }
    factors_.push_back(std::move(out));
    return elimination_result::ok;
}

elimination_result eliminator::run(double& value) {
    value = 1.0;
    make_domains();
    make_factors();
    if (too_large_) return elimination_result::too_large;
    if (may_prune() && !prune()) {
        value = 0.0;
        return elimination_result::ok;
    }
    double largest = 0.0;
    const std::vector<int> order = plan_order(largest);
    if (largest > static_cast<double>(kMaxEliminationTable)) return elimination_result::too_large;
    for (int var : order)
        if (eliminate(var) == elimination_result::too_large) return elimination_result::too_large;
    double product = 1.0;
    for (const factor& f : factors_) product *= f.table.empty() ? 1.0 : f.table[0];
    value = product;
    return elimination_result::ok;
}

}  // namespace

elimination_result eliminate_alleles(const std::vector<allele_person>& persons, const allele_model& model,
                                     double& value) {
    eliminator e(persons, model);
    return e.run(value);
}
