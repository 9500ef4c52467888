#pragma once
// ReferenceFamily: one DVI reference family: its members and its pedigrees, of which the first is
// the "Reference pedigree" and the template pedigrees follow.

#include <string>

#include "core/project/item_list.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"

struct ReferenceFamily {
    explicit ReferenceFamily(std::string family_name);
    ReferenceFamily(const ReferenceFamily&) = delete;
    ReferenceFamily& operator=(const ReferenceFamily&) = delete;

    std::string GetName() const { return name; }

    std::string name;
    int state = 1;
    ItemList<PersonRecord> persons;
    ItemList<PedigreeRecord> pedigrees;
};
