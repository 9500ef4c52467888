// Building peeling structures: one branch per connected component.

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
        auto* p = dynamic_cast<pers*>(e);
        out.push_back(p != nullptr ? p->node->id : "?");
    }
    return out;
}

TEST(PeelingStructure, SplitGivesOneBranchPerFamily) {
    // Trio 0, 1 -> 2 and an unrelated pair 3 -> 4.
    Family f({{{1, -1, -1}}, {{0, -1, -1}}, {{0, 0, 1}}, {{1, -1, -1}}, {{0, 3, -1}}});
    {
        peeling_structure whole(f.persons, false);
        ASSERT_EQ(whole.branches().size(), 1u);
        EXPECT_EQ(names(*whole.branches()[0]), (std::vector<std::string>{"P4", "P3", "P2", "P1", "P0"}));
    }
    EXPECT_EQ(f.el(0), nullptr);  // the structure's end clears the persons' elements
    peeling_structure split(f.persons, true);
    ASSERT_EQ(split.branches().size(), 2u);
    std::set<std::set<std::string>> families;
    for (branch* b : split.branches()) {
        const std::vector<std::string> n = names(*b);
        for (peeling_element* e : b->elements) EXPECT_EQ(e->owner, b);
        families.insert(std::set<std::string>(n.begin(), n.end()));
    }
    EXPECT_EQ(families, (std::set<std::set<std::string>>{{"P0", "P1", "P2"}, {"P3", "P4"}}));
}

}  // namespace
