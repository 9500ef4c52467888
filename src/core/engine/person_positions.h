#pragma once

#include <cstddef>
#include <vector>

struct person_node;

// Positions by person: where each person's entry stands in some list. An open-addressing table
// that keeps its storage when entries go, so that a search entering and removing one person's
// typings after another's allocates nothing once the table has grown to the case's size.
class person_positions {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t size() const { return count_; }
    // The person's position, or npos.
    std::size_t find(const person_node* person) const;
    // Records the position unless the person already has one (false then; the first one counts).
    // Growing may throw; the table is then as it was.
    bool insert(const person_node* person, std::size_t position);
    // Forgets the person's position (nothing when it has none).
    void erase(const person_node* person);
    // Every position above `position` one lower: the entry there was taken out of the list.
    void close_gap(std::size_t position);
    // Forgets every position; the storage stays.
    void clear();
    // Room for `count` entries without growing; may throw, the table is then as it was.
    void reserve(std::size_t count);

private:
    struct slot {
        const person_node* person = nullptr;
        std::size_t position = npos;  // npos: free
    };
    std::size_t home(const person_node* person) const;
    void grow(std::size_t capacity);

    std::vector<slot> slots_;  // a power of two, at most half full
    std::size_t count_ = 0;
};
