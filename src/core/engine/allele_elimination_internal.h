// Shared by the files of the allele elimination and by nothing else: its factors, the working
// storage kept between eliminations, and the eliminator that plans and sums.
#pragma once

#include "core/engine/allele_elimination.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The planning counts bits on every step. The shipped build targets every x86-64, whose baseline
// has no population-count instruction; GCC then also builds a copy that uses it, chosen when the
// program starts on a machine that has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GENARIUM_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define GENARIUM_POPCOUNT_CLONES
#endif

namespace elimination_internal {

// Table entries a step writes between two looks at the stop: a few tens of microseconds of sums,
// so that a look costs nothing a step would notice, and the longest step still ends at once.
constexpr std::size_t kEntriesPerLook = 4096;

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

// Working storage of sum_out, kept from one elimination step to the next.
struct sum_scratch {
    std::vector<int> index;
    std::vector<std::size_t> offset, along;
    std::vector<const double*> rows;
};

// A child of a founder whose two alleles are summed out at once, and the matrix it receives an
// allele through.
struct child_link {
    int var;
    const double* matrix;
};

// Working vectors of summing out a founder's two alleles at once.
struct founder_pair_scratch {
    std::vector<child_link> children;
    std::vector<std::size_t> sizes;                 // per child: its domain size
    std::vector<double> weights_x, weights_y;       // per allele of either side
    std::vector<std::size_t> entries, set_at;       // per set of children: entries, start in the sums
    std::vector<std::size_t> product_at, row_at;    // per set: start of its products; per child: of its row
    std::vector<std::size_t> alleles;               // positions of the alleles with a weight
    std::vector<double> rows, products, sums_x, sums_y;
    std::vector<std::size_t> in_x, in_y;
    std::vector<int> at;
};

// Working vectors of summing out a passed allele through its transmission.
struct transmission_scratch {
    std::vector<int> rest, index;
    std::vector<std::size_t> stride, rest_stride, step1, step2;
    std::vector<double> product, h1, h2;
};

// Vectors an elimination fills afresh every time; kept between eliminations for their capacity.
struct elimination_scratch {
    founder_pair_scratch pair;
    transmission_scratch through;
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

}  // namespace elimination_internal

// The cache keeps the elimination's scratch vectors between eliminations. One eliminator at a time
// works on them; another one alive meanwhile takes scratch of its own.
struct elimination_cache::workspace : elimination_internal::elimination_scratch {
    bool in_use = false;
    elimination_internal::founder_setup founders;  // of the eliminations at theta 0
};

namespace elimination_internal {


class eliminator {
public:
    eliminator(const std::vector<allele_person>& persons, const allele_model& model, const founder_setup& founders,
               elimination_cache* cache, const computation_stop& stop = {})
        : persons_(persons),
          model_(model),
          founders_(founders),
          cache_(cache),
          stop_(stop),
          own_(cache_ == nullptr || cache_->storage().in_use ? std::make_unique<elimination_scratch>() : nullptr),
          w_(own_ != nullptr ? *own_ : cache_->storage()) {
        if (own_ == nullptr) cache_->storage().in_use = true;
        w_.factors.clear();
        w_.group.clear();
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
    int size(int var) const { return static_cast<int>(w_.domain[var].size()); }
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
    void support_unwritten_transmission(const factor& f);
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


    const std::vector<allele_person>& persons_;
    const allele_model& model_;
    const founder_setup& founders_;
    elimination_cache* cache_;
    // Looked at before each variable summed out and every kEntriesPerLook entries of a large step.
    computation_stop stop_;
    bool empty_domain_ = false;  // some variable can take no allele: the value is 0
    bool too_large_ = false;  // a table of the model itself would exceed the limit
    bool nonnegative_matrices_ = false;  // no mutation probability below 0 (nor a NaN)
    // The elimination's working storage (domains: per variable the alleles it may take, ascending;
    // factors; group: the factors over the variable being eliminated; the steps' scratch): the
    // cache's, worked on in place so that its vectors keep their capacity from one elimination to
    // the next, or the eliminator's own without a cache.
    std::unique_ptr<elimination_scratch> own_;
    elimination_scratch& w_;
    static constexpr std::size_t kMaxSpareVars = 256;
    std::vector<int> take_vars();
    void recycle(factor& f);
};

inline std::vector<int> eliminator::take_vars() {
    if (w_.spare_vars.empty()) return {};
    std::vector<int> vars = std::move(w_.spare_vars.back());
    w_.spare_vars.pop_back();
    vars.clear();
    return vars;
}

inline void eliminator::recycle(factor& f) {
    recycle(f.table);
    if (f.vars.capacity() != 0 && w_.spare_vars.size() < kMaxSpareVars) {
        try {
            w_.spare_vars.push_back(std::move(f.vars));
        } catch (...) {
            // Not kept: freed with the factor.
        }
    }
}

inline std::vector<double> eliminator::new_table(std::size_t entries) const {
    return cache_ != nullptr ? cache_->take_table(entries) : std::vector<double>(entries);
}

inline std::vector<double> eliminator::table_to_fill(std::size_t entries) const {
    return cache_ != nullptr ? cache_->take_table(entries, false) : std::vector<double>(entries);
}

inline void eliminator::recycle(std::vector<double>& table) const {
    if (cache_ != nullptr) cache_->give_back(std::move(table));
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

}  // namespace elimination_internal
