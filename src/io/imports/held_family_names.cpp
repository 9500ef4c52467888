#include "io/imports/held_family_names.h"

#include "core/project/person_name.h"
#include "core/project/reference_family.h"

HeldFamilyNames::HeldFamilyNames(ItemList<ReferenceFamily>& families) {
    for (ReferenceFamily& family : families) {
        const auto [at, first] = families_.try_emplace(Key(family.name), &family, &family);
        if (!first) at->second.second = &family;
    }
}

std::string HeldFamilyNames::Key(const std::string& name) { return WrittenNameKey(name); }

ReferenceFamily* HeldFamilyNames::First(const std::string& key) const {
    const auto found = families_.find(key);
    return found != families_.end() ? found->second.first : nullptr;
}

ReferenceFamily* HeldFamilyNames::Last(const std::string& key) const {
    const auto found = families_.find(key);
    return found != families_.end() ? found->second.second : nullptr;
}
