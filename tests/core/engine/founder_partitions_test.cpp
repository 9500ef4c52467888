// The orbits of the founder-allele partitions under exchanges of positions, against every
// partition found by labelling the positions in every possible way and every orbit found by
// applying every combination of the exchanges.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/founder_partitions.h"

namespace {

using Exchanges = std::vector<std::pair<int, int>>;

// The number of partitions of 0, 1, 2, ... positions.
const double kBell[] = {1, 1, 2, 5, 15, 52, 203, 877, 4140, 21147, 115975, 678570, 4213597};

// A labelling renumbered by first appearance (the restricted growth string of its partition).
std::vector<int> renumbered(const std::vector<int>& labels) {
    std::map<int, int> number;
    std::vector<int> out;
    for (int l : labels) out.push_back(number.emplace(l, static_cast<int>(number.size())).first->second);
    return out;
}

// Every partition of `count` positions: every map from positions to labels 0..count-1, renumbered.
std::set<std::vector<int>> all_partitions(int count) {
    std::set<std::vector<int>> out;
    std::vector<int> labels(count, 0);
    for (;;) {
        out.insert(renumbered(labels));
        int k = count - 1;
        while (k >= 0 && labels[k] == count - 1) labels[k--] = 0;
        if (k < 0) break;
        ++labels[k];
    }
    return out;
}

// Every partition's orbit under the group the exchanges generate, keyed by its smallest member,
// with the number of partitions in it.
std::map<std::vector<int>, std::size_t> orbits_by_brute_force(int count, const Exchanges& exchanges) {
    std::map<std::vector<int>, std::size_t> out;
    for (const std::vector<int>& partition : all_partitions(count)) {
        std::vector<int> smallest = partition;
        for (unsigned g = 0; g < (1u << exchanges.size()); ++g) {
            std::vector<int> image = partition;
            for (std::size_t e = 0; e < exchanges.size(); ++e)
                if ((g >> e) & 1u) std::swap(image[exchanges[e].first], image[exchanges[e].second]);
            smallest = std::min(smallest, renumbered(image));
        }
        ++out[smallest];
    }
    return out;
}

std::vector<std::pair<std::vector<int>, std::size_t>> visited(int count, const Exchanges& exchanges) {
    std::vector<std::pair<std::vector<int>, std::size_t>> out;
    EXPECT_TRUE(visit_founder_partitions(static_cast<std::size_t>(count), exchanges,
                                         [&](const std::vector<int>& block, std::size_t multiplicity) {
                                             out.emplace_back(block, multiplicity);
                                             return true;
                                         }));
    return out;
}

struct Group {
    int count;
    Exchanges exchanges;
};

std::string describe(const Group& g) {
    std::string s = std::to_string(g.count) + " positions, exchanges";
    for (const auto& [a, b] : g.exchanges) s += " " + std::to_string(a) + "-" + std::to_string(b);
    return s;
}

// Each orbit once, as its smallest member, in increasing order, with its size; the sizes add up to
// the number of all partitions; the count without listing agrees.
TEST(FounderPartitions, ListEachOrbitOnceByItsSmallestMemberWithItsSize) {
    const std::vector<Group> groups = {
        {0, {}},
        {1, {}},
        {4, {}},
        {2, {{0, 1}}},
        {5, {{0, 1}}},
        {5, {{3, 1}}},
        {6, {{0, 1}, {2, 3}, {4, 5}}},
        {7, {{0, 1}, {3, 4}}},
        {7, {{1, 5}, {6, 2}, {0, 3}}},
    };
    for (const Group& g : groups) {
        const std::map<std::vector<int>, std::size_t> expected = orbits_by_brute_force(g.count, g.exchanges);
        const auto listed = visited(g.count, g.exchanges);
        std::vector<std::pair<std::vector<int>, std::size_t>> in_order(expected.begin(), expected.end());
        EXPECT_EQ(listed, in_order) << describe(g);
        std::size_t total = 0;
        for (const auto& entry : listed) total += entry.second;
        EXPECT_EQ(static_cast<double>(total), kBell[g.count]) << describe(g);
        EXPECT_EQ(founder_partition_orbits(static_cast<std::size_t>(g.count), g.exchanges.size()),
                  static_cast<double>(expected.size()))
            << describe(g);
    }
}

// Without exchanges every partition comes once, and the counts are the Bell numbers.
TEST(FounderPartitions, WithoutExchangesEveryPartitionOnce) {
    for (int count = 0; count <= 6; ++count) {
        const std::set<std::vector<int>> all = all_partitions(count);
        std::vector<std::pair<std::vector<int>, std::size_t>> expected;
        for (const std::vector<int>& p : all) expected.emplace_back(p, 1);
        EXPECT_EQ(visited(count, {}), expected) << count;
    }
    for (std::size_t count = 0; count < std::size(kBell); ++count) {
        EXPECT_EQ(founder_partition_count(count), kBell[count]) << count;
        EXPECT_EQ(founder_partition_orbits(count, 0), kBell[count]) << count;
    }
}

// Past what brute force reaches: the count without listing is the number listed, and the sizes
// still add up to all partitions.
TEST(FounderPartitions, CountWithoutListingAgreesWithTheListForLargerSets) {
    for (int count : {9, 10}) {
        for (int pairs = 0; 2 * pairs <= count; ++pairs) {
            Exchanges exchanges;
            for (int e = 0; e < pairs; ++e) exchanges.emplace_back(2 * e, 2 * e + 1);
            const auto listed = visited(count, exchanges);
            std::size_t total = 0;
            for (const auto& entry : listed) total += entry.second;
            EXPECT_EQ(static_cast<double>(total), kBell[count]);
            EXPECT_EQ(founder_partition_orbits(static_cast<std::size_t>(count), exchanges.size()),
                      static_cast<double>(listed.size()))
                << count << " positions, " << pairs << " exchanges";
        }
    }
}

TEST(FounderPartitions, StopWhenTheVisitSaysSo) {
    int calls = 0;
    EXPECT_FALSE(visit_founder_partitions(5, {{0, 1}}, [&](const std::vector<int>&, std::size_t) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}

}  // namespace
