/*
 * Maps familial relationships to and from their display names. Also hashes the inputs of a
 * familial search into the stamp that FamilialMatchList compares to tell whether its matches still
 * fit the data.
 */
#include "core/project/familial_match_list.h"

#include <array>

#include "core/project/data_hash.h"

namespace {

// Indexed by the enum's values, so this order must follow FamilialRelationship.
constexpr std::array<const char*, kFamilialRelationshipCount> kNames = {
    "Parent-child", "Siblings", "Half-siblings", "Cousins", "Double-cousins", "Direct-match"};

}  // namespace

const char* FamilialRelationshipName(FamilialRelationship relationship) {
    const auto i = static_cast<size_t>(relationship);
    return i < kNames.size() ? kNames[i] : "";
}

// On no match, out is left unchanged.
bool FamilialRelationshipFromName(const std::string& name, FamilialRelationship& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<FamilialRelationship>(i);
            return true;
        }
    return false;
}

FamilialSearchStamp StampFamilialSearch(const ProjectData& project, const ItemList<PersonRecord>& database,
                                        const ItemList<PersonRecord>& profiles, const FamilialSearchSettings& settings) {
    DataHasher hasher;
    hasher.Int(static_cast<long long>(HashActiveDatabase(project)));
    // Binding all eight members fails to compile when the settings gain a member, so a new setting
    // cannot be left out of the hash unnoticed.
    const auto& [relationship_names, versus_code, threshold, theta, typing_error, dropout, drop_in, markers] = settings;
    hasher.Int(static_cast<long long>(relationship_names.size()));
    for (const std::string& name : relationship_names) hasher.Text(name);
    hasher.Int(versus_code);
    hasher.Int(markers);
    for (double v : {threshold, theta, typing_error, dropout, drop_in}) hasher.Double(v);
    return FamilialSearchStamp{StampDataSet(database), StampDataSet(profiles), hasher.h};
}
