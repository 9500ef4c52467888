#pragma once
// Helpers of the case window tests: a small project whose database is entered into both engines,
// persons and typings added through the case edit functions, and the case engine's likelihoods.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/calculation_parameters.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "ui/headless/headless_host.h"
#include "ui/ids.h"

namespace case_test {

using AlleleTable = std::vector<std::pair<std::string, double>>;

// A project whose active database "Case db" holds the given systems, entered into both engines.
inline std::unique_ptr<ProjectData> MakeProject(const std::vector<std::pair<std::string, AlleleTable>>& systems,
                                                const std::string& database_name = "Case db") {
  auto project = std::make_unique<ProjectData>();
  project->databases.RemoveAll();
  auto database = std::make_unique<FrequencyDatabase>(database_name);
  for (const auto& [name, alleles] : systems) {
    auto system = std::make_unique<AlleleSystem>(name);
    system->female_model = system->male_model = 1;
    for (const auto& [allele, frequency] : alleles)
      system->alleles.Append(std::make_unique<AlleleRecord>(allele, frequency));
    database->systems.Append(std::move(system));
  }
  project->databases.Append(std::move(database));
  project->active_database = 1;
  EXPECT_TRUE(project->ReloadSystems());
  return project;
}

// The direct-match settings every project of the program starts with, and opens a file with (a
// project made here has none): a save then has no File > Advanced setting to name.
inline void UseProgramDirectMatchSettings(ProjectData& project) {
  CalculationParameters& p = *project.GetParameters();
  p.typing_error = DirectMatchDefaults::kTypingError;
  p.dropout = DirectMatchDefaults::kDropout;
  p.drop_in = DirectMatchDefaults::kDropIn;
}

// D3S1358 12 (0.1), 14 (0.2), 15 (0.3), 16 (0.4); vWA 16 (0.25), 17 (0.25), 18 (0.5).
inline std::unique_ptr<ProjectData> TwoSystemProject() {
  return MakeProject({{"D3S1358", {{"12", 0.1}, {"14", 0.2}, {"15", 0.3}, {"16", 0.4}}},
                      {"vWA", {{"16", 0.25}, {"17", 0.25}, {"18", 0.5}}}});
}

// Adds a person (sex 1 male) with typings {system, allele 1, allele 2} through the case edits.
inline void AddPerson(ProjectData& project, const std::string& name, int sex,
                      const std::vector<std::vector<int>>& typings = {}, int year = -1) {
  ASSERT_EQ(AddCasePerson(project, name, sex, year, false), 0);
  const int n = project.persons.GetCount();
  for (const auto& t : typings) ASSERT_EQ(SetCaseGenotype(project, n, t[0], t[1], t[2]), 0);
}

// The case engine's likelihood of every pedigree and system: [pedigree][system].
inline std::vector<std::vector<double>> Likelihoods(ProjectData& project) {
  kinship_engine* e = project.GetEngine(0);
  const int pedigrees = e->pedigrees.pedigree_count;
  const int systems = e->system_count;
  std::vector<double> priors(static_cast<std::size_t>(std::max(pedigrees, 1)));
  std::vector<double> values(static_cast<std::size_t>(std::max(pedigrees * systems, 1)));
  int code = 1;
  engine_compute(e, 1, -1, 5.0, 0.0, 0.0, project.GetParameters()->theta, 3, priors.data(), values.data(), &code);
  EXPECT_EQ(code, 0);
  std::vector<std::vector<double>> out(static_cast<std::size_t>(pedigrees));
  for (int p = 0; p < pedigrees; ++p)
    for (int s = 0; s < systems; ++s) out[static_cast<std::size_t>(p)].push_back(values[static_cast<std::size_t>(p * systems + s)]);
  return out;
}

// A paternity case on TwoSystemProject: Mother (female, D3S1358 12/14), Child and `man` (male);
// Mother is the child's known mother, the pedigree "Paternity" makes `man` the child's father, and
// "Unrelated" holds the known relation only. Not modified, as just saved.
inline void AddPaternityCase(ProjectData& project, const std::string& man) {
  AddPerson(project, "Mother", 0, {{1, 1, 2}});
  AddPerson(project, "Child", 1);
  AddPerson(project, man, 1);
  ASSERT_EQ(AddKnownRelation(project, 1, 2), 0);
  ASSERT_EQ(AddCasePedigree(project, "Paternity", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(project, 1, 2, 1, false), 0);  // engine positions: the man -> Child
  ASSERT_EQ(AddCasePedigree(project, "Unrelated", 0, 0), 0);
  project.modified = false;
}

// What an import of a sample "Mother" giving AddPaternityCase's Mother the sex male brings, each
// `..._where` naming a line of the file ("file run.txt, line 3"): the question whether to append
// to Mother, answered OK; the question whether to change her sex, answered Yes or No; then the
// notice that Paternity was removed, or the note that Mother stays female.
inline void ScriptMotherMadeMale(ui::headless::HeadlessHost& host, const std::string& sample_where,
                                 const std::string& where, bool yes) {
  host.script()
      .message("Person already exists, append new data?\nThe sample \"Mother\" (" + sample_where + ") is Mother.")
      .answer(ui::IDOK);
  host.script()
      .message("The file gives Mother the sex male (" + where + "); the project holds Mother as female.\n"
               "The change makes these relations inconsistent; they will be removed:\n"
               "Pedigree Paternity (deleted)\n\n"
               "Do you want to make the change?")
      .answer(yes ? ui::IDYES : ui::IDNO);
  if (yes)
    host.script()
        .message("The change made these relations inconsistent; they were removed:\n"
                 "Pedigree Paternity (deleted)")
        .expect_caption("Notification");
  else
    host.script().message("Not understood or not imported:\n\"Mother\" was not imported: the file gives the sex "
                          "male, and Mother stays female (" + where + ")");
}

}  // namespace case_test
