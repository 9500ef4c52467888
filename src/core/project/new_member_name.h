#pragma once
// The name a new member of a DVI reference family takes: one rule for the family editor, the match
// confirmation, the template presets and every import (DNA tables, Genemapper and CODIS files into a
// family, the reference-family tables, the keyword file, the CODIS families), so that what one gives
// another never renames, and a notice that says which member an import made names that member.
// - The name asked for without the blanks around it: members are named so.
// - Free: no member holds it by SameName's rule (project files find members ignoring letter case). A
//   name a member holds becomes "name 2", "name 3", ..., the first that is free.
// - None of the entries the person lists show for someone who is no member (fixed_person_entries.h):
//   such a name is never free. Where the number would make the name an extra person's entry
//   ("Extra Male", freed, is no "Extra Male 2"), it stands in brackets: "Extra Male (2)".
// A sample whose own name is like an entry ("Missing person") an import leaves out and lists, as the
// editor refuses it (FixedEntryNameRefusal); a person the user moves into a family takes the free
// name all the same.

#include <string>
#include <string_view>
#include <unordered_set>

#include "core/project/item_list.h"

struct PersonRecord;

class MemberNames {
public:
    MemberNames() = default;
    // The names the members hold.
    explicit MemberNames(const ItemList<PersonRecord>& members);

    // A member now holds `name`.
    void Add(std::string_view name);
    // The name a new member asked to be named `wanted` takes (above); empty for a name of blanks.
    std::string NewName(std::string_view wanted) const;

private:
    bool Taken(const std::string& name) const;

    std::unordered_set<std::string> keys_;  // PersonNameKey of each name held
};

