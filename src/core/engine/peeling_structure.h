#pragma once

#include <memory>
#include <vector>

#include "core/engine/branch.h"
#include "core/engine/cutset.h"
#include "core/engine/evaluation.h"
#include "core/engine/pers.h"

class person_list;

// The persons of one likelihood pass arranged for evaluation: nested branches of persons and cut sets.
// Owns every element and branch; lists hold plain pointers into that storage. Building sets each
// person node's element pointer; destruction clears them again.
class peeling_structure {
public:
    // One branch holding every person of the list (in reverse list order); with `split` the root's
    // branch is split into connected components.
    peeling_structure(const person_list& persons, bool split);
    ~peeling_structure();
    peeling_structure(const peeling_structure&) = delete;
    peeling_structure& operator=(const peeling_structure&) = delete;

    cutset& root() { return *root_; }
    // Scratch of the evaluation, kept for the systems of the pass.
    system_context& context() { return context_; }
    bool split() const { return split_; }

    // The evaluation moves typed elements forward per system; it remembers the order once the
    // structure is complete and restores it before each further system, so that no system's sums
    // depend on the systems evaluated before it.
    void remember_order();
    void restore_order();

    // Makes p a cut person of the cut set under construction; false on refusal.
    bool add_cut_person(pers& p);
    // Finishes the cut set under construction: its branches become what the cut person separates
    // from the rest, or it dissolves when the person separates nothing.
    void close_cut_set();

    void split_components(cutset& c);

private:
    branch* new_branch();
    cutset* new_cutset();
    peeling_element* find_relative_element(const cutset& outer, const branch& q);

    std::vector<std::unique_ptr<pers>> persons_;
    std::vector<std::unique_ptr<branch>> branches_;
    std::vector<std::unique_ptr<cutset>> cutsets_;
    cutset* root_ = nullptr;
    bool split_ = false;
    system_context context_;
    std::vector<std::vector<peeling_element*>> remembered_;  // per branch in branches_ order
    cutset* building_ = nullptr;         // the cut set under construction
    branch* building_branch_ = nullptr;  // the branch its cut person came from
};
