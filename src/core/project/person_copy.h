#pragma once
// An exact copy of a person, for lists that must outlive or differ from the one it came from (a
// DVI confirmation's own pedigree, the familial database's found profiles).

#include <memory>

#include "core/project/person_record.h"

// An independent copy: name, category, sex, year of birth, database, flags and DNA (packed or
// not), with copies of its simulated DNA and known contributors.
std::unique_ptr<PersonRecord> CopyPerson(const PersonRecord& person);
