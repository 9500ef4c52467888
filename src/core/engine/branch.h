#pragma once

#include <cstddef>
#include <vector>

class peeling_element;
struct system_context;

// An ordered list of elements whose genotype sums are nested one inside the other. The branch does
// not own its elements: the peeling structure owns every element.
class branch {
public:
    std::vector<peeling_element*> elements;

    bool empty() const { return elements.empty(); }
    void push_front(peeling_element* e);
    void remove(peeling_element* e);

    void clear_observations();
    // Typed elements go to the front (walking the branch once), so their few genotypes are fixed
    // before the untyped persons' full sums.
    void reorder();
    // The nested sum from element i to the end of the branch; 1 past the end.
    double execute_from(system_context& ctx, std::size_t i) const;
};
