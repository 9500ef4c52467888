// The order in which the variables are summed out, its largest table and its work, planned greedily
// with and without untyped founders first, and kept in the cache of plans.
#include "core/engine/allele_elimination_internal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace elimination_internal {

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
    step.used.assign(w_.factors.size(), 0);
    std::vector<char> seen(w_.domain.size(), 0);
    std::vector<std::size_t> children_sizes;
    for (const factor& t : w_.factors) {
        if (t.matrix == nullptr || seen[t.first] || seen[t.second]) continue;
        const int x = std::min(t.first, t.second), y = std::max(t.first, t.second);
        seen[x] = seen[y] = 1;
        std::vector<int> children;
        bool apart = true;
        for (const factor& f : w_.factors) {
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
        for (int c : children) children_sizes.push_back(w_.domain[c].size());
        const std::size_t dx = w_.domain[x].size(), dy = w_.domain[y].size();
        const founder_pair_costs cost = founder_pair_cost(dx, dy, children_sizes);
        if (cost.total > static_cast<double>(dx * dy) || cost.pair >= cost.general) continue;
        for (std::size_t i = 0; i < w_.factors.size(); ++i) {
            const factor& f = w_.factors[i];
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
    const std::size_t count = w_.domain.size();
    std::vector<std::uint64_t> initial;
    initial.reserve(w_.factors.size() + first.joined.size());
    for (std::size_t i = 0; i < w_.factors.size(); ++i) {
        if (first.used[i]) continue;
        std::uint64_t mask = 0;
        for (int v : w_.factors[i].vars) mask |= std::uint64_t{1} << v;
        initial.push_back(mask);
    }
    for (const std::vector<int>& j : first.joined) {
        std::uint64_t mask = 0;
        for (int v : j) mask |= std::uint64_t{1} << v;
        initial.push_back(mask);
    }
    std::uint64_t first_done = 0;
    for (int v : first.order) first_done |= std::uint64_t{1} << v;
    // The domain sizes at hand, not behind each domain's vector: the same products, read faster.
    std::vector<double> domain_size(count);
    for (std::size_t v = 0; v < count; ++v) domain_size[v] = static_cast<double>(w_.domain[v].size());
    auto table_size = [&](std::uint64_t mask) {
        double size = 1.0;
        for (; mask != 0; mask &= mask - 1) size *= domain_size[static_cast<std::size_t>(std::countr_zero(mask))];
        return size;
    };
    std::vector<int> best_order;
    double best_work = std::numeric_limits<double>::infinity();
    largest = 0.0;
    std::vector<std::uint64_t> sets, kept;
    // Per variable, the union of the sets holding it and their pairs, gathered in one walk over
    // the sets per step instead of one walk per variable: the same masks and counts.
    std::vector<std::uint64_t> merged_of(count);
    std::vector<std::size_t> pairs_of(count);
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
            std::fill(merged_of.begin(), merged_of.end(), 0);
            std::fill(pairs_of.begin(), pairs_of.end(), 0);
            for (std::uint64_t m : sets) {
                const std::size_t c = static_cast<std::size_t>(std::popcount(m));
                const std::size_t pairs = c * (c - 1) / 2;
                for (std::uint64_t rest = m; rest != 0; rest &= rest - 1) {
                    const auto v = static_cast<std::size_t>(std::countr_zero(rest));
                    merged_of[v] |= m;
                    pairs_of[v] += pairs;
                }
            }
            for (std::size_t v = 0; v < count; ++v) {
                const std::uint64_t bit = std::uint64_t{1} << v;
                if (done & bit) continue;
                const std::uint64_t merged = merged_of[v];
                const std::size_t pairs_before = pairs_of[v];
                const double union_size = table_size(merged);
                const int members = std::popcount(merged);
                const double left = merged == 0 ? 0.0 : union_size / domain_size[v];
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
    none.used.assign(w_.factors.size(), 0);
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
    const std::size_t count = w_.domain.size();
    if (count <= 64) return plan_order_small(first, largest, least_work);
    std::vector<std::vector<int>> initial;
    for (std::size_t i = 0; i < w_.factors.size(); ++i)
        if (!first.used[i]) initial.push_back(w_.factors[i].vars);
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
            // A step weighs every variable against every set: with hundreds of persons, planning
            // alone takes long enough to look at the stop.
            stop_.check();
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
                for (int u : merged) union_size *= static_cast<double>(w_.domain[u].size());
                const double left = merged.empty() ? 0.0 : union_size / static_cast<double>(w_.domain[v].size());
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
    std::vector<int>& key = w_.plan_key;
    key.clear();
    key.reserve(1 + w_.domain.size() + 5 * w_.factors.size());
    key.push_back(static_cast<int>(w_.domain.size()));
    for (const std::vector<int>& d : w_.domain) key.push_back(static_cast<int>(d.size()));
    // A transmission is marked by its child: the founders summed out first are found by them.
    for (const factor& f : w_.factors) {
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

double eliminator::planned_work() {
    if (!setup() || too_large_) return 0.0;
    double largest = 0.0, work = 0.0;
    bool founders_ahead = false;
    std::vector<int> fresh;
    planned_order(largest, work, founders_ahead, fresh);
    return work;
}

}  // namespace elimination_internal
