#pragma once
// Helpers of the DVI wizard page tests: a project with one system of ten equally frequent alleles
// ("1" to "10") and persons typed at it.

#include <memory>
#include <string>
#include <vector>

#include "case/case_test_support.h"
#include "core/project/project_data.h"
#include "core/project/reference_family.h"

namespace wizard_test {

// System "M" with alleles "1".."10", each 0.1.
inline std::unique_ptr<ProjectData> TenAlleleProject() {
  case_test::AlleleTable alleles;
  for (int a = 1; a <= 10; ++a) alleles.push_back({std::to_string(a), 0.1});
  return case_test::MakeProject({{"M", alleles}}, "DVI db");
}

// A person typed a1/a2 at system 1 (no typing when a1 is 0).
inline std::unique_ptr<PersonRecord> Typed(const std::string& name, int sex, int a1, int a2) {
  auto person = std::make_unique<PersonRecord>(name);
  person->sex = sex;
  if (a1 != 0) person->dna.Append(std::make_unique<DnaObservation>(1, a1, a2));
  return person;
}

inline ReferenceFamily& AddFamily(ProjectData& project, const std::string& name,
                                  const std::vector<std::string>& members = {}) {
  project.reference_families.Append(std::make_unique<ReferenceFamily>(name));
  ReferenceFamily& family = *project.reference_families.GetAt(project.reference_families.GetCount());
  for (const std::string& member : members) family.persons.Append(std::make_unique<PersonRecord>(member));
  return family;
}

// Appends the relation {parent, child, direct} to the pedigree.
inline void Relate(PedigreeRecord& pedigree, int parent, int child, int direct = 0) {
  pedigree.relations.Append(std::make_unique<RelationRecord>(RelationRecord{parent, child, direct}));
}

// The relations of a pedigree as {parent, child, direct} triples.
inline std::vector<std::vector<int>> Relations(const PedigreeRecord& pedigree) {
  std::vector<std::vector<int>> out;
  for (const RelationRecord& r : pedigree.relations) out.push_back({r.parent, r.child, r.direct});
  return out;
}

}  // namespace wizard_test
