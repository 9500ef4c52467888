// The two ways into the elimination: at theta 0 over the founder alleles' frequencies, and under
// theta as a sum over the partitions of the founder alleles into blocks of equal alleles.
#include "core/engine/allele_elimination_internal.h"
#include "core/engine/founder_partitions.h"

#include <algorithm>
#include <cmath>
#include <functional>

using elimination_internal::eliminator;
using elimination_internal::founder_setup;

namespace {

// Every founder allele a variable of its own weighted by the frequencies, written into `f` (whose
// vectors keep their storage when it is the cache's).
void fill_frequency_founders(const std::vector<allele_person>& persons, const allele_model& model, founder_setup& f) {
    const std::size_t vars = 2 * persons.size();
    f.representative.resize(vars);
    for (std::size_t v = 0; v < vars; ++v) f.representative[v] = static_cast<int>(v);
    f.weight.assign(vars, nullptr);
    for (std::size_t i = 0; i < persons.size(); ++i) {
        if (persons[i].father < 0) f.weight[2 * i] = model.frequencies;
        if (persons[i].mother < 0) f.weight[2 * i + 1] = model.frequencies;
    }
    f.single_slot.assign(persons.size(), 0);
}

founder_setup frequency_founders(const std::vector<allele_person>& persons, const allele_model& model) {
    founder_setup f;
    fill_frequency_founders(persons, model, f);
    return f;
}

}  // namespace

elimination_result eliminate_alleles(const std::vector<allele_person>& persons, const allele_model& model,
                                     double& value, elimination_cache* cache, const computation_stop& stop) {
    // The cache's founder setup when no other elimination works on the cache meanwhile, so that an
    // elimination allocates nothing for it once the vectors have grown.
    founder_setup own;
    const bool shared = cache != nullptr && !cache->storage().in_use;
    founder_setup& founders = shared ? cache->storage().founders : own;
    fill_frequency_founders(persons, model, founders);
    eliminator e(persons, model, founders, cache, stop);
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
                                           elimination_cache* cache, const computation_stop& stop) {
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
        eliminator probe(persons, model, founders, cache, stop);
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
        stop.check();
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
        eliminator e(persons, model, founders, cache, stop);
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
