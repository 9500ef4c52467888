#include "smoke/smoke_project.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/project/frequency_database.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"
#include "core/project/project_data.h"

namespace {

void AddSystem(FrequencyDatabase& database, const std::string& name,
               std::initializer_list<std::pair<const char*, double>> alleles) {
  auto system = std::make_unique<AlleleSystem>(name);
  for (const auto& [allele, frequency] : alleles)
    system->alleles.Append(new AlleleRecord(allele, frequency));
  database.systems.Append(std::move(system));
}

// Typings are {system, first allele, second allele}, all 1-based positions.
void AddPerson(ProjectData& project, const std::string& name, int sex, bool child,
               std::initializer_list<std::array<int, 3>> typings) {
  auto person = std::make_unique<PersonRecord>(name, sex, child, 1, project.persons.GetCount(), -1);
  for (const auto& t : typings) person->dna.Append(new DnaObservation(t[0], t[1], t[2]));
  project.persons.Append(std::move(person));
}

// Relations are {parent, child}, 0-based person positions.
void AddPedigree(ProjectData& project, const std::string& name,
                 std::initializer_list<std::pair<int, int>> relations) {
  auto pedigree = std::make_unique<PedigreeRecord>(name, project.pedigrees.GetCount());
  for (const auto& [parent, child] : relations)
    pedigree->relations.Append(new RelationRecord{parent, child, 0});
  project.pedigrees.Append(std::move(pedigree));
}

}  // namespace

std::unique_ptr<ProjectData> MakeSmokeProject() {
  auto project = std::make_unique<ProjectData>();
  project->SetName("Smoke case");
  auto database = std::make_unique<FrequencyDatabase>("Smoke database");
  AddSystem(*database, "D3S1358", {{"15", 0.25}, {"16", 0.35}, {"17", 0.4}});
  AddSystem(*database, "vWA", {{"14", 0.1}, {"17", 0.3}, {"18", 0.6}});
  project->databases.Append(std::move(database));
  project->active_database = 1;

  AddPerson(*project, "Mother", 0, false, {{1, 1, 2}, {2, 2, 3}});
  AddPerson(*project, "Child", 1, true, {{1, 1, 3}, {2, 2, 3}});
  AddPerson(*project, "Alleged father", 1, false, {{1, 3, 3}, {2, 3, 3}});
  project->known_relations.Append(new RelationRecord{0, 1, 0});

  AddPedigree(*project, "Paternity", {{2, 1}});
  AddPedigree(*project, "Unrelated", {});
  return project;
}
