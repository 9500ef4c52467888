#include "core/engine/founder_partitions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The group's elements as permutations of the positions: element g swaps the pairs whose bit is set
// in g. Each is its own inverse.
std::vector<std::vector<int>> group_permutations(std::size_t count, const std::vector<std::pair<int, int>>& exchanges) {
    const std::size_t elements = std::size_t{1} << exchanges.size();
    std::vector<std::vector<int>> out(elements, std::vector<int>(count));
    for (std::size_t g = 0; g < elements; ++g) {
        std::vector<int>& p = out[g];
        for (std::size_t k = 0; k < count; ++k) p[k] = static_cast<int>(k);
        for (std::size_t e = 0; e < exchanges.size(); ++e)
            if ((g >> e) & 1) std::swap(p[exchanges[e].first], p[exchanges[e].second]);
    }
    return out;
}

// How the image of `block` under `perm` (position k of the image takes the block of position
// perm[k], renumbered in order of first appearance) compares with `block`: -1 smaller, 0 equal,
// 1 larger. Stops at the first difference. `label` is scratch of at least block.size() entries.
int compare_image(const std::vector<int>& block, const std::vector<int>& perm, std::vector<int>& label) {
    std::fill(label.begin(), label.end(), -1);
    int next = 0;
    for (std::size_t k = 0; k < block.size(); ++k) {
        int& l = label[static_cast<std::size_t>(block[static_cast<std::size_t>(perm[k])])];
        if (l < 0) l = next++;
        if (l != block[k]) return l < block[k] ? -1 : 1;
    }
    return 0;
}

// Beyond this many positions (10^26 partitions) the counts are of no use to anyone and are given
// as infinite without the work of computing them.
constexpr std::size_t kLargestCounted = 32;

// Pascal's triangle up to n = size - 1: binomials[n][k].
std::vector<std::vector<double>> binomials(std::size_t size) {
    std::vector<std::vector<double>> c(size);
    for (std::size_t n = 0; n < size; ++n) {
        c[n].assign(n + 1, 1.0);
        for (std::size_t k = 1; k < n; ++k) c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
    }
    return c;
}

// fixed[f][j]: the partitions of f + 2 j positions that swapping j disjoint pairs (f positions left
// alone) leaves unchanged. Such a partition groups the orbits of positions (f single ones, j pairs);
// a group holding a single position is one block, while a group of m pairs alone is either one
// block or two blocks exchanged by the swap, split in 2^(m-1) ways. Built by choosing the group of
// the first orbit: a single position if any is left, else a pair.
std::vector<std::vector<double>> fixed_partitions(std::size_t singles, std::size_t pairs) {
    const std::vector<std::vector<double>> binomial = binomials(std::max(singles, pairs) + 1);
    std::vector<std::vector<double>> fixed(singles + 1, std::vector<double>(pairs + 1, 0.0));
    for (std::size_t f = 0; f <= singles; ++f)
        for (std::size_t j = 0; j <= pairs; ++j) {
            double sum = 0.0;
            if (f == 0 && j == 0) {
                sum = 1.0;
            } else if (f > 0) {
                for (std::size_t a = 0; a < f; ++a)
                    for (std::size_t b = 0; b <= j; ++b)
                        sum += binomial[f - 1][a] * binomial[j][b] * fixed[f - 1 - a][j - b];
            } else {
                for (std::size_t b = 0; b < j; ++b)
                    sum += binomial[j - 1][b] * (1.0 + std::ldexp(1.0, static_cast<int>(b))) * fixed[0][j - 1 - b];
            }
            fixed[f][j] = sum;
        }
    return fixed;
}

}  // namespace

bool visit_founder_partitions(std::size_t count, const std::vector<std::pair<int, int>>& exchanges,
                              const std::function<bool(const std::vector<int>& block, std::size_t multiplicity)>& visit) {
    const std::vector<std::vector<int>> perms = group_permutations(count, exchanges);
    const std::size_t elements = perms.size();
    std::vector<int> block(count, 0);
    std::vector<int> highest(count, 0);  // highest[k]: the largest block among positions 0..k
    std::vector<int> label(count, -1);
    for (;;) {
        // Canonical when no element maps it to a smaller string; the elements mapping it to itself
        // (its stabiliser) give the orbit's size, the group's order divided by theirs.
        std::size_t stabiliser = 1;
        bool canonical = true;
        for (std::size_t g = 1; g < elements && canonical; ++g) {
            const int c = compare_image(block, perms[g], label);
            if (c < 0) canonical = false;
            if (c == 0) ++stabiliser;
        }
        if (canonical && !visit(block, elements / stabiliser)) return false;
        // Next restricted growth string: raise the last entry that may still grow (it may reach
        // one above the largest before it), then start every later entry again at 0.
        std::size_t k = count;
        while (k > 1 && block[k - 1] > highest[k - 2]) --k;
        if (k <= 1) break;
        const std::size_t raised = k - 1;
        ++block[raised];
        highest[raised] = std::max(highest[raised - 1], block[raised]);
        for (std::size_t j = raised + 1; j < count; ++j) {
            block[j] = 0;
            highest[j] = highest[raised];
        }
    }
    return true;
}

double founder_partition_orbits(std::size_t count, std::size_t exchanges) {
    if (count > kLargestCounted || 2 * exchanges > count) return std::numeric_limits<double>::infinity();
    const std::vector<std::vector<double>> fixed = fixed_partitions(count, exchanges);
    const std::vector<double> choose = binomials(exchanges + 1)[exchanges];
    double sum = 0.0;
    for (std::size_t j = 0; j <= exchanges; ++j) sum += choose[j] * fixed[count - 2 * j][j];
    return std::ldexp(sum, -static_cast<int>(exchanges));
}

double founder_partition_count(std::size_t count) { return founder_partition_orbits(count, 0); }
