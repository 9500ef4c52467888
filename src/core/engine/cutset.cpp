#include "core/engine/cutset.h"

#include <new>

#include "core/engine/branch.h"
#include "core/engine/pers.h"

void cutset::collect_from(branch& source) {
    for (pers* p : cut_persons) p->collect_from(source);
}

bool cutset::prepare(int n) {
    if (n < 1) return false;
    long entries = 1;
    for (std::size_t i = 0; i < 2 * cut_persons.size(); ++i) {
        if (entries > kMaxMemoEntries / n) return false;
        entries *= n;
    }
    try {
        memo.assign(static_cast<std::size_t>(entries), -1.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (branch* b : branches)
        if (!b->prepare(n)) return false;
    return true;
}

void cutset::release() {
    // A small table stays allocated for the next system; a large one is given back.
    constexpr std::size_t kKeptMemoEntries = 1024;
    memo.clear();
    if (memo.capacity() > kKeptMemoEntries) memo.shrink_to_fit();
    for (branch* b : branches) b->release();
}

void cutset::clear_observations() {
    for (pers* p : cut_persons) p->clear_observations();
    for (branch* b : branches) b->clear_observations();
}

void cutset::reorder() {
    for (branch* b : branches) b->reorder();
}
