#include "core/project/blind_match_list.h"

#include <array>
#include <string>

#include "core/project/data_hash.h"
#include "core/project/person_record.h"

namespace {

constexpr std::array<const char*, kBlindRelationshipCount> kNames = {
    "Parent-Child", "Siblings", "Half-siblings", "Direct-match", "Cousins", "2nd Cousins"};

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

void HashPerson(DataHasher& hasher, const PersonRecord& person) {
    hasher.Text(person.name);
    hasher.Int(person.sex);
    hasher.Int(person.year_of_birth);
    hasher.Int((person.packed ? 1 : 0) | (person.is_child ? 2 : 0) | (person.consider_dropout ? 4 : 0) |
               (person.mixture ? 8 : 0));
    for (const DnaObservation& obs : person.dna) {
        hasher.Int(obs.system);
        hasher.Int(obs.allele1);
        hasher.Int(obs.allele2);
        hasher.Int(static_cast<long long>(obs.alleles.size()));
        for (int allele : obs.alleles) hasher.Int(allele);
    }
    for (const PackedTypings::Entry entry : person.packed_entries) {
        hasher.Int(static_cast<long long>(entry.size()));
        for (std::size_t i = 0; i < entry.size(); ++i) hasher.Int(entry[i]);
    }
}

DataSetStamp StampDataSet(const ItemList<PersonRecord>& data_set) {
    DataHasher hasher;
    int count = 0;
    for (const PersonRecord& person : data_set) {
        ++count;
        HashPerson(hasher, person);
    }
    return DataSetStamp{&data_set, count, hasher.h};
}
