#include "core/project/new_member_name.h"

#include "core/project/fixed_person_entries.h"
#include "core/project/person_name.h"
#include "core/project/person_record.h"

MemberNames::MemberNames(const ItemList<PersonRecord>& members) {
    // Each member's key as kept with it: no held name is normalised again.
    for (const PersonRecord& member : members) keys_.insert(PersonNameKey(member));
}

void MemberNames::Add(std::string_view name) { keys_.insert(PersonNameKey(name)); }

bool MemberNames::Taken(const std::string& name) const {
    return keys_.count(PersonNameKey(name)) != 0 || !FixedPersonEntry(name).empty();
}

std::string MemberNames::NewName(std::string_view wanted) const {
    const std::string name = TrimmedName(wanted);
    if (name.empty() || !Taken(name)) return name;
    for (int n = 2;; ++n) {
        std::string candidate = name + " " + std::to_string(n);
        // "Extra Male" and a number is an extra person's entry whatever the number: in brackets, a
        // number makes no entry.
        if (!FixedPersonEntry(candidate).empty()) candidate = name + " (" + std::to_string(n) + ")";
        if (!Taken(candidate)) return candidate;
    }
}
