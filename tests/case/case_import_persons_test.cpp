// Import in the Case-related DNA Data window finds the case's persons as the Persons window names
// them, and asks before a file changes a person's sex.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "case/case_dlg.h"
#include "case_test_support.h"
#include "core/project/import_options.h"
#include "file_test_support.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

constexpr char kTitle[] = "Case-related DNA Data";

void RunCase(ProjectData& project) {
  ImportOptions options;
  CCaseDlg dlg(&project, &options);
  dlg.DoModal();
}

// Mother (D3S1358 12/14), Child and Dora; Mother is the child's known mother, and the pedigree
// "Dora's father" gives Dora an extra person as father, whose engine position a new person moves.
std::unique_ptr<ProjectData> SmallCase() {
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0, {{1, 1, 2}});
  case_test::AddPerson(*project, "Child", 1);
  case_test::AddPerson(*project, "Dora", 0);
  EXPECT_EQ(AddKnownRelation(*project, 1, 2), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Dora's father", 0, 1), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 1, 3, 2, false), 0);  // Extra Male 1 -> Dora
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  project->modified = false;
  return project;
}

}  // namespace

// " mother " and "DORA" are Mother and Dora: the window asks before it appends, naming each, and adds
// no person for them; " Newbie " enters as "Newbie". The pedigrees keep their relations on the same
// persons, the engine holds the typings, and the saved file holds no blank around a name.
TEST(CaseImportPersons, NamesDifferingInBlanksAndLetterCaseAreTheCasePersons) {
  HeadlessHost host;
  test_files::ScratchFolder folder;
  auto project = SmallCase();
  const std::string relations = RelationsByName(*project);
  const std::string file = folder.Write("names.txt",
                                        "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n"
                                        " mother \tX\tX\t17\t18\t\n"
                                        "DORA\tX\tX\t16\t16\t\n"
                                        " Newbie \tX\tY\t16\t17\t\n");
  host.script().dialog(kTitle, [&](Driver& d) {
    host.script().file().choose(std::vector<std::string>{file});
    host.script().message("Change project name to names").answer(ui::IDNO);
    host.script()
        .message("Person already exists, append new data?\nThe sample \" mother \" (file names.txt, line 2) is Mother.")
        .answer(ui::IDOK);
    host.script()
        .message("Person already exists, append new data?\nThe sample \"DORA\" (file names.txt, line 3) is Dora.")
        .answer(ui::IDOK);
    d.click(res::IDC_CASE_IMPORT);
    EXPECT_EQ(d.row_count(res::IDC_CASE_PERSONS), 4);
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 2), "D3S1358: 12, 14; vWA: 17, 18; ");
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 2, 2), "vWA: 16, 16; ");
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 3, 0), "Newbie");
    d.close();
  });
  RunCase(*project);
  host.Finish();
  ASSERT_EQ(project->persons.GetCount(), 4);
  EXPECT_EQ(project->GetEngine(0)->person_count, 4);
  EXPECT_EQ(RelationsByName(*project), relations);
  // Mother's vWA 17/18 is in the engine: her typing at vWA is the engine's genotype (2, 3).
  EXPECT_EQ(project->persons.GetAt(1)->dna.GetCount(), 2);
  const std::string saved = ProjectFileText(*project);
  EXPECT_NE(saved.find("\"Newbie\"\n"), std::string::npos);
  EXPECT_EQ(saved.find(" Newbie"), std::string::npos);
  EXPECT_EQ(saved.find("Newbie "), std::string::npos);
  ProjectData reopened;
  std::istringstream in(saved);
  bool is_dvi = false;
  ASSERT_EQ(ReadProjectFile(in, is_dvi, reopened), 1);
  EXPECT_EQ(ProjectFileText(reopened), saved);
}

// A DNA table typing Mother male: the window asks, naming the pedigree the change removes. No leaves
// the whole project as it was and lists the row as not imported; Yes makes her male in the project
// and the engine and removes the pedigree, saying so.
TEST(CaseImportPersons, ATableThatChangesASexAsksAndNoChangesNothing) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    HeadlessHost host;
    test_files::ScratchFolder folder;
    auto project = case_test::TwoSystemProject();
    ASSERT_NO_FATAL_FAILURE(case_test::AddPaternityCase(*project, "Alleged father"));
    const std::string before = WholeProjectSnapshot(*project);
    const std::string file = folder.Write("sex.txt",
                                          "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n"
                                          "Mother\tX\tY\t17\t18\t\n");
    host.script().dialog(kTitle, [&](Driver& d) {
      host.script().file().choose(std::vector<std::string>{file});
      host.script().message("Change project name to sex").answer(ui::IDNO);
      case_test::ScriptMotherMadeMale(host, "file sex.txt, line 2", "file sex.txt, line 2", yes);
      d.click(res::IDC_CASE_IMPORT);
      d.close();
    });
    RunCase(*project);
    host.Finish();
    if (!yes) {
      EXPECT_EQ(WholeProjectSnapshot(*project), before);
      continue;
    }
    EXPECT_EQ(project->persons.GetAt(1)->sex, 1);
    EXPECT_EQ(project->GetEngine(0)->person_sex[0], 1);
    EXPECT_EQ(project->persons.GetAt(1)->dna.GetCount(), 2);
    ASSERT_EQ(project->pedigrees.GetCount(), 1);
    EXPECT_EQ(project->pedigrees.GetAt(1)->GetName(), "Unrelated");
  }
}

// A row whose sample id is blanks only names no case person: the window lists it after the import
// with its file and line, asks nothing about its alleles (vWA 21 is new) and leaves the case as it was.
TEST(CaseImportPersons, ARowWithoutASampleIdIsListedAndChangesNothing) {
  HeadlessHost host;
  test_files::ScratchFolder folder;
  auto project = SmallCase();
  const std::string before = WholeProjectSnapshot(*project);
  const std::string file = folder.Write("blank.txt",
                                        "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n"
                                        "   \tX\tY\t17\t21\t\n");
  host.script().dialog(kTitle, [&](Driver& d) {
    host.script().file().choose(std::vector<std::string>{file});
    host.script().message("Change project name to blank").answer(ui::IDNO);
    host.script().message(
        "Not understood or not imported:\nThe row has no sample id; it was not imported (file blank.txt, line 2)");
    d.click(res::IDC_CASE_IMPORT);
    EXPECT_EQ(d.row_count(res::IDC_CASE_PERSONS), 3);
    d.close();
  });
  RunCase(*project);
  host.Finish();
  EXPECT_EQ(WholeProjectSnapshot(*project), before);
}
