/*
 * Collects change phrases in the order they are first added. A single change gets an entry of its
 * own, while changes of one kind share an entry found through kinds_. That shared entry holds its
 * whole phrases up to one past kNamedWhole, plus a count. Items then gives each kind either those
 * phrases or one counted phrase.
 */
#include "io/project_file/project_file_change_list.h"

#include <utility>

namespace project_file {

void ChangeList::Add(std::string item) {
    Entry entry;
    entry.whole.push_back(std::move(item));
    entry.count = 1;
    entries_.push_back(std::move(entry));
}

void ChangeList::Add(const ChangeKind& kind, const std::function<std::string()>& whole) {
    // The key leaves out example, so kinds differing only there share the first one's entry. A new
    // key points at the index the entry is about to take.
    const auto [at, added] = kinds_.emplace(std::make_pair(kind.what, kind.many), entries_.size());
    if (added) {
        Entry entry;
        entry.kind = kind;
        entry.counted = true;
        entries_.push_back(std::move(entry));
    }
    Entry& entry = entries_[at->second];
    // One more than is named whole: the first stays as the counted item's example.
    if (entry.whole.size() <= kNamedWhole) entry.whole.push_back(whole());
    ++entry.count;
}

std::vector<std::string> ChangeList::Items() const {
    std::vector<std::string> items;
    for (const Entry& entry : entries_) {
        // With kNamedWhole 3, a kind met three times lists its three phrases. Met five times, it
        // gives one item: "the name of 5 reference families, such as " and then its first phrase.
        if (!entry.counted || entry.count <= kNamedWhole) {
            items.insert(items.end(), entry.whole.begin(), entry.whole.end());
            continue;
        }
        const ChangeKind& kind = entry.kind;
        items.push_back((kind.what.empty() ? "" : kind.what + " ") + std::to_string(entry.count) + " " + kind.many +
                        (kind.example ? ", such as " + entry.whole.front() : ""));
    }
    return items;
}

}  // namespace project_file
