#include "core/engine/person_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/engine/person_node.h"

namespace {

// Every person of the pool: its position in the list, or npos when it is not in it.
void ExpectPositions(const person_positions& index, const std::vector<person_node>& pool,
                     const std::vector<const person_node*>& list) {
    ASSERT_EQ(index.size(), list.size());
    for (const person_node& p : pool) {
        const auto it = std::find(list.begin(), list.end(), &p);
        const std::size_t expected = it == list.end() ? person_positions::npos : static_cast<std::size_t>(it - list.begin());
        ASSERT_EQ(index.find(&p), expected);
    }
}

// A list of persons that grows at the end and loses entries anywhere, as a system's genotypes do;
// the index follows it through growth, removals in clusters of colliding entries, and clearing.
TEST(PersonPositions, FollowsAListThroughAppendsAndRemovalsAnywhere) {
    std::vector<person_node> pool(300);
    std::mt19937 rng(7);
    person_positions index;
    std::vector<const person_node*> list;
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 3000; ++step) {
            const person_node* p = &pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
            const auto it = std::find(list.begin(), list.end(), p);
            if (it == list.end() && (list.size() < 40 || rng() % 3 != 0)) {
                ASSERT_TRUE(index.insert(p, list.size()));
                list.push_back(p);
            } else if (it != list.end()) {
                EXPECT_FALSE(index.insert(p, 0));  // the first position counts
                const std::size_t at = static_cast<std::size_t>(it - list.begin());
                index.erase(p);
                index.close_gap(at);
                list.erase(it);
            }
            if (step % 97 == 0) ExpectPositions(index, pool, list);
        }
        ExpectPositions(index, pool, list);
        // The last entry out and in again, as a search tries one person after another.
        for (int k = 0; k < 50 && !list.empty(); ++k) {
            const person_node* last = list.back();
            index.erase(last);
            list.pop_back();
            ExpectPositions(index, pool, list);
            ASSERT_TRUE(index.insert(last, list.size()));
            list.push_back(last);
        }
        index.clear();
        list.clear();
        ExpectPositions(index, pool, list);
    }
}

}  // namespace
