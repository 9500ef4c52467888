// Building peeling structures: components, cut sets and memo table limits.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "core/engine/peeling_structure.h"
#include "core/engine/person_node.h"

namespace {

std::string id_of(std::size_t i) {
    std::string id(1, 'P');
    id += std::to_string(i);
    return id;
}

// A person list built from (sex, father index, mother index) rows; ids "P0", "P1", ...
struct Family {
    person_list persons;
    explicit Family(const std::vector<std::array<int, 3>>& rows) {
        Code c = Code::Ok;
        for (std::size_t i = 0; i < rows.size(); ++i) persons.add_node(id_of(i), rows[i][0], c);
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (int parent : {rows[i][1], rows[i][2]})
                if (parent >= 0) persons.link_parent(id_of(parent), id_of(i), c);
    }
    pers* el(int i) const { return persons.at(i).element; }
};

std::vector<std::string> names(const branch& b) {
    std::vector<std::string> out;
    for (peeling_element* e : b.elements) {
        if (auto* p = dynamic_cast<pers*>(e))
            out.push_back(p->node->id);
        else
            out.push_back("cutset");
    }
    return out;
}

TEST(PeelingStructure, SplitGivesOneBranchPerFamily) {
    // Trio 0, 1 -> 2 and an unrelated pair 3 -> 4.
    Family f({{{1, -1, -1}}, {{0, -1, -1}}, {{0, 0, 1}}, {{1, -1, -1}}, {{0, 3, -1}}});
    {
        peeling_structure whole(f.persons, false);
        ASSERT_EQ(whole.root().branches.size(), 1u);
        EXPECT_EQ(names(*whole.root().branches[0]), (std::vector<std::string>{"P4", "P3", "P2", "P1", "P0"}));
    }
    EXPECT_EQ(f.el(0), nullptr);  // the structure's end clears the persons' elements
    peeling_structure split(f.persons, true);
    ASSERT_EQ(split.root().branches.size(), 2u);
    std::size_t total = 0;
    for (branch* b : split.root().branches) {
        total += b->elements.size();
        EXPECT_EQ(b->owner, &split.root());
    }
    EXPECT_EQ(total, 5u);
}

TEST(PeelingStructure, ALeafCutPersonDissolves) {
    // 0 father of 1; 1 has no children.
    Family f({{{1, -1, -1}}, {{0, 0, -1}}});
    peeling_structure s(f.persons, true);
    ASSERT_TRUE(s.add_cut_person(*f.el(1)));
    s.close_cut_set();
    ASSERT_EQ(s.root().branches.size(), 1u);
    EXPECT_EQ(names(*s.root().branches[0]), (std::vector<std::string>{"P1", "P0"}));
    EXPECT_EQ(f.el(1)->cut_of, nullptr);
}

TEST(PeelingStructure, ACutPersonBetweenTwoPartsMakesACutSet) {
    // 0 and 1 are the parents of 2: the child separates father and mother.
    Family f({{{1, -1, -1}}, {{0, -1, -1}}, {{0, 0, 1}}});
    peeling_structure s(f.persons, true);
    ASSERT_TRUE(s.add_cut_person(*f.el(2)));
    s.close_cut_set();
    ASSERT_EQ(s.root().branches.size(), 1u);
    const branch& outer = *s.root().branches[0];
    ASSERT_EQ(outer.elements.size(), 2u);
    auto* cut = dynamic_cast<cutset*>(outer.elements[1]);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->cut_persons, std::vector<pers*>{f.el(2)});
    ASSERT_EQ(cut->branches.size(), 1u);
    EXPECT_EQ(cut->branches[0]->elements.size(), 1u);
    // The part with the branch's first element stays beside the cut set, the other goes inside it.
    const std::set<std::string> parts{names(outer)[0], names(*cut->branches[0])[0]};
    EXPECT_EQ(parts, (std::set<std::string>{"P0", "P1"}));
    EXPECT_EQ(f.el(2)->home(), &outer);
}

TEST(PeelingStructure, AnotherCutPersonOfTheSameBranchWaitsForTheClose) {
    Family f({{{1, -1, -1}}, {{0, -1, -1}}, {{0, 0, 1}}, {{1, -1, -1}}});
    peeling_structure s(f.persons, false);
    ASSERT_TRUE(s.add_cut_person(*f.el(2)));
    EXPECT_TRUE(s.add_cut_person(*f.el(2)));  // already in the cut set under construction
    s.close_cut_set();
    EXPECT_FALSE(s.add_cut_person(*f.el(2)));  // a cut person of another cut set
}

TEST(PeelingStructure, MemoTableLimit) {
    Family f({{{1, -1, -1}}, {{0, -1, -1}}, {{0, 0, 1}}});
    peeling_structure s(f.persons, true);
    ASSERT_TRUE(s.add_cut_person(*f.el(2)));
    s.close_cut_set();
    cutset* cut = f.el(2)->cut_of;
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(s.root().prepare(182));
    s.root().release();
    ASSERT_TRUE(s.root().prepare(181));
    EXPECT_EQ(cut->memo.size(), 32761u);
    EXPECT_EQ(cut->memo[100], -1.0);
    s.root().release();
    EXPECT_TRUE(cut->memo.empty());
}

}  // namespace
