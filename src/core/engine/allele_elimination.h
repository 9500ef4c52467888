#pragma once

// The likelihood of one allele system over one pedigree by variable elimination: every person's
// paternal and maternal allele is a variable, founder alleles, transmissions and observations are
// factor tables over them, and the variables are summed out one at a time in an order chosen for
// small tables. Exact for theta 0 (founder alleles independent) with any mutation matrices and
// any loops; the cost follows the largest table instead of the number of untyped persons.

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/engine/computation_stop.h"

struct allele_person {
    int father = -1;  // position in the person vector, -1 for a founder allele
    int mother = -1;
    bool typed = false;
    int observed_a = 0;  // working alleles of the observed genotype (an unordered pair)
    int observed_b = 0;
    // An uncertain observation: n x n weights over ordered (paternal, maternal) pairs instead of
    // the pair above (typed is then true as well).
    const double* weights = nullptr;
};

struct allele_model {
    int n = 0;                            // working allele count
    const double* frequencies = nullptr;  // n working frequencies
    const double* female_matrix = nullptr;  // n x n, row = mother's allele, column = allele passed
    const double* male_matrix = nullptr;
    bool has_silent = false;
    int silent = 0;  // working allele of the silent allele (an observed a/a may hide a/silent)
};

// Whether a typed person's observed pair allows the ordered (paternal, maternal) alleles x, y: the
// pair either way round, and with a silent allele an observed homozygote a/a also a with the
// silent allele on either side.
inline bool observation_allows(const allele_person& p, const allele_model& model, int x, int y) {
    const int a = p.observed_a, b = p.observed_b;
    if ((x == a && y == b) || (x == b && y == a)) return true;
    if (!model.has_silent || a != b) return false;
    const int s = model.silent;
    return (x == a && y == s) || (x == s && y == a);
}

// Largest table the elimination builds (entries); a pedigree that needs more fails instead.
constexpr std::size_t kMaxEliminationTable = std::size_t{1} << 25;

enum class elimination_result { ok, too_large, not_worthwhile };

// Setting up one elimination costs about this many nanoseconds whatever its tables, and each entry
// of its planned work about kEliminationEntryCost; the callers' comparisons count in the same unit.
constexpr double kEliminationOverhead = 10000.0;
constexpr double kEliminationEntryCost = 4.0;

// What one elimination leaves for the next ones of the same engine (not shared between threads).
// Elimination orders: the planning reads only the factors' variable sets and the sizes of the
// variables' domains, so an order is kept under exactly those; the markers of one pedigree with
// the same pattern of typed persons plan once, a marker whose typing prunes differently plans its
// own, and reusing an order gives the very value planning anew gives. At most kMaxPlans orders.
// Tables: the storage of the factor tables an elimination is done with, handed to the next ones
// instead of allocating a new vector for every table (tables above kMaxSpareEntries are freed).
class elimination_cache {
public:
    struct plan {
        std::vector<int> order;
        double largest = 0.0;
        double work = 0.0;
        bool founders_first = false;  // the order sums untyped founders out before anything else
    };
    // How often each of the quicker ways was taken by the eliminations given this cache: the
    // values must not depend on it, and only a count shows that a check reached the way it checks.
    struct ways {
        std::size_t founders_first_orders = 0;  // eliminations run on an order with the founders first
        std::size_t founder_pairs = 0;          // a founder's two alleles summed out at once
        std::size_t shared_founder_sums = 0;    // ... with both alleles' sums computed once
        std::size_t row_supports = 0;    // transmissions pruned from the parents' rows one at a time
        std::size_t entry_supports = 0;  // ... from every pair of rows (a matrix with a negative entry)
    };
    ways taken;
    // The working storage of an elimination (domains, factor lists, scratch vectors), handed on to
    // the next elimination of this engine so that a pass does not allocate it afresh each time.
    struct workspace;
    static constexpr std::size_t kMaxPlans = 256;
    static constexpr std::size_t kMaxSpareTables = 64;
    static constexpr std::size_t kMaxSpareEntries = std::size_t{1} << 16;

    const plan* find(const std::vector<int>& key) const;
    const plan& store(const std::vector<int>& key, plan p);
    std::size_t size() const { return plans_.size(); }

    // A table of `entries` zeros, on spare storage when there is some; without `zeros`, for a
    // caller that writes every entry, its entries are left as the storage holds them.
    std::vector<double> take_table(std::size_t entries, bool zeros = true);
    // Keeps a table's storage for a later take_table.
    void give_back(std::vector<double>&& table) noexcept;

    elimination_cache();
    ~elimination_cache();
    elimination_cache(const elimination_cache&) = delete;
    elimination_cache& operator=(const elimination_cache&) = delete;
    workspace& storage() { return *workspace_; }

    void clear() {
        plans_.clear();
        spare_.clear();
    }

private:
    struct key_hash {
        std::size_t operator()(const std::vector<int>& key) const;
    };
    std::unordered_map<std::vector<int>, plan, key_hash> plans_;
    std::vector<std::vector<double>> spare_;
    std::unique_ptr<workspace> workspace_;
};

// Probability of the observations at theta 0. Parents must come from the same vector and the links
// must form no cycle. On too_large the value is left 1.
// With `cache`, orders and table storage are taken from and kept there. `stop` is looked at before
// each variable summed out and every few thousand table entries (throws computation_stopped).
elimination_result eliminate_alleles(const std::vector<allele_person>& persons, const allele_model& model,
                                     double& value, elimination_cache* cache = nullptr,
                                     const computation_stop& stop = {});

// The same under theta above 0 (founder alleles drawn with the sampling correction). The founder
// alleles' joint probability depends only on how many of each allele were drawn: the typed
// founders' alleles are drawn first, those nobody inherits last (each summing to a constant), and
// the rest are expanded into the ways they can copy one another: each partition of them into
// blocks of equal alleles is one elimination with a variable per block. not_worthwhile (value 1)
// when that would cost more than cost_limit (nanoseconds, roughly), or when prefer_other, given
// that cost once it is known, says another way is cheaper. `stop` is looked at before each partition
// as well as inside each elimination.
elimination_result eliminate_alleles_theta(const std::vector<allele_person>& persons, const allele_model& model,
                                           double theta, double cost_limit, double& value,
                                           const std::function<bool(double)>& prefer_other = {},
                                           elimination_cache* cache = nullptr, const computation_stop& stop = {});
