#include "app/case_import_mirror.h"

#include <memory>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/case_person_edit.h"
#include "core/project/engine_wrappers.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "resources/app_strings.h"

namespace {

// Enters the typings of case person n (1-based) that name two alleles; drops those refused.
void EnterGenotypes(ProjectData& project, int n, PersonRecord& person, std::vector<std::string>& problems) {
  kinship_engine* engine = project.GetEngine(0);
  const int removed = person.dna.RemoveIf([&](const DnaObservation& obs) {
    if (obs.allele1 <= 0 || obs.allele2 <= 0) return false;
    int code = 1;
    engine_set_genotype(engine, n - 1, obs.system - 1, obs.allele1 - 1, obs.allele2 - 1, &code);
    return code != 0;
  });
  if (removed > 0) problems.push_back(res::kImportTypingRefused + MessageName(person.GetName()));
}

}  // namespace

std::vector<std::string> MirrorCaseImport(ProjectData& project, int old_count) {
  std::vector<std::string> problems;
  kinship_engine* engine = project.GetEngine(0);

  std::vector<std::unique_ptr<PersonRecord>> imported;
  while (project.persons.GetCount() > old_count) imported.push_back(project.persons.Release(old_count + 1));

  // The persons held before the import, walked once (positional access per person is quadratic).
  std::vector<PersonRecord*> held;
  for (PersonRecord& person : project.persons) held.push_back(&person);
  for (int n = 1; n <= old_count; ++n) {
    for (const DnaObservation& obs : held[static_cast<std::size_t>(n - 1)]->dna) {
      int code = 0;
      engine_remove_genotype_checked(engine, n - 1, obs.system - 1, &code);
    }
  }

  for (std::unique_ptr<PersonRecord>& record : imported) {
    const std::string name = record->GetName();
    record->is_child = false;
    if (AddCasePerson(project, std::move(record)) != 0) {
      problems.push_back(res::kImportPersonRefused + MessageName(name));
      continue;
    }
    const int n = project.persons.GetCount();
    EnterGenotypes(project, n, *project.persons.Last()->item, problems);
  }

  for (int n = 1; n <= old_count; ++n) EnterGenotypes(project, n, *held[static_cast<std::size_t>(n - 1)], problems);

  // A sex the user agreed to change: the engine still holds the old one, and the relations the
  // new sex contradicts go, as in the persons window.
  std::string dropped_text;
  for (int n = 1; n <= old_count; ++n) {
    PersonRecord& person = *held[static_cast<std::size_t>(n - 1)];
    const std::size_t at = static_cast<std::size_t>(n - 1);
    if (at >= engine->person_sex.size() || (engine->person_sex[at] != 0) == (person.sex != 0)) continue;
    DroppedByEdit dropped;
    EditCasePerson(project, n, person.name, person.sex, person.year_of_birth, person.is_child, &dropped);
    dropped_text += DescribeDropped(project, dropped);
  }
  if (!dropped_text.empty()) problems.push_back(dropped_text);
  return problems;
}
