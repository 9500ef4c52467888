#pragma once
// The project's reference families as a family import finds them by name: by the key of their names
// (WrittenNameKey: letter case and blanks count, how Unicode writes a character does not), each
// family's key worked out once per import, so that an import of thousands of families costs what its
// rows cost, whichever characters the names hold. The readers find the families they make themselves
// by the same key.

#include <string>
#include <unordered_map>

#include "core/project/item_list.h"

struct ReferenceFamily;

class HeldFamilyNames {
public:
    // The families the project holds now; the import adds its new families only when it commits.
    explicit HeldFamilyNames(ItemList<ReferenceFamily>& families);

    // The key a family name read from a file is found by.
    static std::string Key(const std::string& name);
    // The first and the last of the project's families whose names have the key `key`; null when
    // there is none.
    ReferenceFamily* First(const std::string& key) const;
    ReferenceFamily* Last(const std::string& key) const;

private:
    std::unordered_map<std::string, std::pair<ReferenceFamily*, ReferenceFamily*>> families_;  // first, last
};
