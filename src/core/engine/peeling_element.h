#pragma once

#include <cstddef>

class branch;
struct system_context;

// An element of a branch of a peeling structure. The elements of a branch are summed over in
// order, each sum nested inside the one before.
class peeling_element {
public:
    peeling_element() = default;
    peeling_element(const peeling_element&) = delete;
    peeling_element& operator=(const peeling_element&) = delete;
    virtual ~peeling_element() = default;

    // Moves into this element's branch every element of `source` that is connected to this element.
    virtual void collect_from(branch& source) = 0;
    virtual void clear_observations() = 0;
    // The value of this element and of every element after it in `owner_branch` (this one at `index`).
    virtual double execute(system_context& ctx, const branch& owner_branch, std::size_t index) = 0;
    virtual bool is_typed() const = 0;

    branch* owner = nullptr;  // the branch that holds this element
};
