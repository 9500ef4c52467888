// A case entered from nothing through the case windows, as a user would, holds exactly what the
// same case read from a hand-written project file holds.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "case/case_dlg.h"
#include "case/known_dlg.h"
#include "case/persons_dlg.h"
#include "case_test_support.h"
#include "core/project/import_options.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "resources/case_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

std::unique_ptr<ProjectData> ReadFixture() {
  std::ifstream in(std::string(GENARIUM_FIXTURES) + "/project_files/trio_entered.gnr", std::ios::binary);
  auto project = std::make_unique<ProjectData>();
  bool is_dvi = true;
  EXPECT_EQ(ReadProjectFile(in, is_dvi, *project), 1);
  EXPECT_FALSE(is_dvi);
  return project;
}

// Adds a person in the Persons window.
void AddPerson(Driver& d, const char* name, const char* year, bool male, bool child) {
  d.type(res::IDC_PERSONS_NAME, name);
  d.type(res::IDC_PERSONS_YEAR, year);
  d.click(male ? res::IDC_PERSONS_MALE : res::IDC_PERSONS_FEMALE);
  if (child) d.click(res::IDC_PERSONS_IS_CHILD);
  d.click(res::IDC_PERSONS_ADD);
}

// Enters typings {system entry, allele 1 entry, allele 2 entry} in the DNA entry dialog.
void EnterDna(Driver& d, const std::vector<std::vector<int>>& typings) {
  for (const auto& t : typings) {
    d.select(res::IDC_DNA_SYSTEM, t[0]);
    d.select(res::IDC_DNA_ALLELE1, t[1]);
    d.select(res::IDC_DNA_ALLELE2, t[2]);
    d.click(res::IDC_DNA_ADD);
  }
}

std::unique_ptr<ProjectData> EnterThroughTheWindows(HeadlessHost& host) {
  auto project = case_test::MakeProject({{"D3S1358", {{"15", 0.25}, {"16", 0.35}, {"17", 0.4}}},
                                         {"vWA", {{"14", 0.1}, {"17", 0.3}, {"18", 0.6}}}},
                                        "Round trip db");
  project->SetCaseNotes("Trio entered by hand");

  host.script().dialog("Persons", [&](Driver& d) {
    AddPerson(d, "Mother", "1960", false, false);
    AddPerson(d, "Child", "1990", true, true);
    AddPerson(d, "Alleged father", "", true, false);
    d.close();
  });
  CPersonsDlg persons(project.get());
  persons.DoModal();

  host.script().dialog("Known relations", [&](Driver& d) {
    d.select(res::IDC_KNOWN_PARENT, 1);
    d.select(res::IDC_KNOWN_CHILD, 2);
    d.click(res::IDC_KNOWN_ADD);
    d.close();
  });
  CKnownDlg known(project.get());
  known.DoModal();

  host.script().dialog("Case-related DNA Data", [&](Driver& d) {
    d.row_click(res::IDC_CASE_PERSONS, 0);
    host.script().dialog("Add/Edit DNA data", [](Driver& dna) {
      EnterDna(dna, {{1, 1, 2}, {1, 2, 3}});  // 15/16, then vWA 17/18
      dna.click(res::IDC_DNA_CLOSE);
    });
    d.click(res::IDC_CASE_EDIT_DNA);
    d.row_click(res::IDC_CASE_PERSONS, 1);
    host.script().dialog("Add/Edit DNA data", [&](Driver& dna) {
      EnterDna(dna, {{1, 1, 3}, {1, 2, 3}});  // 15/17, then vWA (now the only system offered) 17/18
      host.script().message("Genarium will model dropouts, please see manual for details");
      dna.click(res::IDC_DNA_DROPOUT);
      dna.click(res::IDC_DNA_CLOSE);
    });
    d.click(res::IDC_CASE_EDIT_DNA);
    d.row_click(res::IDC_CASE_PERSONS, 2);
    host.script().dialog("Add/Edit DNA data", [](Driver& dna) {
      EnterDna(dna, {{1, 3, 3}});
      dna.click(res::IDC_DNA_CLOSE);
    });
    d.click(res::IDC_CASE_EDIT_DNA);
    d.close();
  });
  ImportOptions options;
  CCaseDlg dna(project.get(), &options);
  dna.DoModal();
  return project;
}

std::string Typings(const PersonRecord& person) {
  std::string text;
  for (const DnaObservation& o : person.dna)
    text += std::to_string(o.system) + ":" + std::to_string(o.allele1) + "/" + std::to_string(o.allele2) + " ";
  return text;
}

TEST(CaseEntryRoundTrip, EnteredCaseEqualsTheHandWrittenFile) {
  HeadlessHost host;
  auto entered = EnterThroughTheWindows(host);
  auto read = ReadFixture();

  ASSERT_EQ(entered->persons.GetCount(), read->persons.GetCount());
  for (int i = 1; i <= read->persons.GetCount(); ++i) {
    const PersonRecord& a = *entered->persons.GetAt(i);
    const PersonRecord& b = *read->persons.GetAt(i);
    SCOPED_TRACE(b.name);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.sex, b.sex);
    EXPECT_EQ(a.year_of_birth, b.year_of_birth);
    EXPECT_EQ(a.is_child, b.is_child);
    EXPECT_EQ(a.consider_dropout, b.consider_dropout);
    EXPECT_EQ(a.engine_index, b.engine_index);
    EXPECT_EQ(Typings(a), Typings(b));
  }
  ASSERT_EQ(entered->known_relations.GetCount(), 1);
  ASSERT_EQ(read->known_relations.GetCount(), 1);
  EXPECT_EQ(entered->known_relations.GetAt(1)->parent, read->known_relations.GetAt(1)->parent);
  EXPECT_EQ(entered->known_relations.GetAt(1)->child, read->known_relations.GetAt(1)->child);
  EXPECT_EQ(entered->GetActiveDatabase()->name, read->GetActiveDatabase()->name);
  EXPECT_EQ(entered->GetCaseNotes(), read->GetCaseNotes());

  // What the writer saves of each is the same, line for line.
  EXPECT_EQ(ProjectFileText(*entered), ProjectFileText(*read));

  // And the two case engines agree: the same persons, relation and genotypes give the same
  // likelihoods under the same pedigrees (trio with the alleged father as father, and unrelated).
  for (ProjectData* p : {entered.get(), read.get()}) {
    ASSERT_EQ(AddCasePedigree(*p, "Paternity", 0, 0), 0);
    ASSERT_EQ(AddPedigreeRelation(*p, 1, 2, 1, false), 0);
    ASSERT_EQ(AddCasePedigree(*p, "Unrelated", 0, 0), 0);
  }
  const auto a = case_test::Likelihoods(*entered);
  const auto b = case_test::Likelihoods(*read);
  EXPECT_EQ(a, b);
  // D3S1358 by hand, alleged father unrelated: P(M 15/16) x P(C 15/17 | mother M) x P(F 17/17)
  // = 2 x .25 x .35 x (1/2 x .4) x .4^2: the mother passes 15 half the time, a random father 17.
  EXPECT_NEAR(b[1][0], 2 * 0.25 * 0.35 * (0.5 * 0.4) * (0.4 * 0.4), 1e-12);
  // With the alleged father 17/17 as father the child's 17 comes from him: the LR is 1 / 0.4.
  EXPECT_NEAR(b[0][0] / b[1][0], 1 / 0.4, 1e-9);
  host.Finish();
}

}  // namespace
