/*
 * Maps person node addresses to list positions in a linear-probing table over a power-of-two slot
 * vector, where a slot with position npos is free. Each lookup, insert and erase starts at home()
 * and steps forward with wrap-around. Insert reserves first, so the table stays at most half full
 * and every probe reaches a free slot. Erase shifts later entries back rather than leaving
 * markers, and close_gap renumbers positions after a list removal.
 */
#include "core/engine/person_positions.h"

#include <cstdint>
#include <utility>

std::size_t person_positions::home(const person_node* person) const {
    // Fibonacci hashing of the address; nodes are aligned, so its low bits say little.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(person));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

std::size_t person_positions::find(const person_node* person) const {
    // This also covers a never-grown, empty slot vector, where the mask below would be
    // meaningless.
    if (count_ == 0) return npos;
    const std::size_t mask = slots_.size() - 1;
    // The loop ends because the table is at most half full, so a free slot always follows.
    for (std::size_t i = home(person);; i = (i + 1) & mask) {
        const slot& s = slots_[i];
        if (s.position == npos) return npos;
        if (s.person == person) return s.position;
    }
}

void person_positions::grow(std::size_t capacity) {
    // Allocating before the swap leaves slots_ untouched if it throws; every entry is placed again
    // because home() depends on the size.
    std::vector<slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const slot& s : old) {
        if (s.position == npos) continue;
        std::size_t i = home(s.person);
        while (slots_[i].position != npos) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void person_positions::reserve(std::size_t count) {
    std::size_t capacity = slots_.empty() ? 8 : slots_.size();
    while (capacity < 2 * count) capacity *= 2;
    if (capacity != slots_.size()) grow(capacity);
}

bool person_positions::insert(const person_node* person, std::size_t position) {
    if (find(person) != npos) return false;
    // Growth comes before placing, because it rehashes and may move this person's home slot.
    reserve(count_ + 1);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(person);
    while (slots_[i].position != npos) i = (i + 1) & mask;
    slots_[i] = {person, position};
    ++count_;
    return true;
}

void person_positions::erase(const person_node* person) {
    if (count_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(person);
    while (slots_[i].position != npos && slots_[i].person != person) i = (i + 1) & mask;
    if (slots_[i].position == npos) return;
    // Entries behind the freed slot whose probe passed it move back into it, so that every
    // lookup still meets its entry before a free slot.
    for (std::size_t j = (i + 1) & mask; slots_[j].position != npos; j = (j + 1) & mask) {
        const std::size_t k = home(slots_[j].person);
        // With i=2 and j=4, an entry whose home is 1 probed past the gap and moves to 2, while one
        // whose home is 3 stays. The second branch is the same test once j has wrapped past the
        // end.
        const bool passed = i <= j ? (k <= i || k > j) : (k <= i && k > j);
        if (!passed) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = slot{};
    --count_;
}

// Walks every slot, so its cost follows the capacity rather than the count.
void person_positions::close_gap(std::size_t position) {
    for (slot& s : slots_)
        if (s.position != npos && s.position > position) --s.position;
}

void person_positions::clear() {
    if (count_ == 0) return;
    for (slot& s : slots_) s = slot{};
    count_ = 0;
}
