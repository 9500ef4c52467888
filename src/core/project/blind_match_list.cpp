/*
 * Maps blind-search relationships to and from their display names through one name table indexed
 * by the enum value. It also builds the stamps that tell whether a kept match list still fits its
 * data set and inputs. StampDataSet hashes every person in list order and records the list's
 * address and count. StampBlindSearch hashes the active database and the recipe, then pairs that
 * hash with a fresh data-set stamp.
 */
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
    // An index past the table, from casting an out-of-range value, gives an empty name instead of
    // reading beyond the array.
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
    DataHasher hasher;
    int count = 0;
    for (const PersonRecord& person : data_set) {
        ++count;
        HashPerson(hasher, person);
    }
    return DataSetStamp{&data_set, count, hasher.h};
}

BlindSearchStamp StampBlindSearch(const ProjectData& project, const ItemList<PersonRecord>& data_set,
                                  const BlindSearchRecipe& recipe) {
    DataHasher hasher;
    hasher.Int(static_cast<long long>(HashActiveDatabase(project)));
    // The binding unpacks all six recipe fields, so adding a field to BlindSearchRecipe stops this
    // line compiling until the new field is hashed too.
    const auto& [versus_code, markers, theta, typing_error, dropout, drop_in] = recipe;
    hasher.Int(versus_code);
    hasher.Int(markers);
    for (double v : {theta, typing_error, dropout, drop_in}) hasher.Double(v);
    return BlindSearchStamp{StampDataSet(data_set), hasher.h};
}
