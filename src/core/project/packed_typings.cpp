#include "core/project/packed_typings.h"

std::vector<int> PackedTypings::Entry::ToVector() const {
    std::vector<int> out;
    out.reserve(size());
    out.push_back(system());
    for (const Value a : alleles()) out.push_back(a);
    return out;
}

std::size_t PackedTypings::size() const {
    std::size_t n = 0;
    for (std::size_t at = 0; at < values_.size(); at += 2 + values_[at + 1]) ++n;
    return n;
}

bool PackedTypings::Append(int system, std::span<const int> alleles) {
    if (!Fits(system) || !Fits(static_cast<long long>(alleles.size()))) return false;
    for (const int a : alleles)
        if (!Fits(a)) return false;
    values_.push_back(static_cast<Value>(system));
    values_.push_back(static_cast<Value>(alleles.size()));
    for (const int a : alleles) values_.push_back(static_cast<Value>(a));
    return true;
}

bool PackedTypings::Append(std::span<const int> entry) {
    if (entry.empty()) return false;
    return Append(entry[0], entry.subspan(1));
}

bool PackedTypings::Assign(const std::vector<std::vector<int>>& entries) {
    PackedTypings made;
    std::size_t values = 0;
    for (const std::vector<int>& entry : entries) values += 1 + entry.size();
    made.values_.reserve(values);
    for (const std::vector<int>& entry : entries)
        if (!made.Append(entry)) return false;
    values_ = std::move(made.values_);
    return true;
}

std::vector<std::vector<int>> PackedTypings::ToVectors() const {
    std::vector<std::vector<int>> out;
    for (const Entry entry : *this) out.push_back(entry.ToVector());
    return out;
}
