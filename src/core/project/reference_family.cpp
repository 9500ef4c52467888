#include "core/project/reference_family.h"

ReferenceFamily::ReferenceFamily(std::string family_name) : name(std::move(family_name)) {
    pedigrees.Append(new PedigreeRecord("Reference pedigree"));
}
