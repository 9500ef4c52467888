#include "core/engine/allele_elimination.h"

#include "core/engine/founder_partitions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

// The planning counts bits on every step. The shipped build targets every x86-64, whose baseline
// has no population-count instruction; GCC then also builds a copy that uses it, chosen when the
// program starts on a machine that has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GENARIUM_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define GENARIUM_POPCOUNT_CLONES
#endif

namespace {

// A table over some allele variables, row-major with the last variable fastest. Indices run over
// each variable's current domain (the alleles it may still take), not over all alleles.
struct factor {
    std::vector<int> vars;  // ascending
    std::vector<double> table;
    // A transmission from a parent's two alleles `first` and `second` to `child` through `matrix`
    // (either with 1/2): its sum over the child's allele splits into two sums over one allele each.
    const double* matrix = nullptr;
    int first = -1, second = -1, child = -1;
};

// How the founder alleles enter one elimination. At theta 0 every founder allele is a variable of
// its own weighted by the frequencies. Under theta the founder alleles of one block of a partition
// share one variable (the block's first), which alone carries the block's weights; founder alleles
// accounted for outside (typed founders drawn first, alleles that nobody inherits) carry none.
struct founder_setup {
    std::vector<int> representative;    // per variable: the variable standing for it
    std::vector<const double*> weight;  // per variable: weights of a founder allele, null for none
    std::vector<char> single_slot;      // per person: an untyped founder with one child, passing its
                                        // paternal allele (the maternal one is accounted outside)
};

founder_setup frequency_founders(const std::vector<allele_person>& persons, const allele_model& model) {
    founder_setup f;
    const std::size_t vars = 2 * persons.size();
    f.representative.resize(vars);
    for (std::size_t v = 0; v < vars; ++v) f.representative[v] = static_cast<int>(v);
    f.weight.assign(vars, nullptr);
    for (std::size_t i = 0; i < persons.size(); ++i) {
        if (persons[i].father < 0) f.weight[2 * i] = model.frequencies;
        if (persons[i].mother < 0) f.weight[2 * i + 1] = model.frequencies;
    }
    f.single_slot.assign(persons.size(), 0);
    return f;
}

// Working storage of sum_out, kept from one elimination step to the next.
struct sum_scratch {
    std::vector<int> index;
    std::vector<std::size_t> offset, along;
    std::vector<const double*> rows;
};

// Vectors an elimination fills afresh every time; kept between eliminations for their capacity.
struct elimination_scratch {
    std::vector<std::vector<int>> domain;
    std::vector<factor> factors, group;
    std::vector<std::size_t> stride, var_stride;
    std::vector<int> dims;
    std::vector<const double*> tables;
    sum_scratch sums;
    std::vector<int> all_alleles, alleles_of, both, plan_key, factor_index;
    std::vector<std::size_t> slot;
    std::vector<double> female_sums, male_sums;
    std::vector<char> has_child;
    std::vector<std::vector<char>> live;
    std::vector<std::size_t> changed_at, seen_at, offset;
    std::vector<char> supported, reached, through_first, first_reaches, second_reaches;
    std::vector<int> prune_index;
    std::vector<const char*> live_of;
    std::vector<std::vector<int>> spare_vars;
};

}  // namespace

struct elimination_cache::workspace : elimination_scratch {};

elimination_cache::elimination_cache() : workspace_(std::make_unique<workspace>()) {}
elimination_cache::~elimination_cache() = default;

namespace {

class eliminator {
public:
    eliminator(const std::vector<allele_person>& persons, const allele_model& model, const founder_setup& founders,
               elimination_cache* cache)
        : persons_(persons), model_(model), founders_(founders), cache_(cache) {
        if (cache_ != nullptr) exchange(cache_->storage());
        factors_.clear();
        group_.clear();
    }
    ~eliminator();
    eliminator(const eliminator&) = delete;
    eliminator& operator=(const eliminator&) = delete;

    elimination_result run(double& value);
    // Total work of the planned elimination (entries touched), for choosing between methods.
    double planned_work();

private:
    int paternal(int person) const { return 2 * person; }
    int maternal(int person) const { return 2 * person + 1; }
    int size(int var) const { return static_cast<int>(domain_[var].size()); }
    // A table of zeros, on the cache's spare storage where there is some; done with a table.
    std::vector<double> new_table(std::size_t entries) const;
    // A table of `entries` entries that the caller writes every one of (not necessarily zeros).
    std::vector<double> table_to_fill(std::size_t entries) const;
    void recycle(std::vector<double>& table) const;

    void make_domains();
    template <class F>
    void add_factor(std::initializer_list<int> vars, F&& weight);
    void add_transmission(int first, int second, int child, const double* matrix);
    void build_transmission(factor& f) const;
    void make_factors();
    bool may_prune() const;
    bool prune();
    void restrict_factors(const std::vector<std::vector<char>>& live);
    struct founders_step;
    founders_step founders_first() const;
    std::vector<int> plan_order(double& largest, double& work, bool& founders_ahead) const;
    std::vector<int> plan_from(const founders_step& first, double& largest, double& work) const;
    // The order, from the cache or else planned into `fresh`.
    const std::vector<int>& planned_order(double& largest, double& work, bool& founders_ahead,
                                          std::vector<int>& fresh);
    GENARIUM_POPCOUNT_CLONES std::vector<int> plan_order_small(const founders_step& first, double& largest,
                                                               double& work) const;
    int rep(int var) const { return founders_.representative[var]; }
    bool setup();
    elimination_result eliminate(int var);
    elimination_result eliminate_group(int var, std::vector<factor>& group);
    bool eliminate_through_transmission(int var, std::vector<factor>& group, std::size_t t);
    bool transmission_pays(int var, const std::vector<factor>& group, std::size_t t) const;
    bool eliminate_founder_pair(int var, std::vector<factor>& group);

    void exchange(elimination_scratch& w) noexcept;

    const std::vector<allele_person>& persons_;
    const allele_model& model_;
    const founder_setup& founders_;
    elimination_cache* cache_;
    bool empty_domain_ = false;  // some variable can take no allele: the value is 0
    bool too_large_ = false;  // a table of the model itself would exceed the limit
    bool nonnegative_matrices_ = false;  // no mutation probability below 0 (nor a NaN)
    std::vector<std::vector<int>> domain_;  // per variable: the alleles it may take, ascending
    std::vector<factor> factors_;
    std::vector<factor> group_;  // the factors over the variable being eliminated
    // Working storage of the elimination steps, kept from one step to the next.
    std::vector<std::size_t> stride_, var_stride_;
    std::vector<int> dims_;
    std::vector<const double*> tables_;
    sum_scratch sum_scratch_;
    // Scratch of single steps, kept only for their capacity.
    std::vector<int> all_alleles_, alleles_of_, both_, plan_key_, factor_index_;
    std::vector<std::size_t> slot_;
    std::vector<double> female_sums_, male_sums_;
    std::vector<char> has_child_;
    std::vector<std::vector<char>> live_;
    std::vector<std::size_t> changed_at_, seen_at_, offset_;
    std::vector<char> supported_, reached_, through_first_, first_reaches_, second_reaches_;
    std::vector<int> prune_index_;
    std::vector<const char*> live_of_;
    // Variable lists of factors done with, for the next factors made.
    std::vector<std::vector<int>> spare_vars_;
    static constexpr std::size_t kMaxSpareVars = 256;
    std::vector<int> take_vars();
    void recycle(factor& f);
};

eliminator::~eliminator() {
    for (factor& f : factors_) recycle(f);
    for (factor& f : group_) recycle(f);
    if (cache_ != nullptr) exchange(cache_->storage());
}

std::vector<int> eliminator::take_vars() {
    if (spare_vars_.empty()) return {};
    std::vector<int> vars = std::move(spare_vars_.back());
    spare_vars_.pop_back();
    vars.clear();
    return vars;
}

void eliminator::recycle(factor& f) {
    recycle(f.table);
    if (f.vars.capacity() != 0 && spare_vars_.size() < kMaxSpareVars) {
        try {
            spare_vars_.push_back(std::move(f.vars));
        } catch (...) {
            // Not kept: freed with the factor.
        }
    }
}

void eliminator::exchange(elimination_scratch& w) noexcept {
    domain_.swap(w.domain);
    factors_.swap(w.factors);
    group_.swap(w.group);
    stride_.swap(w.stride);
    var_stride_.swap(w.var_stride);
    dims_.swap(w.dims);
    tables_.swap(w.tables);
    sum_scratch_.index.swap(w.sums.index);
    sum_scratch_.offset.swap(w.sums.offset);
    sum_scratch_.along.swap(w.sums.along);
    sum_scratch_.rows.swap(w.sums.rows);
    all_alleles_.swap(w.all_alleles);
    alleles_of_.swap(w.alleles_of);
    both_.swap(w.both);
    plan_key_.swap(w.plan_key);
    factor_index_.swap(w.factor_index);
    slot_.swap(w.slot);
    female_sums_.swap(w.female_sums);
    male_sums_.swap(w.male_sums);
    has_child_.swap(w.has_child);
    live_.swap(w.live);
    changed_at_.swap(w.changed_at);
    seen_at_.swap(w.seen_at);
    offset_.swap(w.offset);
    supported_.swap(w.supported);
    reached_.swap(w.reached);
    through_first_.swap(w.through_first);
    first_reaches_.swap(w.first_reaches);
    second_reaches_.swap(w.second_reaches);
    prune_index_.swap(w.prune_index);
    live_of_.swap(w.live_of);
    spare_vars_.swap(w.spare_vars);
}

std::vector<double> eliminator::new_table(std::size_t entries) const {
    return cache_ != nullptr ? cache_->take_table(entries) : std::vector<double>(entries);
}

std::vector<double> eliminator::table_to_fill(std::size_t entries) const {
    return cache_ != nullptr ? cache_->take_table(entries, false) : std::vector<double>(entries);
}

void eliminator::recycle(std::vector<double>& table) const {
    if (cache_ != nullptr) cache_->give_back(std::move(table));
}

// Alleles a typed person may carry on either side: the observed pair, and with a silent allele an
// observed homozygote may hide it.
void eliminator::make_domains() {
    // Every entry is written below; the vectors keep their storage from earlier eliminations.
    domain_.resize(2 * persons_.size());
    std::vector<int>& all = all_alleles_;
    all.resize(static_cast<std::size_t>(model_.n));
    for (int a = 0; a < model_.n; ++a) all[a] = a;
    std::vector<int>& d = alleles_of_;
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
        domain_[paternal(static_cast<int>(i))].assign(d.begin(), d.end());
        domain_[maternal(static_cast<int>(i))].assign(d.begin(), d.end());
    }
    // A shared founder variable takes only alleles every founder allele of its block may take.
    for (std::size_t v = 0; v < domain_.size(); ++v) {
        const int r = rep(static_cast<int>(v));
        if (r == static_cast<int>(v)) continue;
        std::vector<int>& both = both_;
        both.clear();
        std::set_intersection(domain_[r].begin(), domain_[r].end(), domain_[v].begin(), domain_[v].end(),
                              std::back_inserter(both));
        domain_[r].assign(both.begin(), both.end());
    }
    for (const std::vector<int>& dv : domain_)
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
    std::vector<std::size_t>& slot = slot_;  // position of each of `vars` among the distinct variables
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
    std::vector<int>& index = factor_index_;
    index.assign(u, 0);
    std::vector<int>& alleles = alleles_of_;
    alleles.resize(k);
    for (std::size_t t = 0; t < total; ++t) {
        for (std::size_t i = 0; i < k; ++i) alleles[i] = domain_[f.vars[slot[i]]][index[slot[i]]];
        f.table[t] = weight(static_cast<const std::vector<int>&>(alleles));
        for (std::size_t s = u; s-- > 0;) {
            if (++index[s] < size(f.vars[s])) break;
            index[s] = 0;
        }
    }
    factors_.push_back(std::move(f));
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
    factors_.push_back(std::move(f));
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
    const std::vector<int>& d1 = domain_[f.first];
    const std::vector<int>& d2 = domain_[f.second];
    const std::vector<int>& dc = domain_[f.child];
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
    std::vector<double>& female_sums = female_sums_;
    std::vector<double>& male_sums = male_sums_;
    female_sums.assign(static_cast<std::size_t>(n), 0.0);
    male_sums.assign(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j)
        for (int a = 0; a < n; ++a) {
            female_sums[j] += model_.female_matrix[j * n + a];
            male_sums[j] += model_.male_matrix[j * n + a];
        }
    // About three factors a person, and the elimination steps add their results.
    factors_.reserve(5 * persons_.size() + 4);
    std::vector<char>& has_child = has_child_;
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
                    factors_.push_back(std::move(constant));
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

// Only a zero frequency or a zero mutation probability can rule an allele out beyond the typed
// persons' own pairs, which the domains already hold.
bool eliminator::may_prune() const {
    const std::size_t n = static_cast<std::size_t>(model_.n);
    for (const double* w : founders_.weight)
        if (w != nullptr)
            for (std::size_t a = 0; a < n; ++a)
                if (w[a] == 0.0) return true;
    for (std::size_t i = 0; i < n * n; ++i)
        if (model_.female_matrix[i] == 0.0 || model_.male_matrix[i] == 0.0) return true;
    return false;
}

// Genotype elimination: an allele that gives 0 in some factor whatever the other variables of that
// factor take (among their remaining alleles) adds nothing to the sum and leaves the domain; repeated
// until nothing changes. Without mutation this confines untyped relatives of typed persons to the
// alleles they can pass on. Returns false when some variable has no allele left (the value is 0).
bool eliminator::prune() {
    const std::size_t n_square = static_cast<std::size_t>(model_.n) * static_cast<std::size_t>(model_.n);
    nonnegative_matrices_ = std::all_of(model_.female_matrix, model_.female_matrix + n_square, [](double m) { return m >= 0.0; }) &&
                            std::all_of(model_.male_matrix, model_.male_matrix + n_square, [](double m) { return m >= 0.0; });
    std::vector<std::vector<char>>& live = live_;
    live.resize(domain_.size());
    for (std::size_t v = 0; v < domain_.size(); ++v) live[v].assign(domain_[v].size(), 1);
    // What survives does not depend on the order the factors are looked at, so a factor is looked
    // at again only when one of its variables lost an allele since it was last looked at.
    std::vector<std::size_t>& changed_at = changed_at_;  // step of each variable's last loss
    std::vector<std::size_t>& seen_at = seen_at_;        // step at which each factor was looked at
    changed_at.assign(domain_.size(), 1);
    seen_at.assign(factors_.size(), 0);
    std::size_t step = 1;
    std::vector<char>& supported = supported_;
    std::vector<std::size_t>& offset = offset_;
    std::vector<int>& index = prune_index_;
    std::vector<const char*>& live_of = live_of_;
    std::vector<char>& reached = reached_;
    std::vector<char>& through_first = through_first_;
    std::vector<char>& first_reaches = first_reaches_;
    std::vector<char>& second_reaches = second_reaches_;
    bool changed = true;
    bool any_removed = false;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < factors_.size(); ++i) {
            const factor& f = factors_[i];
            const std::size_t k = f.vars.size();
            if (std::none_of(f.vars.begin(), f.vars.end(), [&](int v) { return changed_at[v] > seen_at[i]; }))
                continue;
            seen_at[i] = ++step;
            offset.assign(k + 1, 0);
            for (std::size_t s = 0; s < k; ++s) offset[s + 1] = offset[s] + domain_[f.vars[s]].size();
            supported.assign(offset[k], 0);
            index.assign(k, 0);
            live_of.resize(k);
            for (std::size_t s = 0; s < k; ++s) live_of[s] = live[f.vars[s]].data();
            if (f.matrix != nullptr && f.table.empty()) {
                // A transmission not written yet: its entries are worked out where they are looked
                // at, instead of writing a table over domains that are about to shrink.
                std::size_t at_first = 0, at_second = 0, at_child = 0;
                for (std::size_t s = 0; s < 3; ++s) {
                    const int v = f.vars[s];
                    (v == f.first ? at_first : v == f.second ? at_second : at_child) = s;
                }
                const std::size_t n = static_cast<std::size_t>(model_.n);
                const std::vector<int>& d1 = domain_[f.first];
                const std::vector<int>& d2 = domain_[f.second];
                const std::vector<int>& dc = domain_[f.child];
                const char* live1 = live_of[at_first];
                const char* live2 = live_of[at_second];
                const char* livec = live_of[at_child];
                char* s1 = supported.data() + offset[at_first];
                char* s2 = supported.data() + offset[at_second];
                char* sc = supported.data() + offset[at_child];
                if (cache_ != nullptr) ++(nonnegative_matrices_ ? cache_->taken.row_supports : cache_->taken.entry_supports);
                if (nonnegative_matrices_) {
                    // Of two halves that are not negative the sum is 0 only when both are, so an
                    // entry is not 0 when the first parent's half or the second's is not: the
                    // same support from the parents' rows one at a time.
                    auto half_reaches = [&](const std::vector<int>& d, std::size_t i) {
                        const double* row = f.matrix + static_cast<std::size_t>(d[i]) * n;
                        bool any = false;
                        for (std::size_t c = 0; c < dc.size(); ++c)
                            if (livec[c] && 0.5 * row[dc[c]] != 0.0) {
                                reached[c] = 1;
                                any = true;
                            }
                        return any;
                    };
                    const bool any1 = std::find(live1, live1 + d1.size(), 1) != live1 + d1.size();
                    const bool any2 = std::find(live2, live2 + d2.size(), 1) != live2 + d2.size();
                    if (any1 && any2) {
                        // Children reached through the first parent's half, then the second's.
                        reached.assign(dc.size(), 0);
                        first_reaches.assign(d1.size(), 0);
                        for (std::size_t i = 0; i < d1.size(); ++i)
                            if (live1[i]) first_reaches[i] = half_reaches(d1, i) ? 1 : 0;
                        through_first.assign(reached.begin(), reached.end());
                        reached.assign(dc.size(), 0);
                        second_reaches.assign(d2.size(), 0);
                        for (std::size_t j = 0; j < d2.size(); ++j)
                            if (live2[j]) second_reaches[j] = half_reaches(d2, j) ? 1 : 0;
                        const bool any_first = std::find(first_reaches.begin(), first_reaches.end(), 1) != first_reaches.end();
                        const bool any_second = std::find(second_reaches.begin(), second_reaches.end(), 1) != second_reaches.end();
                        // (i, j, c) is supported when i's half reaches c or j's half does.
                        for (std::size_t i = 0; i < d1.size(); ++i)
                            if (live1[i] && (first_reaches[i] || any_second)) s1[i] = 1;
                        for (std::size_t j = 0; j < d2.size(); ++j)
                            if (live2[j] && (second_reaches[j] || any_first)) s2[j] = 1;
                        for (std::size_t c = 0; c < dc.size(); ++c)
                            if (through_first[c] || reached[c]) sc[c] = 1;
                    }
                } else {
                    for (std::size_t i = 0; i < d1.size(); ++i) {
                        if (!live1[i]) continue;
                        const double* row1 = f.matrix + static_cast<std::size_t>(d1[i]) * n;
                        for (std::size_t j = 0; j < d2.size(); ++j) {
                            if (!live2[j]) continue;
                            const double* row2 = f.matrix + static_cast<std::size_t>(d2[j]) * n;
                            for (std::size_t c = 0; c < dc.size(); ++c)
                                if (livec[c] && 0.5 * row1[dc[c]] + 0.5 * row2[dc[c]] != 0.0) {
                                    s1[i] = 1;
                                    s2[j] = 1;
                                    sc[c] = 1;
                                }
                        }
                    }
                }
            } else if (k == 3) {
                // The common case (a transmission) without the general walk: the same entries.
                const std::size_t d0 = offset[1], d1 = offset[2] - offset[1], d2 = offset[3] - offset[2];
                char* s0 = supported.data();
                char* s1 = s0 + d0;
                char* s2 = s1 + d1;
                const double* row = f.table.data();
                for (std::size_t x = 0; x < d0; ++x)
                    for (std::size_t y = 0; y < d1; ++y, row += d2) {
                        if (!live_of[0][x] || !live_of[1][y]) continue;
                        for (std::size_t z = 0; z < d2; ++z)
                            if (row[z] != 0.0 && live_of[2][z]) {
                                s0[x] = 1;
                                s1[y] = 1;
                                s2[z] = 1;
                            }
                    }
            }
            for (std::size_t t = 0; k != 3 && t < f.table.size(); ++t) {
                bool usable = f.table[t] != 0.0;
                for (std::size_t s = 0; s < k && usable; ++s) usable = live_of[s][index[s]] != 0;
                if (usable)
                    for (std::size_t s = 0; s < k; ++s) supported[offset[s] + static_cast<std::size_t>(index[s])] = 1;
                for (std::size_t s = k; s-- > 0;) {
                    if (++index[s] < size(f.vars[s])) break;
                    index[s] = 0;
                }
            }
            for (std::size_t s = 0; s < k; ++s) {
                std::vector<char>& l = live[f.vars[s]];
                for (std::size_t x = 0; x < l.size(); ++x)
                    if (l[x] && !supported[offset[s] + x]) {
                        l[x] = 0;
                        changed_at[f.vars[s]] = ++step;
                        changed = true;
                        any_removed = true;
                    }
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
        if (f.matrix != nullptr && f.table.empty()) continue;  // written later, over the new domains
        const std::size_t k = f.vars.size();
        std::vector<std::size_t> old_stride(k);
        std::size_t stride = 1;
        std::size_t total = 1;
        for (std::size_t s = k; s-- > 0;) {
            old_stride[s] = stride;
            stride *= domain_[f.vars[s]].size();
            total *= kept[f.vars[s]].size();
        }
        std::vector<double> table = table_to_fill(total);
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
        recycle(f.table);
        f.table = std::move(table);
    }
    for (std::size_t v = 0; v < domain_.size(); ++v) {
        std::vector<int> d;
        for (int x : kept[v]) d.push_back(domain_[v][x]);
        domain_[v] = std::move(d);
    }
}

// The cost of summing out an untyped founder's two alleles at once over its k children (their
// domain sizes in `children`), and of the general product over both alleles and the children.
struct founder_pair_costs {
    double pair = 0.0, general = 0.0, total = 1.0;
};
template <class Sizes>
founder_pair_costs founder_pair_cost(std::size_t dx, std::size_t dy, const Sizes& children) {
    founder_pair_costs c;
    double spread = 1.0;  // prod (1 + |c_i|)
    for (std::size_t d : children) {
        c.total *= static_cast<double>(d);
        spread *= 1.0 + static_cast<double>(d);
    }
    const int k = static_cast<int>(std::size(children));
    c.pair = std::ldexp(c.total, k) + static_cast<double>(dx + dy) * spread;
    c.general = static_cast<double>(dx * dy) * c.total + static_cast<double>(dy) * c.total;
    return c;
}

// Untyped founders summed out before any other variable: those whose two alleles appear only in
// their own weights and the transmissions to their children, when the table this leaves over the
// children's alleles is no larger than one over the founder's own two alleles. The greedy rules
// below see only table sizes and would put such a founder off until its children are gone, while
// summing out both alleles at once costs about as little as the table it leaves.
struct eliminator::founders_step {
    std::vector<int> order;                 // both alleles of each such founder
    std::vector<char> used;                 // per factor: taken by these steps
    std::vector<std::vector<int>> joined;   // per founder: its children's variables, ascending
    double work = 0.0;
    double largest = 0.0;
};

eliminator::founders_step eliminator::founders_first() const {
    founders_step step;
    step.used.assign(factors_.size(), 0);
    std::vector<char> seen(domain_.size(), 0);
    std::vector<std::size_t> children_sizes;
    for (const factor& t : factors_) {
        if (t.matrix == nullptr || seen[t.first] || seen[t.second]) continue;
        const int x = std::min(t.first, t.second), y = std::max(t.first, t.second);
        seen[x] = seen[y] = 1;
        std::vector<int> children;
        bool apart = true;
        for (const factor& f : factors_) {
            const bool has_x = std::binary_search(f.vars.begin(), f.vars.end(), x);
            const bool has_y = std::binary_search(f.vars.begin(), f.vars.end(), y);
            if (!has_x && !has_y) continue;
            if (f.vars.size() == 1) continue;
            if (f.matrix == nullptr || std::min(f.first, f.second) != x || std::max(f.first, f.second) != y) {
                apart = false;
                break;
            }
            children.push_back(f.child);
        }
        if (!apart || children.empty() || children.size() > 16) continue;
        std::sort(children.begin(), children.end());
        if (std::adjacent_find(children.begin(), children.end()) != children.end()) continue;
        children_sizes.clear();
        for (int c : children) children_sizes.push_back(domain_[c].size());
        const std::size_t dx = domain_[x].size(), dy = domain_[y].size();
        const founder_pair_costs cost = founder_pair_cost(dx, dy, children_sizes);
        if (cost.total > static_cast<double>(dx * dy) || cost.pair >= cost.general) continue;
        for (std::size_t i = 0; i < factors_.size(); ++i) {
            const factor& f = factors_[i];
            if (std::binary_search(f.vars.begin(), f.vars.end(), x) || std::binary_search(f.vars.begin(), f.vars.end(), y))
                step.used[i] = 1;
        }
        step.order.push_back(x);
        step.order.push_back(y);
        step.joined.push_back(std::move(children));
        step.work += cost.pair;
        step.largest = std::max(step.largest, cost.total);
    }
    return step;
}

// Elimination orders are planned on the factors' variable sets alone. Three greedy rules are
// played out (smallest table touched, smallest table left, fewest new variable pairs) and the order
// with the least total work is taken; ties go to the lowest variable and the earlier rule, so the
// order depends on this system's data alone.
// The same planning on bit masks, for up to 64 variables (32 persons): the same scores and ties,
// so the same order, at a fraction of the cost for the many small pedigrees of a search.
GENARIUM_POPCOUNT_CLONES std::vector<int> eliminator::plan_order_small(const founders_step& first, double& largest,
                                                                       double& least_work) const {
    const std::size_t count = domain_.size();
    std::vector<std::uint64_t> initial;
    initial.reserve(factors_.size() + first.joined.size());
    for (std::size_t i = 0; i < factors_.size(); ++i) {
        if (first.used[i]) continue;
        std::uint64_t mask = 0;
        for (int v : factors_[i].vars) mask |= std::uint64_t{1} << v;
        initial.push_back(mask);
    }
    for (const std::vector<int>& j : first.joined) {
        std::uint64_t mask = 0;
        for (int v : j) mask |= std::uint64_t{1} << v;
        initial.push_back(mask);
    }
    std::uint64_t first_done = 0;
    for (int v : first.order) first_done |= std::uint64_t{1} << v;
    auto table_size = [&](std::uint64_t mask) {
        double size = 1.0;
        for (; mask != 0; mask &= mask - 1) size *= static_cast<double>(domain_[std::countr_zero(mask)].size());
        return size;
    };
    std::vector<int> best_order;
    double best_work = std::numeric_limits<double>::infinity();
    largest = 0.0;
    std::vector<std::uint64_t> sets, kept;
    for (int rule = 0; rule < 3; ++rule) {
        sets = initial;
        std::uint64_t done = first_done;
        std::vector<int> order = first.order;
        double work = first.work;
        double biggest = first.largest;
        for (std::size_t step = first.order.size(); step < count; ++step) {
            int chosen = -1;
            double chosen_score = std::numeric_limits<double>::infinity();
            double chosen_union = 0.0;
            double chosen_left = 0.0;
            for (std::size_t v = 0; v < count; ++v) {
                const std::uint64_t bit = std::uint64_t{1} << v;
                if (done & bit) continue;
                std::uint64_t merged = 0;
                std::size_t pairs_before = 0;
                for (std::uint64_t m : sets) {
                    if (!(m & bit)) continue;
                    const std::size_t c = static_cast<std::size_t>(std::popcount(m));
                    pairs_before += c * (c - 1) / 2;
                    merged |= m;
                }
                const double union_size = table_size(merged);
                const int members = std::popcount(merged);
                const double left = merged == 0 ? 0.0 : union_size / static_cast<double>(domain_[v].size());
                const double rest = static_cast<double>(merged == 0 ? 0 : members - 1);
                const double fill = rest * (rest - 1) / 2 - static_cast<double>(pairs_before);
                const double score = rule == 0 ? union_size : rule == 1 ? left : fill * 1e12 + union_size;
                if (score < chosen_score) {
                    chosen_score = score;
                    chosen = static_cast<int>(v);
                    chosen_union = union_size;
                    chosen_left = left;
                }
            }
            const std::uint64_t bit = std::uint64_t{1} << chosen;
            done |= bit;
            order.push_back(chosen);
            work += chosen_union;
            biggest = std::max(biggest, chosen_left);
            std::uint64_t joined = 0;
            kept.clear();
            for (std::uint64_t m : sets) {
                if (m & bit)
                    joined |= m;
                else
                    kept.push_back(m);
            }
            joined &= ~bit;
            if (joined != 0) kept.push_back(joined);
            sets.swap(kept);
        }
        if (work < best_work) {
            best_work = work;
            least_work = work;
            largest = biggest;
            best_order = std::move(order);
        }
    }
    return best_order;
}

// Planned both with the founders first and without; the order with less work is taken (without
// them on a tie).
std::vector<int> eliminator::plan_order(double& largest, double& least_work, bool& founders_ahead) const {
    founders_ahead = false;
    founders_step none;
    none.used.assign(factors_.size(), 0);
    std::vector<int> order = plan_from(none, largest, least_work);
    const founders_step first = founders_first();
    if (first.order.empty()) return order;
    double first_largest = 0.0, first_work = 0.0;
    std::vector<int> first_order = plan_from(first, first_largest, first_work);
    if (first_work < least_work) {
        largest = first_largest;
        least_work = first_work;
        order = std::move(first_order);
        founders_ahead = true;
    }
    return order;
}

std::vector<int> eliminator::plan_from(const founders_step& first, double& largest, double& least_work) const {
    const std::size_t count = domain_.size();
    if (count <= 64) return plan_order_small(first, largest, least_work);
    std::vector<std::vector<int>> initial;
    for (std::size_t i = 0; i < factors_.size(); ++i)
        if (!first.used[i]) initial.push_back(factors_[i].vars);
    for (const std::vector<int>& j : first.joined) initial.push_back(j);
    std::vector<int> best_order;
    double best_work = std::numeric_limits<double>::infinity();
    largest = 0.0;
    for (int rule = 0; rule < 3; ++rule) {
        std::vector<std::vector<int>> sets = initial;
        std::vector<char> done(count, 0);
        for (int v : first.order) done[v] = 1;
        std::vector<int> order = first.order;
        double work = first.work;
        double biggest = first.largest;  // largest table this order leaves
        std::vector<int> merged;
        for (std::size_t step = first.order.size(); step < count; ++step) {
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
            least_work = work;
            largest = biggest;
            best_order = std::move(order);
        }
    }
    return best_order;
}

// The order from the plans when the same variable sets over the same domain sizes were planned
// before, else planned now (and kept).
const std::vector<int>& eliminator::planned_order(double& largest, double& work, bool& founders_ahead,
                                                  std::vector<int>& fresh) {
    if (cache_ == nullptr) {
        fresh = plan_order(largest, work, founders_ahead);
        return fresh;
    }
    std::vector<int>& key = plan_key_;
    key.clear();
    key.reserve(1 + domain_.size() + 5 * factors_.size());
    key.push_back(static_cast<int>(domain_.size()));
    for (const std::vector<int>& d : domain_) key.push_back(static_cast<int>(d.size()));
    // A transmission is marked by its child: the founders summed out first are found by them.
    for (const factor& f : factors_) {
        key.push_back(-1 - static_cast<int>(f.vars.size()));
        key.insert(key.end(), f.vars.begin(), f.vars.end());
        key.push_back(f.matrix != nullptr ? f.child : -1);
    }
    const elimination_cache::plan* p = cache_->find(key);
    if (p == nullptr) {
        elimination_cache::plan fresh;
        fresh.order = plan_order(fresh.largest, fresh.work, fresh.founders_first);
        p = &cache_->store(key, std::move(fresh));
    }
    largest = p->largest;
    work = p->work;
    founders_ahead = p->founders_first;
    return p->order;
}

// t[i] += a[i] c over a run of independent entries, each updated by the very operations it would
// get one at a time; two entries a step so that the compiler may pair them into one vector
// instruction.
inline void add_scaled(double* __restrict t, const double* __restrict a, double c, std::size_t n) {
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        t[i] += a[i] * c;
        t[i + 1] += a[i + 1] * c;
    }
    if (i < n) t[i] += a[i] * c;
}

// The elimination's inner loop: every entry of the result is the sum over the eliminated
// variable's alleles of the product of the group's factors. G factors (0: `count` of them, not
// known at compile time, kept general). stride[j * k + m] is factor j's stride along result
// variable m; var_stride[j] its stride along the eliminated variable.
template <std::size_t G>
void sum_out(const double* const* tables, const std::size_t* stride, const std::size_t* var_stride,
             const std::vector<int>& dims, int dv, std::vector<double>& out, sum_scratch& scratch,
             std::size_t count = G) {
    const std::size_t g = G == 0 ? count : G;
    const std::size_t k = dims.size();
    if (k == 0) {
        double sum = 0.0;
        for (int x = 0; x < dv; ++x) {
            const std::size_t step = static_cast<std::size_t>(x);
            double product = tables[0][step * var_stride[0]];
            for (std::size_t j = 1; j < g; ++j) product *= tables[j][step * var_stride[j]];
            sum += product;
        }
        out[0] = sum;
        return;
    }
    // Rows over all result variables but the last; along the last one the entries of a row are
    // summed side by side, each still over the eliminated alleles in ascending order (the same
    // sums, term for term, as one entry at a time).
    const std::size_t last = k - 1;
    const std::size_t width = static_cast<std::size_t>(dims[last]);
    std::vector<int>& index = scratch.index;
    std::vector<std::size_t>& offset = scratch.offset;
    std::vector<std::size_t>& along = scratch.along;
    index.assign(k, 0);
    offset.assign(g, 0);
    along.resize(g);
    for (std::size_t j = 0; j < g; ++j) along[j] = stride[j * k + last];
    scratch.rows.resize(g);
    const double** rows = scratch.rows.data();
    const std::size_t total = out.size();
    // Each entry's sum is kept in a register over the eliminated alleles, four entries of the
    // run side by side, instead of going through memory on every allele: the same sum, from 0 in
    // ascending order, of the same products.
    for (std::size_t base = 0; base < total; base += width) {
        double* target = out.data() + base;
        std::size_t i = 0;
        for (; i + 4 <= width; i += 4) {
            for (std::size_t j = 0; j < g; ++j) rows[j] = tables[j] + offset[j] + i * along[j];
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            // Two factors read along the run straight or not at all: the same products, written
            // so that the compiler may pair the entries into vector instructions.
            const int pattern = G == 2 ? static_cast<int>(along[0] == 1) * 2 + static_cast<int>(along[1] == 1) +
                                             (along[0] > 1 || along[1] > 1 ? 4 : 0)
                                       : -1;
            if (pattern == 2 || pattern == 1 || pattern == 3) {
                for (int x = 0; x < dv; ++x) {
                    const std::size_t step = static_cast<std::size_t>(x);
                    const double* r0 = rows[0] + step * var_stride[0];
                    const double* r1 = rows[1] + step * var_stride[1];
                    if (pattern == 2) {  // along the first factor only
                        const double c = r1[0];
                        s0 += r0[0] * c;
                        s1 += r0[1] * c;
                        s2 += r0[2] * c;
                        s3 += r0[3] * c;
                    } else if (pattern == 1) {  // along the second only
                        const double c = r0[0];
                        s0 += c * r1[0];
                        s1 += c * r1[1];
                        s2 += c * r1[2];
                        s3 += c * r1[3];
                    } else {
                        s0 += r0[0] * r1[0];
                        s1 += r0[1] * r1[1];
                        s2 += r0[2] * r1[2];
                        s3 += r0[3] * r1[3];
                    }
                }
                target[i] = s0;
                target[i + 1] = s1;
                target[i + 2] = s2;
                target[i + 3] = s3;
                continue;
            }
            for (int x = 0; x < dv; ++x) {
                const std::size_t step = static_cast<std::size_t>(x);
                const double* r = rows[0] + step * var_stride[0];
                const std::size_t a = along[0];
                double p0 = r[0], p1 = r[a], p2 = r[2 * a], p3 = r[3 * a];
                for (std::size_t j = 1; j < g; ++j) {
                    const double* rj = rows[j] + step * var_stride[j];
                    const std::size_t aj = along[j];
                    p0 *= rj[0];
                    p1 *= rj[aj];
                    p2 *= rj[2 * aj];
                    p3 *= rj[3 * aj];
                }
                s0 += p0;
                s1 += p1;
                s2 += p2;
                s3 += p3;
            }
            target[i] = s0;
            target[i + 1] = s1;
            target[i + 2] = s2;
            target[i + 3] = s3;
        }
        for (; i < width; ++i) {
            for (std::size_t j = 0; j < g; ++j) rows[j] = tables[j] + offset[j] + i * along[j];
            double sum = 0.0;
            for (int x = 0; x < dv; ++x) {
                const std::size_t step = static_cast<std::size_t>(x);
                double product = rows[0][step * var_stride[0]];
                for (std::size_t j = 1; j < g; ++j) product *= rows[j][step * var_stride[j]];
                sum += product;
            }
            target[i] = sum;
        }
        for (std::size_t m = last; m-- > 0;) {
            ++index[m];
            for (std::size_t j = 0; j < g; ++j) offset[j] += stride[j * k + m];
            if (index[m] < dims[m]) break;
            for (std::size_t j = 0; j < g; ++j) offset[j] -= stride[j * k + m] * static_cast<std::size_t>(dims[m]);
            index[m] = 0;
        }
    }
}

// Multiplies the factors that hold `var` and sums it out, leaving one factor over the other
// variables they held.
elimination_result eliminator::eliminate(int var) {
    // The factors over var move to the group, the others close up, both in their order.
    group_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < factors_.size(); ++i) {
        factor& f = factors_[i];
        if (std::binary_search(f.vars.begin(), f.vars.end(), var))
            group_.push_back(std::move(f));
        else if (kept++ != i)
            factors_[kept - 1] = std::move(f);
    }
    factors_.resize(kept);
    if (group_.empty()) return elimination_result::ok;
    const elimination_result r = eliminate_group(var, group_);
    for (factor& f : group_) recycle(f);
    group_.clear();
    return r;
}

elimination_result eliminator::eliminate_group(int var, std::vector<factor>& group) {
    if (eliminate_founder_pair(var, group)) return elimination_result::ok;
    // The allele a parent passes, summed out through the transmission's own form where no other
    // factor holds the parent's alleles.
    for (std::size_t t = 0; t < group.size(); ++t) {
        const factor& f = group[t];
        if (f.matrix == nullptr || f.child != var) continue;
        const bool apart = std::none_of(group.begin(), group.end(), [&](const factor& g) {
            return &g != &f && (std::binary_search(g.vars.begin(), g.vars.end(), f.first) ||
                                std::binary_search(g.vars.begin(), g.vars.end(), f.second));
        });
        if (apart && transmission_pays(var, group, t) && eliminate_through_transmission(var, group, t))
            return elimination_result::ok;
        break;
    }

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
    std::vector<std::size_t>& stride = stride_;
    std::vector<std::size_t>& var_stride = var_stride_;
    stride.assign(g * k, 0);
    var_stride.assign(g, 0);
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
    std::vector<int>& dims = dims_;
    dims.resize(k);
    for (std::size_t m = 0; m < k; ++m) dims[m] = size(out.vars[m]);
    const int dv = size(var);
    std::vector<const double*>& tables = tables_;
    tables.resize(g);
    for (std::size_t j = 0; j < g; ++j) {
        build_transmission(group[j]);
        tables[j] = group[j].table.data();
    }

    out.table = table_to_fill(total);
    switch (g) {
        case 1: sum_out<1>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, sum_scratch_); break;
        case 2: sum_out<2>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, sum_scratch_); break;
        case 3: sum_out<3>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, sum_scratch_); break;
        case 4: sum_out<4>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, sum_scratch_); break;
        default: sum_out<0>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, sum_scratch_, g); break;
    }
    factors_.push_back(std::move(out));
    return elimination_result::ok;
}

// Whether summing out through the transmission's form costs less than the general product: per
// entry of the other variables, |z| (g - 1) for their product, |z| (|x| + |y|) for the two sums and
// 2 |x| |y| for the result, against |x| |y| |z| g.
bool eliminator::transmission_pays(int var, const std::vector<factor>& group, std::size_t t) const {
    const double z = size(var), x = size(group[t].first), y = size(group[t].second);
    const double g = static_cast<double>(group.size());
    return z * (g - 1) + z * (x + y) + 2 * x * y < x * y * z * g;
}

// Sums out `var`, the allele a parent passes to a child, when group[t] is that transmission and no
// other factor of the group holds the parent's alleles x and y: with G the product of the other
// factors, sum_z T(x, y, z) G(z, r) = 1/2 h(x, r) + 1/2 h(y, r), h(u, r) = sum_z M(u, z) G(z, r).
// That costs |z| (|x| + |y|) |r| instead of |x| |y| |z| |r|. False (nothing done) when a table
// would exceed the limit; the caller then takes the general way.
bool eliminator::eliminate_through_transmission(int var, std::vector<factor>& group, std::size_t t) {
    const factor& tr = group[t];
    const int n = model_.n;
    std::vector<int> rest;  // the other factors' variables but var, ascending
    for (std::size_t j = 0; j < group.size(); ++j)
        if (j != t)
            for (int u : group[j].vars)
                if (u != var) rest.push_back(u);
    std::sort(rest.begin(), rest.end());
    rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
    const std::size_t k = rest.size();
    std::size_t rest_total = 1;
    for (int u : rest) rest_total *= static_cast<std::size_t>(size(u));
    const std::size_t dv = static_cast<std::size_t>(size(var));
    const std::size_t d1 = static_cast<std::size_t>(size(tr.first)), d2 = static_cast<std::size_t>(size(tr.second));
    if (rest_total * dv > kMaxEliminationTable || rest_total * d1 * d2 > kMaxEliminationTable) return false;

    // G over (rest, var), var fastest: the product of the other factors.
    std::vector<double> g(rest_total * dv, 1.0);
    std::vector<int> index(k, 0);
    for (std::size_t j = 0; j < group.size(); ++j) {
        if (j == t) continue;
        build_transmission(group[j]);
        const factor& f = group[j];
        std::vector<std::size_t> stride(k, 0);
        std::size_t var_stride = 0, s = 1;
        for (std::size_t m = f.vars.size(); m-- > 0;) {
            const int u = f.vars[m];
            if (u == var)
                var_stride = s;
            else
                stride[static_cast<std::size_t>(std::lower_bound(rest.begin(), rest.end(), u) - rest.begin())] = s;
            s *= static_cast<std::size_t>(size(u));
        }
        std::fill(index.begin(), index.end(), 0);
        std::size_t offset = 0;
        for (std::size_t r = 0; r < rest_total; ++r) {
            double* row = g.data() + r * dv;
            for (std::size_t x = 0; x < dv; ++x) row[x] *= f.table[offset + x * var_stride];
            for (std::size_t m = k; m-- > 0;) {
                offset += stride[m];
                if (++index[m] < size(rest[m])) break;
                offset -= stride[m] * static_cast<std::size_t>(size(rest[m]));
                index[m] = 0;
            }
        }
    }
    // h for each parent allele's domain: h[r * d + i] = sum_z M(domain_i, z) G(r, z).
    const std::vector<int>& dz = domain_[var];
    auto pass_through = [&](int parent_var, std::size_t d) {
        std::vector<double> h(rest_total * d, 0.0);
        const std::vector<int>& dp = domain_[parent_var];
        for (std::size_t i = 0; i < d; ++i) {
            const double* row = tr.matrix + static_cast<std::size_t>(dp[i]) * static_cast<std::size_t>(n);
            for (std::size_t r = 0; r < rest_total; ++r) {
                const double* gr = g.data() + r * dv;
                double sum = 0.0;
                for (std::size_t x = 0; x < dv; ++x) sum += row[dz[x]] * gr[x];
                h[r * d + i] = sum;
            }
        }
        return h;
    };
    const std::vector<double> h1 = pass_through(tr.first, d1);
    const std::vector<double> h2 = pass_through(tr.second, d2);

    factor out;
    out.vars = rest;
    out.vars.push_back(tr.first);
    out.vars.push_back(tr.second);
    std::sort(out.vars.begin(), out.vars.end());
    const std::size_t ko = out.vars.size();
    std::vector<std::size_t> rest_stride(ko, 0);  // stride of each output variable in the rest's index
    {
        std::size_t s = 1;
        for (std::size_t m = k; m-- > 0;) {
            const std::size_t pos = static_cast<std::size_t>(
                std::lower_bound(out.vars.begin(), out.vars.end(), rest[m]) - out.vars.begin());
            rest_stride[pos] = s;
            s *= static_cast<std::size_t>(size(rest[m]));
        }
    }
    const std::size_t first_pos = static_cast<std::size_t>(
        std::lower_bound(out.vars.begin(), out.vars.end(), tr.first) - out.vars.begin());
    const std::size_t second_pos = static_cast<std::size_t>(
        std::lower_bound(out.vars.begin(), out.vars.end(), tr.second) - out.vars.begin());
    const std::size_t total = rest_total * d1 * d2;
    out.table = table_to_fill(total);
    // Each entry 1/2 h1(r, first) + 1/2 h2(r, second); a run along the last variable at a time,
    // whose index steps through h1 and h2 by fixed strides.
    std::vector<std::size_t> step1(ko), step2(ko);  // per output variable: step in h1 and in h2
    for (std::size_t m = 0; m < ko; ++m) {
        step1[m] = rest_stride[m] * d1 + (m == first_pos ? 1 : 0);
        step2[m] = rest_stride[m] * d2 + (m == second_pos ? 1 : 0);
    }
    const std::size_t last = ko - 1;
    const std::size_t run = static_cast<std::size_t>(size(out.vars[last]));
    std::vector<int> at(ko, 0);
    std::size_t base1 = 0, base2 = 0;
    for (std::size_t e = 0; e < total; e += run) {
        double* target = out.table.data() + e;
        for (std::size_t x = 0; x < run; ++x)
            target[x] = 0.5 * h1[base1 + x * step1[last]] + 0.5 * h2[base2 + x * step2[last]];
        for (std::size_t m = last; m-- > 0;) {
            base1 += step1[m];
            base2 += step2[m];
            if (++at[m] < size(out.vars[m])) break;
            base1 -= step1[m] * static_cast<std::size_t>(size(out.vars[m]));
            base2 -= step2[m] * static_cast<std::size_t>(size(out.vars[m]));
            at[m] = 0;
        }
    }
    factors_.push_back(std::move(out));
    return true;
}

// Sums out both alleles x (`var`) and y of an untyped founder at once, when the only factors that
// hold them are factors over x alone or y alone (its weights) and the transmissions from (x, y) to
// its children. Each child receives x or y with 1/2, so the sum over (x, y) splits by the set S of
// children that received x:
//   R(c) = 2^-k sum_S g_x(c_S) g_y(c_rest),  g_x(c_S) = sum_x w_x(x) prod_{i in S} M_i(x, c_i),
// which costs about 2^k |c| + (|x| + |y|) prod_i (1 + |c_i|) instead of |x| |y| |c|. False
// (nothing done) when the factors do not have that form or the general way is cheaper.
bool eliminator::eliminate_founder_pair(int var, std::vector<factor>& group) {
    int partner = -1;
    for (const factor& f : group)
        if (f.matrix != nullptr && (f.first == var || f.second == var)) {
            partner = f.first == var ? f.second : f.first;
            break;
        }
    if (partner < 0 || partner == var) return false;
    struct child_link {
        int var;
        const double* matrix;
    };
    std::vector<child_link> children;
    for (const factor& f : group) {
        if (f.vars.size() == 1) continue;  // a factor over x alone
        const bool pair = (f.first == var && f.second == partner) || (f.first == partner && f.second == var);
        if (f.matrix == nullptr || !pair || f.child == var || f.child == partner) return false;
        children.push_back({f.child, f.matrix});
    }
    for (const factor& f : factors_)
        if (std::binary_search(f.vars.begin(), f.vars.end(), partner) && f.vars.size() != 1) return false;
    std::sort(children.begin(), children.end(), [](const child_link& a, const child_link& b) { return a.var < b.var; });
    for (std::size_t i = 1; i < children.size(); ++i)
        if (children[i].var == children[i - 1].var) return false;
    const std::size_t k = children.size();
    if (k == 0 || k > 16) return false;

    const std::size_t dx = static_cast<std::size_t>(size(var)), dy = static_cast<std::size_t>(size(partner));
    std::vector<std::size_t> children_sizes;
    for (const child_link& c : children) children_sizes.push_back(domain_[c.var].size());
    const founder_pair_costs cost = founder_pair_cost(dx, dy, children_sizes);
    const double total = cost.total;  // entries of the result
    if (total > static_cast<double>(kMaxEliminationTable) || cost.pair >= cost.general) return false;

    // The weights of each allele alone: the product of the factors over it.
    // With `take` those factors leave `from`, the others closing up in their order.
    auto weights = [this](int v, std::size_t d, std::vector<factor>& from, bool take) {
        std::vector<double> w(d, 1.0);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            factor& f = from[i];
            if (f.vars.size() == 1 && f.vars[0] == v) {
                for (std::size_t a = 0; a < d; ++a) w[a] *= f.table[a];
                if (take) recycle(f.table);
            } else if (take && kept++ != i) {
                from[kept - 1] = std::move(f);
            }
        }
        if (take) from.resize(kept);
        return w;
    };
    const std::vector<double> wx = weights(var, dx, group, false);
    const std::vector<double> wy = weights(partner, dy, factors_, true);

    // g over the children in S (ascending, last fastest), for every S. Per allele the products for
    // S extend those for S without its last child by that child's column.
    const int n = model_.n;
    const std::size_t subsets = std::size_t{1} << k;
    std::vector<std::size_t> entries(subsets, 1);
    for (std::size_t set = 1; set < subsets; ++set) {
        const std::size_t last = static_cast<std::size_t>(std::bit_width(set) - 1);
        entries[set] = entries[set ^ (std::size_t{1} << last)] * static_cast<std::size_t>(size(children[last].var));
    }
    // Each child's matrix row for a parent allele, over the child's domain, laid out once per
    // allele so that the products below read it straight.
    std::vector<std::size_t> row_at(k + 1, 0);
    for (std::size_t i = 0; i < k; ++i) row_at[i + 1] = row_at[i] + domain_[children[i].var].size();
    // The products of every allele with a weight, allele by allele ([allele][entry]); the sums
    // over the alleles run in ascending allele order, each entry's in a register, four entries
    // side by side.
    std::vector<std::vector<double>> products(subsets);
    std::vector<double> rows;
    std::vector<std::size_t> alleles;
    auto passed = [&](int parent, const std::vector<double>& w) {
        const std::vector<int>& dp = domain_[parent];
        alleles.clear();
        for (std::size_t a = 0; a < dp.size(); ++a)
            if (w[a] != 0.0) alleles.push_back(a);
        const std::size_t count = alleles.size();
        const std::size_t row_size = row_at[k];
        rows.resize(count * row_size);
        for (std::size_t u = 0; u < count; ++u)
            for (std::size_t i = 0; i < k; ++i) {
                const double* m = children[i].matrix + static_cast<std::size_t>(dp[alleles[u]]) * static_cast<std::size_t>(n);
                const std::vector<int>& dc = domain_[children[i].var];
                double* row = rows.data() + u * row_size + row_at[i];
                for (std::size_t c = 0; c < dc.size(); ++c) row[c] = m[dc[c]];
            }
        std::vector<std::vector<double>> g(subsets);
        g[0].assign(1, 0.0);
        products[0].resize(count);
        for (std::size_t u = 0; u < count; ++u) {
            products[0][u] = w[alleles[u]];
            g[0][0] += w[alleles[u]];
        }
        for (std::size_t set = 1; set < subsets; ++set) {
            const std::size_t last = static_cast<std::size_t>(std::bit_width(set) - 1);
            const std::size_t before_set = set ^ (std::size_t{1} << last);
            const std::size_t before_size = entries[before_set];
            const double* before = products[before_set].data();
            const std::size_t width = row_at[last + 1] - row_at[last];
            const double* m = rows.data() + row_at[last];
            g[set].resize(entries[set]);
            double* sum = g[set].data();
            for (std::size_t r = 0; r < before_size; ++r) {
                double* sum_r = sum + r * width;
                std::size_t c = 0;
                for (; c + 4 <= width; c += 4) {
                    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
                    for (std::size_t u = 0; u < count; ++u) {
                        const double b = before[u * before_size + r];
                        const double* mu = m + u * row_size + c;
                        s0 += b * mu[0];
                        s1 += b * mu[1];
                        s2 += b * mu[2];
                        s3 += b * mu[3];
                    }
                    sum_r[c] = s0;
                    sum_r[c + 1] = s1;
                    sum_r[c + 2] = s2;
                    sum_r[c + 3] = s3;
                }
                for (; c < width; ++c) {
                    double s = 0.0;
                    for (std::size_t u = 0; u < count; ++u) s += before[u * before_size + r] * m[u * row_size + c];
                    sum_r[c] = s;
                }
            }
            // A set holding the last child extends no other: its products are not kept.
            if (last + 1 == k) continue;
            products[set].resize(count * entries[set]);
            double* now = products[set].data();
            for (std::size_t u = 0; u < count; ++u)
                for (std::size_t r = 0; r < before_size; ++r) {
                    const double b = before[u * before_size + r];
                    const double* mu = m + u * row_size;
                    double* now_r = now + u * entries[set] + r * width;
                    for (std::size_t c = 0; c < width; ++c) now_r[c] = b * mu[c];
                }
        }
        return g;
    };
    const std::vector<std::vector<double>> gx = passed(var, wx);
    // Both alleles of a founder usually carry the same weights over the same alleles (the
    // frequencies at theta 0): their sums are then the same numbers, computed once.
    const bool same_sides = wx == wy && domain_[var] == domain_[partner];
    const std::vector<std::vector<double>> gy_own = same_sides ? std::vector<std::vector<double>>{} : passed(partner, wy);
    const std::vector<std::vector<double>>& gy = same_sides ? gx : gy_own;
    if (cache_ != nullptr) {
        ++cache_->taken.founder_pairs;
        if (same_sides) ++cache_->taken.shared_founder_sums;
    }

    factor out;
    for (const child_link& c : children) out.vars.push_back(c.var);
    out.table = new_table(static_cast<std::size_t>(total));
    const std::size_t all = subsets - 1;
    std::vector<std::size_t> in_x(k), in_y(k);  // each child's stride in g_x(S) and g_y(rest)
    std::vector<int> at(k);
    for (std::size_t set = 0; set <= all; ++set) {
        std::size_t sx = 1, sy = 1;
        for (std::size_t i = k; i-- > 0;) {
            const std::size_t d = static_cast<std::size_t>(size(children[i].var));
            if (set >> i & 1) {
                in_x[i] = sx, in_y[i] = 0;
                sx *= d;
            } else {
                in_x[i] = 0, in_y[i] = sy;
                sy *= d;
            }
        }
        const double* tx = gx[set].data();
        const double* ty = gy[all & ~set].data();
        std::fill(at.begin(), at.end(), 0);
        std::size_t ix = 0, iy = 0;
        // A run along the last child at a time, which only one of the two sides reads.
        const std::size_t run = static_cast<std::size_t>(size(children[k - 1].var));
        const bool last_in_x = (set >> (k - 1) & 1) != 0;
        for (std::size_t e = 0; e < out.table.size(); e += run) {
            if (last_in_x)
                add_scaled(out.table.data() + e, tx + ix, ty[iy], run);
            else
                add_scaled(out.table.data() + e, ty + iy, tx[ix], run);
            for (std::size_t i = k - 1; i-- > 0;) {
                ix += in_x[i];
                iy += in_y[i];
                if (++at[i] < size(children[i].var)) break;
                ix -= in_x[i] * static_cast<std::size_t>(at[i]);
                iy -= in_y[i] * static_cast<std::size_t>(at[i]);
                at[i] = 0;
            }
        }
    }
    const double half_k = std::ldexp(1.0, -static_cast<int>(k));
    for (double& entry : out.table) entry *= half_k;
    factors_.push_back(std::move(out));
    return true;
}

// Domains and factors, cut down by genotype elimination; false when the value is 0 outright.
bool eliminator::setup() {
    make_domains();
    if (empty_domain_) return false;
    make_factors();
    if (too_large_) return true;
    return !may_prune() || prune();
}

double eliminator::planned_work() {
    if (!setup() || too_large_) return 0.0;
    double largest = 0.0, work = 0.0;
    bool founders_ahead = false;
    std::vector<int> fresh;
    planned_order(largest, work, founders_ahead, fresh);
    return work;
}

elimination_result eliminator::run(double& value) {
    value = 1.0;
    if (!setup()) {
        value = 0.0;
        return elimination_result::ok;
    }
    if (too_large_) return elimination_result::too_large;
    double largest = 0.0, work = 0.0;
    bool founders_ahead = false;
    std::vector<int> fresh;
    const std::vector<int>& order = planned_order(largest, work, founders_ahead, fresh);
    if (largest > static_cast<double>(kMaxEliminationTable)) return elimination_result::too_large;
    if (founders_ahead && cache_ != nullptr) ++cache_->taken.founders_first_orders;
    for (int var : order)
        if (eliminate(var) == elimination_result::too_large) return elimination_result::too_large;
    double product = 1.0;
    for (const factor& f : factors_) product *= f.table.empty() ? 1.0 : f.table[0];
    value = product;
    return elimination_result::ok;
}

}  // namespace

const elimination_cache::plan* elimination_cache::find(const std::vector<int>& key) const {
    const auto it = plans_.find(key);
    return it == plans_.end() ? nullptr : &it->second;
}

const elimination_cache::plan& elimination_cache::store(const std::vector<int>& key, plan p) {
    if (plans_.size() >= kMaxPlans) plans_.clear();
    return plans_.insert_or_assign(key, std::move(p)).first->second;
}

std::vector<double> elimination_cache::take_table(std::size_t entries, bool zeros) {
    if (spare_.empty()) return std::vector<double>(entries);
    std::vector<double> table = std::move(spare_.back());
    spare_.pop_back();
    if (zeros)
        table.assign(entries, 0.0);  // the contents of a new table
    else
        table.resize(entries);  // the caller writes every entry
    return table;
}

void elimination_cache::give_back(std::vector<double>&& table) noexcept {
    if (table.capacity() == 0 || table.capacity() > kMaxSpareEntries || spare_.size() >= kMaxSpareTables) return;
    try {
        spare_.push_back(std::move(table));
    } catch (...) {
        // Not kept: the storage is simply freed.
    }
}

std::size_t elimination_cache::key_hash::operator()(const std::vector<int>& key) const {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int v : key) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(h);
}

elimination_result eliminate_alleles(const std::vector<allele_person>& persons, const allele_model& model,
                                     double& value, elimination_cache* cache) {
    const founder_setup founders = frequency_founders(persons, model);
    eliminator e(persons, model, founders, cache);
    return e.run(value);
}

namespace {

// Nanoseconds, roughly, that finding the orbits takes per partition, and per partition and
// element of the exchanges' group.
constexpr double kPartitionVisitCost = 50.0;
constexpr double kPartitionImageCost = 2.0;

}  // namespace

elimination_result eliminate_alleles_theta(const std::vector<allele_person>& persons, const allele_model& model,
                                           double theta, double cost_limit, double& value,
                                           const std::function<bool(double)>& prefer_other,
                                           elimination_cache* cache) {
    value = 1.0;
    const int n = model.n;
    const double* freq = model.frequencies;
    const double t = theta;
    std::vector<int> children(persons.size(), 0);
    for (const allele_person& p : persons)
        for (int parent : {p.father, p.mother})
            if (parent >= 0) ++children[parent];

    founder_setup founders = frequency_founders(persons, model);
    std::fill(founders.weight.begin(), founders.weight.end(), nullptr);
    // The typed founders' alleles are drawn first: their multiset is known whatever the phase.
    std::vector<int> counts(static_cast<std::size_t>(n), 0);
    int drawn = 0;
    double fixed = 1.0;
    auto draw = [&](int a) {
        fixed *= ((1.0 - t) * freq[a] + t * counts[a]) / ((1.0 - t) + t * drawn);
        ++counts[a];
        ++drawn;
    };
    std::vector<int> free_slots;  // founder alleles summed over in the partitions below
    std::vector<std::pair<int, int>> exchanges;  // positions in free_slots whose alleles may be exchanged
    int unused = 0;               // founder alleles nobody inherits or shows: drawn last
    for (std::size_t i = 0; i < persons.size(); ++i) {
        const allele_person& p = persons[i];
        const bool no_father = p.father < 0, no_mother = p.mother < 0;
        const int paternal = static_cast<int>(2 * i), maternal = paternal + 1;
        if (!no_father && !no_mother) continue;
        if (p.weights != nullptr) {
            // An uncertain founder's alleles are not known: summed over like an untyped one's.
        } else if (p.typed) {
            const bool hidden_silent = model.has_silent && p.observed_a == p.observed_b && p.observed_a != model.silent;
            if (no_father && no_mother && !hidden_silent) {
                draw(p.observed_a);
                draw(p.observed_b);
                continue;
            }
        } else if (children[i] == 0) {
            unused += (no_father ? 1 : 0) + (no_mother ? 1 : 0);
            continue;
        } else if (no_father && no_mother && children[i] == 1) {
            // The child inherits one of the two; founder alleles being exchangeable, it may as
            // well be the paternal one, the other then reaching nobody.
            founders.single_slot[i] = 1;
            free_slots.push_back(paternal);
            ++unused;
            continue;
        }
        if (no_father && no_mother && !p.typed && p.weights == nullptr) {
            // An untyped founder with two or more children: its two alleles enter only their own
            // founder weights and the transmissions to its children, each 1/2 from either allele
            // through one matrix, so exchanging them leaves every partition's value as it is.
            const int at = static_cast<int>(free_slots.size());
            exchanges.emplace_back(at, at + 1);
        }
        if (no_father) free_slots.push_back(paternal);
        if (no_mother) free_slots.push_back(maternal);
    }
    const std::size_t u = free_slots.size();

    // Weight of a block's first founder allele: new ((1 - t) p) or a copy of a typed founder's
    // allele (t times its count); every later allele of the block copies an earlier one (t each).
    std::vector<double> first_weight(static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a) first_weight[a] = (1.0 - t) * freq[a] + t * counts[a];

    // Is this worth it? The finest partition's work times the number of orbits, and the walk over
    // every partition that finds them.
    for (int v : free_slots) founders.weight[v] = first_weight.data();
    {
        eliminator probe(persons, model, founders, cache);
        const double work = probe.planned_work();
        const double orbits = founder_partition_orbits(u, exchanges.size());
        const double walk = founder_partition_count(u) *
                            (kPartitionVisitCost + kPartitionImageCost * std::ldexp(1.0, static_cast<int>(exchanges.size())));
        const double cost = orbits * (kEliminationEntryCost * work + kEliminationOverhead) + walk;
        // Too many to list is never worth it, whatever the other way would cost.
        if ((prefer_other && prefer_other(cost)) || std::isinf(cost) || cost > cost_limit)
            return elimination_result::not_worthwhile;
    }

    std::vector<double> factorial(u + 1, 1.0), theta_power(u + 1, 1.0);
    for (std::size_t k = 1; k <= u; ++k) {
        factorial[k] = factorial[k - 1] * static_cast<double>(k);
        theta_power[k] = theta_power[k - 1] * t;
    }
    // Every partition of the free founder alleles into blocks of equal alleles, one per orbit under
    // the exchanges, in a fixed order so that a system's value never depends on anything else.
    std::vector<int> block_size(u + 1, 0);
    std::vector<int> first_of(u + 1, -1);
    double sum = 0.0;
    bool too_large = false;
    visit_founder_partitions(u, exchanges, [&](const std::vector<int>& block, std::size_t multiplicity) {
        std::fill(block_size.begin(), block_size.end(), 0);
        std::fill(first_of.begin(), first_of.end(), -1);
        for (std::size_t k = 0; k < u; ++k) {
            const int v = free_slots[k];
            const int b = block[k];
            ++block_size[b];
            if (first_of[b] < 0) first_of[b] = v;
            founders.representative[v] = first_of[b];
            founders.weight[v] = first_of[b] == v ? first_weight.data() : nullptr;
        }
        // The coefficient depends on the block sizes alone, which an exchange keeps.
        double coefficient = static_cast<double>(multiplicity);
        for (std::size_t b = 0; b <= u; ++b)
            if (block_size[b] > 1) coefficient *= factorial[block_size[b] - 1] * theta_power[block_size[b] - 1];
        eliminator e(persons, model, founders, cache);
        double part = 0.0;
        too_large = e.run(part) == elimination_result::too_large;
        sum += coefficient * part;
        return !too_large;
    });
    if (too_large) return elimination_result::too_large;

    double denominator = 1.0;
    for (std::size_t k = 0; k < u; ++k) denominator *= (1.0 - t) + t * (drawn + static_cast<double>(k));
    // An allele drawn last that nobody inherits sums to ((1 - t) S + t m) / ((1 - t) + t m) over its
    // values, with S the sum of the frequencies and m the alleles drawn before it.
    double frequency_sum = 0.0;
    for (int a = 0; a < n; ++a) frequency_sum += freq[a];
    double unused_factor = 1.0;
    for (int k = 0; k < unused; ++k) {
        const double m = static_cast<double>(drawn) + static_cast<double>(u) + k;
        unused_factor *= ((1.0 - t) * frequency_sum + t * m) / ((1.0 - t) + t * m);
    }
    value = fixed * unused_factor * sum / denominator;
    return elimination_result::ok;
}
