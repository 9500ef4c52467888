#include "core/project/familial_match_list.h"

#include <array>

namespace {

constexpr std::array<const char*, kFamilialRelationshipCount> kNames = {
    "Parent-child", "Siblings", "Half-siblings", "Cousins", "Double-cousins", "Direct-match"};

}  // namespace

const char* FamilialRelationshipName(FamilialRelationship relationship) {
    const auto i = static_cast<size_t>(relationship);
    return i < kNames.size() ? kNames[i] : "";
}

bool FamilialRelationshipFromName(const std::string& name, FamilialRelationship& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<FamilialRelationship>(i);
            return true;
        }
    return false;
}
