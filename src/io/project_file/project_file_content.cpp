/*
 * Stores familial-search profiles packed into blocks, each block with one int array in which a
 * typing is its allele count, its system, then its alleles. Add starts a profile and AddTyping
 * fills it. A profile's typings run from its first to the next profile's first, or to the array's
 * end, which is how ForEachTyping and PersonAt find them. Reserve sizes the first block only when
 * called before the first Add.
 */
#include "io/project_file/project_file_content.h"

#include <algorithm>
#include <utility>

namespace project_file {

void PackedProfiles::clear() {
    // Gives the memory back: a large database's profiles are dropped as soon as their records exist.
    std::vector<Block>().swap(blocks_);
    // Resetting these lets a later Reserve size the first block again, and lets ReleaseBefore
    // start again from block 0.
    first_values_ = 0;
    released_blocks_ = 0;
}

void PackedProfiles::Add(std::string name, int sex, bool mixture) {
    // A new block is started only when the last is full, so every block but the last holds exactly
    // kBlockProfiles profiles, which size() and operator[] rely on.
    if (blocks_.empty() || blocks_.back().profiles.size() == kBlockProfiles) {
        Block next;
        if (blocks_.empty()) {
            next.values.reserve(first_values_);
        } else {
            // The blocks of one file are much alike: the next takes room for what the last one held,
            // which keeps nothing unused beside it.
            std::vector<int>& last = blocks_.back().values;
            // For example, 160000 values in a capacity of 200000 leave 40000 spare, more than
            // 20000, so the array is shrunk; the next block then reserves 170000.
            if (last.capacity() - last.size() > last.size() / 8) last.shrink_to_fit();
            next.profiles.reserve(kBlockProfiles);
            next.values.reserve(last.size() + last.size() / 16);
        }
        blocks_.push_back(std::move(next));
    }
    Block& block = blocks_.back();
    block.profiles.push_back(Profile{std::move(name), sex, mixture, block.values.size()});
}

void PackedProfiles::AddTyping(int system, std::span<const int> alleles) {
    // A profile must already have been added, since the typing goes into the last block.
    std::vector<int>& values = blocks_.back().values;
    values.push_back(static_cast<int>(alleles.size()));
    values.push_back(system);
    values.insert(values.end(), alleles.begin(), alleles.end());
}

void PackedProfiles::Add(const Person& person) {
    Add(person.name, person.sex, person.mixture);
    for (const Observation& o : person.dna) AddTyping(o.system, o.alleles);
}

void PackedProfiles::KeepLastTypingPerSystem() {
    if (blocks_.empty()) return;
    std::vector<int>& values = blocks_.back().values;
    const std::size_t first = blocks_.back().profiles.back().first;
    std::vector<std::size_t> starts;  // where each typing of the last profile starts
    for (std::size_t at = first; at < values.size(); at += 2 + static_cast<std::size_t>(values[at]))
        starts.push_back(at);
    std::vector<int> kept;
    for (std::size_t t = 0; t < starts.size(); ++t) {
        const int system = values[starts[t] + 1];
        bool later = false;
        // A typing is kept only when no later one has its system, so systems 4, 7, 4 keep 7 and
        // then the second 4, in that order.
        for (std::size_t u = t + 1; u < starts.size() && !later; ++u) later = values[starts[u] + 1] == system;
        if (later) continue;
        const auto end = values.begin() + static_cast<std::ptrdiff_t>(starts[t] + 2 + static_cast<std::size_t>(values[starts[t]]));
        kept.insert(kept.end(), values.begin() + static_cast<std::ptrdiff_t>(starts[t]), end);
    }
    values.resize(first);
    values.insert(values.end(), kept.begin(), kept.end());
}

void PackedProfiles::Reserve(std::size_t profiles, std::size_t values) {
    blocks_.reserve(profiles / kBlockProfiles + 1);
    // The first block's share of the allele positions; the later blocks take room after it.
    if (blocks_.empty() && profiles > 0)
        first_values_ = values / profiles * std::min(profiles, kBlockProfiles);
}

void PackedProfiles::ReleaseBefore(std::size_t i) {
    // The last block stays: it tells the size.
    for (; released_blocks_ < i / kBlockProfiles && released_blocks_ + 1 < blocks_.size(); ++released_blocks_) {
        std::vector<Profile>().swap(blocks_[released_blocks_].profiles);
        std::vector<int>().swap(blocks_[released_blocks_].values);
    }
}

std::size_t PackedProfiles::TypingCount(std::size_t i) const {
    std::size_t count = 0;
    ForEachTyping(i, [&count](int, std::span<const int>) { ++count; });
    return count;
}

Person PackedProfiles::PersonAt(std::size_t i) const {
    const Profile& profile = (*this)[i];
    Person person;
    person.name = profile.name;
    person.sex = profile.sex;
    person.mixture = profile.mixture;
    ForEachTyping(i, [&person](int system, std::span<const int> alleles) {
        Observation o;
        o.system = system;
        o.alleles.assign(alleles.begin(), alleles.end());
        // A single allele gives it as both allele1 and allele2; no alleles leave both 0.
        o.allele1 = o.alleles.empty() ? 0 : o.alleles[0];
        o.allele2 = o.alleles.size() < 2 ? o.allele1 : o.alleles[1];
        person.dna.push_back(std::move(o));
    });
    return person;
}

}  // namespace project_file
