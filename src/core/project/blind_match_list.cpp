#include "core/project/blind_match_list.h"

#include <array>
#include <string>

#include "core/project/person_record.h"

namespace {

constexpr std::array<const char*, kBlindRelationshipCount> kNames = {
    "Parent-Child", "Siblings", "Half-siblings", "Direct-match", "Cousins", "2nd Cousins"};

// FNV-1a style, 64 bits: order-sensitive and cheap; a stamp only has to notice an edit.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Byte(unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // A whole word at a time: a database of a million persons is stamped in a fraction of a second.
    void Int(long long v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    void Text(const std::string& s) {
        Int(static_cast<long long>(s.size()));
        for (char c : s) Byte(static_cast<unsigned char>(c));
    }
};

}  // namespace

const char* BlindRelationshipName(BlindRelationship relationship) {
    const auto i = static_cast<size_t>(relationship);
    return i < kNames.size() ? kNames[i] : "";
}

bool BlindRelationshipFromName(const std::string& name, BlindRelationship& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<BlindRelationship>(i);
            return true;
        }
    return false;
}

DataSetStamp StampDataSet(const ItemList<PersonRecord>& data_set) {
    Hasher hasher;
    int count = 0;
    for (const PersonRecord& person : data_set) {
        ++count;
        hasher.Text(person.name);
        hasher.Int(person.sex);
        hasher.Int(person.packed ? 1 : 0);
        for (const DnaObservation& obs : person.dna) {
            hasher.Int(obs.system);
            hasher.Int(obs.allele1);
            hasher.Int(obs.allele2);
        }
        for (const PackedTypings::Entry entry : person.packed_entries) {
            hasher.Int(static_cast<long long>(entry.size()));
            for (std::size_t i = 0; i < entry.size(); ++i) hasher.Int(entry[i]);
        }
    }
    return DataSetStamp{&data_set, count, hasher.h};
}
