// The cache an engine keeps between eliminations: the planned orders, spare tables and the
// scratch vectors of the last elimination.
#include "core/engine/allele_elimination_internal.h"

#include <cstdint>

elimination_cache::elimination_cache() : workspace_(std::make_unique<workspace>()) {}
elimination_cache::~elimination_cache() = default;

const elimination_cache::plan* elimination_cache::find(const std::vector<int>& key) const {
    const auto it = plans_.find(key);
    return it == plans_.end() ? nullptr : &it->second;
}

const elimination_cache::plan& elimination_cache::store(const std::vector<int>& key, plan p) {
    if (plans_.size() >= kMaxPlans) plans_.clear();
    return plans_.insert_or_assign(key, std::move(p)).first->second;
}

std::vector<double> elimination_cache::take_table(std::size_t entries, bool zeros) {
    if (spare_.empty()) return std::vector<double>(entries);
    // The latest spare table with room enough, so that the table is not allocated again; else the
    // latest one, grown.
    std::size_t pick = spare_.size() - 1;
    for (std::size_t i = spare_.size(); i-- > 0;)
        if (spare_[i].capacity() >= entries) {
            pick = i;
            break;
        }
    std::swap(spare_[pick], spare_.back());
    std::vector<double> table = std::move(spare_.back());
    spare_.pop_back();
    if (zeros)
        table.assign(entries, 0.0);  // the contents of a new table
    else
        table.resize(entries);  // the caller writes every entry
    return table;
}

void elimination_cache::give_back(std::vector<double>&& table) noexcept {
    if (table.capacity() == 0 || table.capacity() > kMaxSpareEntries || spare_.size() >= kMaxSpareTables) return;
    try {
        spare_.push_back(std::move(table));
    } catch (...) {
        // Not kept: the storage is simply freed.
    }
}

std::size_t elimination_cache::key_hash::operator()(const std::vector<int>& key) const {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int v : key) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(h);
}
