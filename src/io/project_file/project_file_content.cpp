#include "io/project_file/project_file_content.h"

#include <utility>

namespace project_file {

void PackedProfiles::clear() {
    // Gives the memory back: a large database's profiles are dropped as soon as their records exist.
    std::vector<Profile>().swap(profiles_);
    std::vector<int>().swap(values_);
}

void PackedProfiles::Add(std::string name, int sex, bool mixture) {
    profiles_.push_back(Profile{std::move(name), sex, mixture, values_.size()});
}

void PackedProfiles::AddTyping(int system, std::span<const int> alleles) {
    values_.push_back(static_cast<int>(alleles.size()));
    values_.push_back(system);
    values_.insert(values_.end(), alleles.begin(), alleles.end());
}

void PackedProfiles::Add(const Person& person) {
    Add(person.name, person.sex, person.mixture);
    for (const Observation& o : person.dna) AddTyping(o.system, o.alleles);
}

void PackedProfiles::KeepLastTypingPerSystem() {
    if (profiles_.empty()) return;
    const std::size_t first = profiles_.back().first;
    std::vector<std::size_t> starts;  // where each typing of the last profile starts
    for (std::size_t at = first; at < values_.size(); at += 2 + static_cast<std::size_t>(values_[at]))
        starts.push_back(at);
    std::vector<int> kept;
    for (std::size_t t = 0; t < starts.size(); ++t) {
        const int system = values_[starts[t] + 1];
        bool later = false;
        for (std::size_t u = t + 1; u < starts.size() && !later; ++u) later = values_[starts[u] + 1] == system;
        if (later) continue;
        const auto end = values_.begin() + static_cast<std::ptrdiff_t>(starts[t] + 2 + static_cast<std::size_t>(values_[starts[t]]));
        kept.insert(kept.end(), values_.begin() + static_cast<std::ptrdiff_t>(starts[t]), end);
    }
    values_.resize(first);
    values_.insert(values_.end(), kept.begin(), kept.end());
}

void PackedProfiles::Reserve(std::size_t profiles, std::size_t values) {
    profiles_.reserve(profiles);
    values_.reserve(values);
}

std::size_t PackedProfiles::TypingCount(std::size_t i) const {
    std::size_t count = 0;
    ForEachTyping(i, [&count](int, std::span<const int>) { ++count; });
    return count;
}

Person PackedProfiles::PersonAt(std::size_t i) const {
    const Profile& profile = profiles_[i];
    Person person;
    person.name = profile.name;
    person.sex = profile.sex;
    person.mixture = profile.mixture;
    ForEachTyping(i, [&person](int system, std::span<const int> alleles) {
        Observation o;
        o.system = system;
        o.alleles.assign(alleles.begin(), alleles.end());
        o.allele1 = o.alleles.empty() ? 0 : o.alleles[0];
        o.allele2 = o.alleles.size() < 2 ? o.allele1 : o.alleles[1];
        person.dna.push_back(std::move(o));
    });
    return person;
}

}  // namespace project_file
