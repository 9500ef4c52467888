#include "core/engine/allele_descent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// The partition sum over r reached founder alleles costs about 3^r; beyond this it is left to the
// other methods.
constexpr int kMaxReachedFounders = 14;

// Descents the cost estimate counts between two looks at the stop: each is a few hundred
// nanoseconds of counting.
constexpr std::size_t kDescentsPerLook = 1024;

// A descent drops the alleles that reach no observation, which is exact only when every allele a
// parent passes sums to 1 over its values.
bool rows_sum_to_one(const double* matrix, int n) {
    for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int a = 0; a < n; ++a) sum += matrix[j * n + a];
        if (std::abs(sum - 1.0) > 1e-12) return false;
    }
    return true;
}

// The ordered (paternal, maternal) pairs a typed person's observation allows, each once.
std::vector<std::pair<int, int>> phases_of(const allele_person& p, const allele_model& model) {
    std::vector<int> candidates = {p.observed_a, p.observed_b};
    if (model.has_silent) candidates.push_back(model.silent);
    std::vector<std::pair<int, int>> out;
    for (int x : candidates)
        for (int y : candidates)
            if (observation_allows(p, model, x, y) &&
                std::find(out.begin(), out.end(), std::make_pair(x, y)) == out.end())
                out.emplace_back(x, y);
    return out;
}

// Every allele of a person is a slot: 2i paternal, 2i + 1 maternal. A descent fixes, for each slot
// on the way up from an observed one, which slot of its parent it copies.
class descent_walk {
public:
    descent_walk(const std::vector<allele_person>& persons, const allele_model& model)
        : persons_(persons), model_(model) {
        applicable_ = check();
    }

    bool applicable() const { return applicable_; }

    // Calls visit() at every descent (source_, pending_ and chosen_ describe it) until it returns false.
    template <class Visit>
    bool walk(Visit&& visit) {
        pending_.clear();
        in_pending_.assign(2 * persons_.size(), 0);
        source_.assign(2 * persons_.size(), -1);
        chosen_ = 0;
        for (std::size_t i = 0; i < persons_.size(); ++i)
            if (persons_[i].typed)
                for (int side = 0; side < 2; ++side) {
                    const int s = static_cast<int>(2 * i) + side;
                    pending_.push_back(s);
                    in_pending_[s] = 1;
                }
        return go(0, visit);
    }

    int parent_of(int slot) const {
        const allele_person& p = persons_[static_cast<std::size_t>(slot / 2)];
        return slot % 2 == 0 ? p.father : p.mother;
    }
    // Alleles pass from a father through the male matrix, from a mother through the female one.
    const double* matrix_of(int slot) const { return slot % 2 == 0 ? model_.male_matrix : model_.female_matrix; }

    // The reached slots of the current descent, children before parents.
    std::vector<int> upward_order() const {
        std::vector<int> order = pending_;
        std::sort(order.begin(), order.end(), [&](int x, int y) {
            const int rx = rank_[static_cast<std::size_t>(x / 2)], ry = rank_[static_cast<std::size_t>(y / 2)];
            return rx != ry ? rx > ry : x < y;
        });
        return order;
    }

    int founder_slots() const { return founder_slots_; }
    const std::vector<int>& pending() const { return pending_; }
    const std::vector<int>& source() const { return source_; }
    int chosen() const { return chosen_; }

private:
    bool check() {
        const std::size_t count = persons_.size();
        if (model_.n <= 0 || !rows_sum_to_one(model_.male_matrix, model_.n) ||
            !rows_sum_to_one(model_.female_matrix, model_.n))
            return false;
        for (const allele_person& p : persons_) {
            if (p.weights != nullptr) return false;
            for (int parent : {p.father, p.mother})
                if (parent >= static_cast<int>(count)) return false;
            if (p.typed && (p.observed_a < 0 || p.observed_a >= model_.n || p.observed_b < 0 || p.observed_b >= model_.n))
                return false;
        }
        // Parents before children; a cycle of links has no such order.
        rank_.assign(count, -1);
        int next = 0;
        for (bool placed = true; placed;) {
            placed = false;
            for (std::size_t i = 0; i < count; ++i) {
                const allele_person& p = persons_[i];
                if (rank_[i] >= 0) continue;
                if ((p.father >= 0 && rank_[static_cast<std::size_t>(p.father)] < 0) ||
                    (p.mother >= 0 && rank_[static_cast<std::size_t>(p.mother)] < 0))
                    continue;
                rank_[i] = next++;
                placed = true;
            }
        }
        if (next != static_cast<int>(count)) return false;
        founder_slots_ = 0;
        for (const allele_person& p : persons_) founder_slots_ += (p.father < 0 ? 1 : 0) + (p.mother < 0 ? 1 : 0);
        return true;
    }

    template <class Visit>
    bool go(std::size_t i, Visit& visit) {
        for (; i < pending_.size(); ++i) {
            const int s = pending_[i];
            const int parent = parent_of(s);
            if (parent < 0) continue;  // a founder allele
            for (int side = 0; side < 2; ++side) {
                const int copied = 2 * parent + side;
                source_[s] = copied;
                const bool added = !in_pending_[copied];
                if (added) {
                    in_pending_[copied] = 1;
                    pending_.push_back(copied);
                }
                ++chosen_;
                const bool go_on = go(i + 1, visit);
                --chosen_;
                if (added) {
                    pending_.pop_back();
                    in_pending_[copied] = 0;
                }
                source_[s] = -1;
                if (!go_on) return false;
            }
            return true;
        }
        return visit();
    }

    const std::vector<allele_person>& persons_;
    const allele_model& model_;
    bool applicable_ = false;
    std::vector<int> rank_;  // per person: position in an order with parents first
    int founder_slots_ = 0;
    std::vector<int> pending_;      // the reached slots, in the order found
    std::vector<char> in_pending_;  // per slot
    std::vector<int> source_;       // per slot: the parent's slot it copies, -1 where not fixed
    int chosen_ = 0;                // copies fixed by the current descent (each 1/2)
};

struct typed_phases {
    std::vector<int> person;                             // typed persons, ascending
    std::vector<std::vector<std::pair<int, int>>> pairs;  // their allowed ordered pairs
    double combinations = 1.0;
};

typed_phases phases(const std::vector<allele_person>& persons, const allele_model& model) {
    typed_phases t;
    for (std::size_t i = 0; i < persons.size(); ++i)
        if (persons[i].typed) {
            t.person.push_back(static_cast<int>(i));
            t.pairs.push_back(phases_of(persons[i], model));
            t.combinations *= static_cast<double>(t.pairs.back().size());
        }
    return t;
}

int reached_founders(const descent_walk& w) {
    int r = 0;
    for (int s : w.pending())
        if (w.parent_of(s) < 0) ++r;
    return r;
}

}  // namespace

double descent_cost(const std::vector<allele_person>& persons, const allele_model& model, double cost_limit,
                    const computation_stop& stop) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    descent_walk w(persons, model);
    if (!w.applicable()) return infinity;
    const typed_phases t = phases(persons, model);
    const double n = model.n;
    double cost = 2000.0;
    bool fits = true;
    stop_countdown look(stop, kDescentsPerLook);
    w.walk([&] {
        look.step();
        const int r = reached_founders(w);
        if (r > kMaxReachedFounders) {
            fits = false;
            return false;
        }
        const double copies = static_cast<double>(w.pending().size() - static_cast<std::size_t>(r));
        cost += 50.0 + t.combinations * (copies * n * n + static_cast<double>(w.pending().size()) * n +
                                         std::ldexp(n, r) + std::pow(3.0, r));
        if (cost > cost_limit) fits = false;
        return fits;
    });
    return fits ? cost : infinity;
}

bool descent_likelihood(const std::vector<allele_person>& persons, const allele_model& model, double theta,
                        double& value, const computation_stop& stop) {
    descent_walk w(persons, model);
    if (!w.applicable()) return false;
    const typed_phases t = phases(persons, model);
    const std::size_t n = static_cast<std::size_t>(model.n);
    const double th = theta;

    // (1 - t) p: the weight of a block's common allele; every further allele of a block copies an
    // earlier one (t each, (k - 1)! orders for a block of k).
    std::vector<double> fresh(n);
    double frequency_sum = 0.0;
    for (std::size_t a = 0; a < n; ++a) {
        fresh[a] = (1.0 - th) * model.frequencies[a];
        frequency_sum += model.frequencies[a];
    }
    std::vector<double> block_coefficient(kMaxReachedFounders + 1, 1.0);
    for (int k = 2; k <= kMaxReachedFounders; ++k) block_coefficient[k] = block_coefficient[k - 1] * (k - 1) * th;

    std::vector<int> observed(2 * persons.size(), -1);
    std::vector<double> down(2 * persons.size() * n);
    std::vector<double> message(n);
    std::vector<int> roots;
    std::vector<double> products, weight, sums;
    std::vector<std::size_t> choice(t.person.size());
    bool fits = true;
    double total = 0.0;

    w.walk([&] {
        const std::vector<int> order = w.upward_order();
        const std::vector<int>& source = w.source();
        const double copies = std::ldexp(1.0, -w.chosen());
        std::fill(choice.begin(), choice.end(), 0);
        for (;;) {
            // Each combination sums over every reached allele and every set of the reached founder
            // alleles: long enough to look at the stop each time.
            stop.check();
            for (std::size_t k = 0; k < t.person.size(); ++k) {
                const std::pair<int, int>& pair = t.pairs[k][choice[k]];
                observed[static_cast<std::size_t>(2 * t.person[k])] = pair.first;
                observed[static_cast<std::size_t>(2 * t.person[k] + 1)] = pair.second;
            }
            // What each reached slot's value means for the observations below it, children first.
            for (int s : order) {
                double* d = down.data() + static_cast<std::size_t>(s) * n;
                const int o = observed[static_cast<std::size_t>(s)];
                if (o < 0) {
                    std::fill(d, d + n, 1.0);
                } else {
                    std::fill(d, d + n, 0.0);
                    d[o] = 1.0;
                }
            }
            roots.clear();
            for (int s : order) {
                const double* d = down.data() + static_cast<std::size_t>(s) * n;
                if (w.parent_of(s) < 0) {
                    roots.push_back(s);
                    continue;
                }
                const double* m = w.matrix_of(s);
                for (std::size_t v = 0; v < n; ++v) {
                    const double* row = m + v * n;
                    double sum = 0.0;
                    for (std::size_t z = 0; z < n; ++z) sum += row[z] * d[z];
                    message[v] = sum;
                }
                double* up = down.data() + static_cast<std::size_t>(source[static_cast<std::size_t>(s)]) * n;
                for (std::size_t v = 0; v < n; ++v) up[v] *= message[v];
            }
            // The reached founder alleles over the partitions into blocks of equal alleles.
            const std::size_t r = roots.size();
            if (r > static_cast<std::size_t>(kMaxReachedFounders)) {
                fits = false;
                return false;
            }
            const std::size_t subsets = std::size_t{1} << r;
            products.resize(subsets * n);
            weight.assign(subsets, 0.0);
            sums.assign(subsets, 0.0);
            std::copy(fresh.begin(), fresh.end(), products.begin());
            for (std::size_t b = 1; b < subsets; ++b) {
                const std::size_t high = static_cast<std::size_t>(std::bit_width(b) - 1);
                const double* before = products.data() + (b ^ (std::size_t{1} << high)) * n;
                const double* ell = down.data() + static_cast<std::size_t>(roots[high]) * n;
                double* now = products.data() + b * n;
                double sum = 0.0;
                for (std::size_t a = 0; a < n; ++a) sum += now[a] = before[a] * ell[a];
                weight[b] = block_coefficient[static_cast<std::size_t>(std::popcount(b))] * sum;
            }
            sums[0] = 1.0;
            for (std::size_t set = 1; set < subsets; ++set) {
                const std::size_t low = set & (~set + 1);
                const std::size_t others = set ^ low;
                double sum = 0.0;
                // Every block holding the lowest member, with the rest partitioned any way.
                for (std::size_t sub = others;; sub = (sub - 1) & others) {
                    sum += weight[sub | low] * sums[others ^ sub];
                    if (sub == 0) break;
                }
                sums[set] = sum;
            }
            double denominator = 1.0;
            for (std::size_t m = 0; m < r; ++m) denominator *= (1.0 - th) + th * static_cast<double>(m);
            // Founder alleles that reach no observation, drawn last, each sum over their values.
            double unused = 1.0;
            for (int k = 0; k < w.founder_slots() - static_cast<int>(r); ++k) {
                const double m = static_cast<double>(r) + k;
                unused *= ((1.0 - th) * frequency_sum + th * m) / ((1.0 - th) + th * m);
            }
            total += copies * sums[subsets - 1] / denominator * unused;
            // Next combination of the typed persons' phases.
            std::size_t k = 0;
            for (; k < choice.size(); ++k) {
                if (++choice[k] < t.pairs[k].size()) break;
                choice[k] = 0;
            }
            if (k == choice.size()) break;
        }
        return true;
    });
    if (!fits) return false;
    value = total;
    return true;
}
