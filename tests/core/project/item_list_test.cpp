/*
 * Tests an owning list of heap items addressed by positions counted from 1, where position 0,
 * negative positions and positions past the end name no item. Tracked raises a shared counter when
 * built and lowers it when destroyed, so each test can prove that removing, clearing, moving or
 * destroying the list frees exactly the items it should, and that Release hands one over instead.
 * Values reads the list through its iterators; comparing that with GetAt checks the links against
 * the positions. The random test replays every kind of edit on a vector and compares the two after
 * each step.
 */
#include "core/project/item_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts how many items are alive, so that the tests see every destruction.
struct Tracked {
    // The counter is held by pointer and must outlive every Tracked that points to it.
    explicit Tracked(std::string v, int* alive_count) : value(std::move(v)), alive(alive_count) { ++*alive; }
    ~Tracked() { --*alive; }
    std::string value;
    int* alive;
};

std::vector<std::string> Values(const ItemList<Tracked>& list) {
    std::vector<std::string> out;
    for (const Tracked& t : list) out.push_back(t.value);
    return out;
}

using Strings = std::vector<std::string>;

TEST(ItemList, NewListIsEmptyAndPositionZeroIsNone) {
    ItemList<Tracked> list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
}

TEST(ItemList, InsertionOrder) {
    int alive = 0;
    ItemList<Tracked> list;
    list.Append(new Tracked("a", &alive));
    list.Append(new Tracked("b", &alive));
    list.Append(new Tracked("c", &alive));
    // Inserting at k makes the new item item k, so position 1 puts it before the old first item.
    list.InsertAt(1, new Tracked("x", &alive));
    EXPECT_EQ(Values(list), (Strings{"x", "a", "b", "c"}));
    list.InsertAt(3, new Tracked("y", &alive));  // between the old items 2 and 3 (a and b)
    EXPECT_EQ(Values(list), (Strings{"x", "a", "y", "b", "c"}));
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetAt(3)->value, "y");
    EXPECT_EQ(list.GetAt(5)->value, "c");
    // Past the end there is no item, never a crash.
    EXPECT_EQ(list.GetAt(6), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    // Inserting at count + 1 (or beyond) appends.
    list.InsertAt(6, new Tracked("z", &alive));
    list.InsertAt(100, new Tracked("w", &alive));
    EXPECT_EQ(Values(list), (Strings{"x", "a", "y", "b", "c", "z", "w"}));
    EXPECT_EQ(alive, 7);
}

TEST(ItemList, InsertIntoEmptyListMakesTheOnlyItem) {
    int alive = 0;
    ItemList<Tracked> list;
    // Any position past the end appends, and in an empty list that makes the only item.
    list.InsertAt(5, new Tracked("x", &alive));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(1)->value, "x");
    EXPECT_EQ(list.First(), list.Last());
}

TEST(ItemList, RemoveKeepsOrderAndDestroysTheItem) {
    int alive = 0;
    ItemList<Tracked> list;
    for (const char* v : {"a", "b", "c", "d"}) list.Append(new Tracked(v, &alive));
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_EQ(Values(list), (Strings{"b", "c", "d"}));
    EXPECT_EQ(list.First()->item->value, "b");
    EXPECT_EQ(list.First()->prev, nullptr);
    EXPECT_TRUE(list.RemoveAt(3));
    EXPECT_EQ(Values(list), (Strings{"b", "c"}));
    EXPECT_EQ(list.Last()->item->value, "c");
    EXPECT_EQ(list.Last()->next, nullptr);
    EXPECT_FALSE(list.RemoveAt(3));  // out of range: nothing happens
    // Positions start at 1, so 0 names no item and the call removes nothing.
    EXPECT_FALSE(list.RemoveAt(0));
    EXPECT_EQ(alive, 2);
    // The return values go unchecked here; alive reaching 0 shows each removal destroyed its item.
    list.RemoveAt(2);
    list.RemoveAt(1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(alive, 0);
    list.Append(new Tracked("again", &alive));
    EXPECT_EQ(Values(list), (Strings{"again"}));
}

TEST(ItemList, DestroyingTheListDestroysEveryItem) {
    int alive = 0;
    {
        ItemList<Tracked> list;
        for (int i = 0; i < 10; ++i) list.Append(new Tracked(std::to_string(i), &alive));
        EXPECT_EQ(alive, 10);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ItemList, ReleaseHandsTheItemOver) {
    int alive = 0;
    ItemList<Tracked> list;
    list.Append(new Tracked("a", &alive));
    list.Append(new Tracked("b", &alive));
    // The node leaves the list but the item lives on in b, so alive stays at 2 until b is
    // destroyed.
    std::unique_ptr<Tracked> b = list.Release(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, "b");
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(list.Release(5), nullptr);
}

TEST(ItemList, MovingTransfersOwnership) {
    int alive = 0;
    ItemList<Tracked> a;
    a.Append(new Tracked("a", &alive));
    ItemList<Tracked> b(std::move(a));
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(Values(b), (Strings{"a"}));
    ItemList<Tracked> c;
    c.Append(new Tracked("c", &alive));
    // Move assignment destroys the item c held before, which is why alive ends at 1 and not 2.
    c = std::move(b);
    EXPECT_EQ(Values(c), (Strings{"a"}));
    EXPECT_EQ(alive, 1);
}

// The count comes from the head without walking the nodes, so every way of adding or removing
// items must keep it exact: a random mix of them, checked against a vector after each step.
TEST(ItemList, HeadCountStaysExactThroughEveryEdit) {
    int alive = 0;
    ItemList<Tracked> list;
    std::vector<std::string> model;
    // A fixed seed makes every run take the same steps, so a failing step number can be replayed.
    std::mt19937 rng(12);
    for (int step = 0; step < 4000; ++step) {
        const std::string value = std::to_string(step);
        const int size = static_cast<int>(model.size());
        // n runs from 0 to size + 1, so the edits also try both out-of-range ends.
        const int n = std::uniform_int_distribution<int>(0, size + 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
            case 0:
            case 1:
                list.Append(new Tracked(value, &alive));
                model.push_back(value);
                break;
            case 2:
                list.InsertAt(n, new Tracked(value, &alive));
                // Mirrors InsertAt: n of 0 or 1 inserts at the front, n past the size or an empty
                // list appends. With three items and n = 2, the value goes to vector index 1,
                // before the old item 2.
                model.insert(size == 0 || n > size ? model.end() : model.begin() + std::max(n, 1) - 1, value);
                break;
            case 3:
                // RemoveAt succeeds only for n from 1 to size, so n - 1 is then a valid vector
                // index.
                if (list.RemoveAt(n)) model.erase(model.begin() + n - 1);
                break;
            case 4:
                // The released unique_ptr is a temporary, destroyed at the end of this statement,
                // so alive still drops with the model.
                if (list.Release(n)) model.erase(model.begin() + n - 1);
                break;
            case 5: {
                // Removes every item whose value ends in the digit n % 10; for example, n = 13
                // removes the values ending in 3.
                const char last = static_cast<char>('0' + n % 10);
                list.RemoveIf([last](const Tracked& t) { return t.value.back() == last; });
                std::erase_if(model, [last](const std::string& v) { return v.back() == last; });
                break;
            }
            case 6:
                // Only on steps that are multiples of 500 and draw case 6 is the list moved out
                // and back.
                if (step % 500 == 0) {
                    ItemList<Tracked> moved(std::move(list));
                    EXPECT_EQ(list.GetCount(), 0);
                    list = std::move(moved);
                }
                if (step % 997 == 0) {
                    list.RemoveAll();
                    model.clear();
                }
                break;
        }
        ASSERT_EQ(list.GetCount(), static_cast<int>(model.size())) << "step " << step;
        // alive matching the model proves that no removed item was leaked and no kept item was
        // destroyed.
        ASSERT_EQ(alive, static_cast<int>(model.size()));
        // Positional access agrees with the links: the first, the last and one position between.
        if (!model.empty())
            for (const int k : {1, static_cast<int>(model.size()), 1 + n % static_cast<int>(model.size())}) {
                // Checks the first position, the last and one chosen from n, so the walk to a
                // middle position is tested as well as the ends.
                ASSERT_NE(list.GetAt(k), nullptr) << "step " << step;
                ASSERT_EQ(list.GetAt(k)->value, model[static_cast<std::size_t>(k - 1)]) << "step " << step;
            }
        ASSERT_EQ(list.GetAt(static_cast<int>(model.size()) + 1), nullptr);
    }
    EXPECT_EQ(Values(list), model);
    for (int k = 1; k <= list.GetCount(); ++k) EXPECT_EQ(list.GetAt(k)->value, model[static_cast<std::size_t>(k - 1)]);
}

// A condition that throws part way leaves the items it removed removed and every other item in
// its place, by position as by the links.
TEST(ItemList, RemoveIfThatThrowsKeepsPositionsAndLinksTogether) {
    int alive = 0;
    ItemList<Tracked> list;
    for (const char* v : {"a", "x", "b", "x", "c", "x"}) list.Append(new Tracked(v, &alive));
    int asked = 0;
    EXPECT_THROW(list.RemoveIf([&asked](const Tracked& t) {
        // The fourth call throws, after a, x and b have been judged.
        if (++asked == 4) throw std::runtime_error("stop");
        return t.value == "x";
    }),
                 std::runtime_error);
    // "a" kept, the first "x" removed, "b" kept; the rest was not looked at.
    EXPECT_EQ(Values(list), (Strings{"a", "b", "x", "c", "x"}));
    ASSERT_EQ(list.GetCount(), 5);
    // Each position must give the same item that iteration reaches at that place.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(list.GetAt(k)->value, Values(list)[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(list.GetAt(6), nullptr);
    EXPECT_EQ(alive, 5);
}

TEST(ItemList, IteratorsWalkBothWays) {
    int alive = 0;
    ItemList<Tracked> list;
    for (const char* v : {"a", "b", "c"}) list.Append(new Tracked(v, &alive));
    auto it = list.end();
    // Stepping back from end() gives the last item.
    --it;
    EXPECT_EQ(it->value, "c");
    --it;
    EXPECT_EQ(it->value, "b");
    // IndexOf and Remove take the item's address and return its position, here 2 for "b".
    EXPECT_EQ(list.IndexOf(&*it), 2);
    EXPECT_EQ(list.Remove(&*it), 2);
    EXPECT_EQ(Values(list), (Strings{"a", "c"}));
}

}  // namespace
