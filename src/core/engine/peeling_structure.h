#pragma once

#include <memory>
#include <vector>

#include "core/engine/branch.h"
#include "core/engine/evaluation.h"
#include "core/engine/pers.h"

class person_list;

// The persons of one likelihood pass arranged for the nested enumeration: branches of persons
// whose values multiply to the probability of the observations. Owns every person element and
// branch; branches hold plain pointers into that storage. Building sets each person node's element
// pointer; destruction clears them again.
class peeling_structure {
public:
    // One branch holding every person of the list (in reverse list order); with `split` that branch
    // is split into connected components.
    peeling_structure(const person_list& persons, bool split);
    // The same structure built again over the list as it is now, in the storage of the last build,
    // so that a search computing one hypothesis after another allocates nothing for it.
    void rebuild(const person_list& persons, bool split);
    // Lets go of the persons (their nodes no longer point at elements); the storage stays for the
    // next build. Safe on a build that stopped halfway.
    void release();
    ~peeling_structure();
    peeling_structure(const peeling_structure&) = delete;
    peeling_structure& operator=(const peeling_structure&) = delete;

    // The branches to multiply, in the order their values are multiplied.
    const std::vector<branch*>& branches() const { return roots_; }
    // Scratch of the evaluation, kept for the systems of the pass.
    system_context& context() { return context_; }
    bool split() const { return split_; }

    // The evaluation moves typed elements forward per system; it remembers the order once the
    // structure is complete and restores it before each further system, so that no system's sums
    // depend on the systems evaluated before it.
    void remember_order();
    void restore_order();
    void clear_observations();

private:
    void build(const person_list& persons);
    branch* new_branch();
    void split_components();

    // Elements and branches of the current build are the first used_persons_ and used_branches_;
    // those behind them are kept from earlier builds for the next.
    std::vector<std::unique_ptr<pers>> persons_;
    std::vector<std::unique_ptr<branch>> branches_;
    std::size_t used_persons_ = 0;
    std::size_t used_branches_ = 0;
    std::vector<branch*> roots_;
    bool split_ = false;
    system_context context_;
    std::vector<std::vector<peeling_element*>> remembered_;  // per used branch in branches_ order
    bool order_remembered_ = false;
};
