/*
 * Drives the case window headlessly. Each test builds a project with the case_test helpers, queues
 * on the HeadlessHost the answers for each message box and child dialog the window should raise,
 * and runs the window modally through RunCase. Every script entry is queued before the click that
 * raises it. A window's handler is consumed by the next matching dialog, so checks inside a
 * handler see the live window, and checks after RunCase see what the window left in the project.
 * Folder gives the import and export tests a temporary directory of their own.
 */
#include "case/case_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "case_test_support.h"
#include "project_snapshot.h"
#include "core/project/import_options.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "resources/import_templates.h"
#include "resources/project_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

// Caption the host matches to hand the scripted Driver to the case window.
constexpr char kTitle[] = "Case-related DNA Data";

// A folder of its own for the files a test writes, removed with the object.
class Folder {
 public:
  // Several Folder objects can exist in one process and several test processes can run at once, so
  // the name joins the process id with a per-process counter to keep every folder distinct.
  Folder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("genarium-case-dlg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // create_directories also creates any missing parent and does not fail when the folder is
    // already there.
    std::filesystem::create_directories(path_);
  }
  // remove_all deletes the folder with every file a test wrote into it when the object goes out of
  // scope, even after a failed assertion.
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text) const {
    // Binary mode writes the text exactly as given, with no newline translation. The temporary
    // stream closes at the end of the statement, so the file is complete before its path is
    // returned.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }
  // Only builds a path and creates nothing, for files the window itself writes, such as the
  // export.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Reads the whole file into a string. A file that cannot be opened gives an empty string, so a
  // later find simply fails.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path path_;
};

// The options object lives only for this one modal run. DoModal returns once the scripted handler
// closes the window.
void RunCase(ProjectData& project) {
  ImportOptions options;
  CCaseDlg dlg(&project, &options);
  dlg.DoModal();
}

TEST(CaseDlgTest, ListsEachPersonsTypings) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0, {{1, 1, 2}, {2, 1, 3}});
  case_test::AddPerson(*project, "Child", 1);
  // Allele index 0 stands for an allele that was not given, and the row below shows it as 0.
  project->persons.GetAt(2)->dna.Append(new DnaObservation(1, 0, 3));  // first allele not given
  project->persons.GetAt(2)->dna.Append(new DnaObservation(2, 2, 0));  // second allele not given
  case_test::AddPerson(*project, "Nobody", 1);
  host.script().dialog(kTitle, [&](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_CASE_PERSONS), (std::vector<std::string>{"Name", "Gender", "DNA data"}));
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 1), "Female");
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 2), "D3S1358: 12, 14; vWA: 16, 18; ");
    // The missing second vWA allele is written as "0 " with a trailing space before the semicolon,
    // unlike the first.
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 1, 2), "D3S1358: 0, 15; vWA: 17, 0 ; ");
    // A person with no typings shows "None" rather than an empty summary.
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 2, 2), "None");
    // The width of the DNA data column depends on the longest summary; the six-typing project
    // below checks the wider case.
    EXPECT_EQ(d.dialog().GetListView(res::IDC_CASE_PERSONS).GetColumnWidth(2), 312);
    EXPECT_EQ(d.text(res::IDC_CASE_DATABASE_LABEL), "Database: Case db");
    d.close();
  });
  RunCase(*project);
  // Six typings of one person: 80 per typing.
  std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
  for (int i = 1; i <= 6; ++i) systems.push_back({"S" + std::to_string(i), {{"1", 0.5}, {"2", 0.5}}});
  auto wide = case_test::MakeProject(systems);
  case_test::AddPerson(*wide, "Typed", 1, {{1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {4, 1, 1}, {5, 1, 2}, {6, 2, 2}});
  host.script().dialog(kTitle, [&](Driver& d) {
    EXPECT_EQ(d.dialog().GetListView(res::IDC_CASE_PERSONS).GetColumnWidth(2), 480);
    d.close();
  });
  RunCase(*wide);
  host.Finish();
}

TEST(CaseDlgTest, EditDnaOpensTheEntryDialogAndTheListFollows) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  host.script().dialog(kTitle, [&](Driver& d) {
    host.script().message("Add/Select person first").expect_caption("Error");
    // With no person selected, Edit DNA gives only the error queued just above and opens no entry
    // dialog.
    d.click(res::IDC_CASE_EDIT_DNA);
    d.row_click(res::IDC_CASE_PERSONS, 0);
    // This handler is taken by the Edit DNA click further down, not by the row click. The
    // selections enter vWA 18/18, as the row check inside shows.
    host.script().dialog("Add/Edit DNA data", [&](Driver& dna) {
      dna.select(res::IDC_DNA_SYSTEM, 2);
      dna.select(res::IDC_DNA_ALLELE1, 3);
      dna.select(res::IDC_DNA_ALLELE2, 3);
      dna.click(res::IDC_DNA_ADD);
      // The case window behind is refilled at once.
      EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 2), "vWA: 18, 18; ");
      dna.click(res::IDC_DNA_CLOSE);
    });
    d.click(res::IDC_CASE_EDIT_DNA);
    // With the logistic model the entry dialog with peak heights opens.
    project->logistic_dropout = true;
    host.script().dialog("Add/Edit DNA data", [&](Driver& dna) {
      EXPECT_EQ(dna.dialog().Template().id, res::IDD_DNA_DATA_HEIGHTS);
      dna.click(res::IDC_DNA_CLOSE);
    });
    // Double-clicking a row opens the entry dialog queued just above, the same way the button
    // does.
    d.double_click(res::IDC_CASE_PERSONS, 0);
    d.close();
  });
  RunCase(*project);
  // Alice is homozygous 18 at vWA, and p18 is 0.5 in this database, so the likelihood is 0.5
  // squared.
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][1], 0.25, 1e-12);
  // A database without systems has nothing to enter.
  auto empty = case_test::MakeProject({});
  case_test::AddPerson(*empty, "Alice", 0);
  host.script().dialog(kTitle, [&](Driver& d) {
    d.row_click(res::IDC_CASE_PERSONS, 0);
    // With no allele systems in the database, the editor refuses to open and shows this error
    // instead.
    host.script().message("Add Allele System").expect_caption("Error");
    d.click(res::IDC_CASE_EDIT_DNA);
    d.close();
  });
  RunCase(*empty);
  host.Finish();
}

// A typing entered for one person rewrites that person's row only, so that an edit costs the same
// in a case of any size: the other rows and the selection stay, and the "DNA data" column widens
// when the summary grows past any before it.
TEST(CaseDlgTest, AnEditRewritesTheEditedPersonsRowOnly) {
  HeadlessHost host;
  std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
  for (int i = 1; i <= 6; ++i) systems.push_back({"S" + std::to_string(i), {{"1", 0.5}, {"2", 0.5}}});
  auto project = case_test::MakeProject(systems);
  case_test::AddPerson(*project, "First", 1, {{1, 1, 1}});
  case_test::AddPerson(*project, "Second", 0, {{1, 1, 2}, {2, 1, 2}, {3, 2, 2}, {4, 1, 1}});
  case_test::AddPerson(*project, "Third", 1);
  host.script().dialog(kTitle, [&](Driver& d) {
    EXPECT_EQ(d.dialog().GetListView(res::IDC_CASE_PERSONS).GetColumnWidth(2), 312);
    d.row_click(res::IDC_CASE_PERSONS, 1);
    host.script().dialog("Add/Edit DNA data", [&](Driver& dna) {
      // The system list seems to offer only the systems the selected person is not typed at, which
      // is why index 1 gives S5.
      dna.select(res::IDC_DNA_SYSTEM, 1);  // S5, the first system Second lacks
      dna.select(res::IDC_DNA_ALLELE1, 1);
      dna.select(res::IDC_DNA_ALLELE2, 2);
      dna.click(res::IDC_DNA_ADD);
      EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 1, 2), "S1: 1, 2; S2: 1, 2; S3: 2, 2; S4: 1, 1; S5: 1, 2; ");
      EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 2), "S1: 1, 1; ");
      EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 2, 2), "None");
      // The edited row is rewritten in place, so the selection made before the edit is still row
      // 1.
      EXPECT_EQ(d.selected_rows(res::IDC_CASE_PERSONS), std::vector<int>{1});
      // Five typings in one summary make the column wider than the 312 it had for four.
      EXPECT_EQ(d.dialog().GetListView(res::IDC_CASE_PERSONS).GetColumnWidth(2), 400);
      dna.click(res::IDC_DNA_CLOSE);
    });
    // This click opens the entry dialog whose handler is queued above, for the person selected by
    // the row click.
    d.click(res::IDC_CASE_EDIT_DNA);
    d.close();
  });
  RunCase(*project);
  // Persons are numbered from 1, so GetAt(2) is Second: four typings plus the S5 one entered here.
  EXPECT_EQ(project->persons.GetAt(2)->dna.GetCount(), 5);
  host.Finish();
}

TEST(CaseDlgTest, RemoveDnaAndRemovePerson) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "A", 0, {{1, 1, 2}, {2, 1, 3}});
  case_test::AddPerson(*project, "B", 1, {{1, 3, 3}});
  case_test::AddPerson(*project, "C", 1, {{1, 4, 4}});
  ASSERT_EQ(AddKnownRelation(*project, 2, 3), 0);  // B -> C
  ASSERT_EQ(AddKnownRelation(*project, 1, 3), 0);  // A -> C
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  host.script().dialog(kTitle, [&](Driver& d) {
    host.script().message("No person selected").expect_caption("Error");
    d.click(res::IDC_CASE_REMOVE_DNA);
    d.row_click(res::IDC_CASE_PERSONS, 0);
    host.script().message("Do you want to remove all DNA data for the selected person?")
        .expect_caption("Remove DNA data").answer(ui::IDCANCEL);
    d.click(res::IDC_CASE_REMOVE_DNA);
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 2), "D3S1358: 12, 14; vWA: 16, 18; ");
    host.script().message("Do you want to remove all DNA data for the selected person?").answer(ui::IDOK);
    d.click(res::IDC_CASE_REMOVE_DNA);
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 2), "None");
    host.script().message("List must contain a person to remove").expect_caption("Error");
    // Clears the selection so that Remove person meets the empty-selection error.
    d.dialog().GetListView(res::IDC_CASE_PERSONS).SetItemState(0, false, false);
    d.click(res::IDC_CASE_REMOVE_PERSON);
    d.row_click(res::IDC_CASE_PERSONS, 0);
    // The message lists only the relations of A. B -> C stays because A takes no part in it.
    host.script()
        .message("Removing A also removes every relation with this person.\n\nKnown relations removed:\n   A -> C"
                 "\n\nDo you want to remove this person?")
        .expect_caption("Confirm")
        .answer(ui::IDYES);
    d.click(res::IDC_CASE_REMOVE_PERSON);
    EXPECT_EQ(d.row_count(res::IDC_CASE_PERSONS), 2);
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 0), "B");
    d.close();
  });
  RunCase(*project);
  ASSERT_EQ(project->known_relations.GetCount(), 1);  // B -> C became 0 -> 1; A -> C went
  EXPECT_EQ(project->known_relations.GetAt(1)->parent, 0);
  EXPECT_EQ(project->known_relations.GetAt(1)->child, 1);
  // B 15/15, C 16/16 at D3S1358, B C's father: P(B) x P(C | B, unknown mother) = p15^2 x 0 (no 15 in C).
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 0.0, 1e-15);
  host.Finish();
}

TEST(CaseDlgTest, RemovePersonAsksNamingThePedigreesThatChangeAndNoChangesNothing) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 3}});
  case_test::AddPerson(*project, "Man", 1, {{1, 3, 4}});
  ASSERT_EQ(AddCasePedigree(*project, "Paternity", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 1, 0, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  // A stored LR and a cleared modified flag, so that the snapshot after a No answer shows that
  // nothing was reset.
  project->pedigrees.GetAt(1)->lr = 3.0;
  project->modified = false;
  const std::string before = WholeProjectSnapshot(*project);
  host.script().dialog(kTitle, [&](Driver& d) {
    d.row_click(res::IDC_CASE_PERSONS, 1);
    host.script()
        .message("Removing Man also removes every relation with this person.\n\n"
                 "These pedigrees change and may become equal to others:\n   Paternity\n\n"
                 "Do you want to remove this person?")
        .expect_caption("Confirm")
        .answer(ui::IDNO);
    d.click(res::IDC_CASE_REMOVE_PERSON);
    EXPECT_EQ(d.row_count(res::IDC_CASE_PERSONS), 2);
    d.close();
  });
  RunCase(*project);
  EXPECT_EQ(WholeProjectSnapshot(*project), before);
  EXPECT_FALSE(project->modified);
  EXPECT_EQ(project->GetEngine(0)->person_count, 2);
  host.Finish();
}

TEST(CaseDlgTest, ImportAddsPersonsToTheEngineAskingAboutNewAllelesAndTheProjectName) {
  HeadlessHost host;
  Folder folder;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 2}});
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  project->pedigrees.GetAt(1)->lr = 2.0;
  const std::string first = folder.Write("first.txt",
                                         "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n"
                                         "Bob\tX\tY\t13\t16\t17\t18\t\n");
  const std::string second = folder.Write("second.txt",
                                          "Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n"
                                          "Carol\tX\tX\t16\t16\t\n");
  host.script().dialog(kTitle, [&](Driver& d) {
    // The first Import is cancelled at the file dialog, so neither the persons nor the stored LR
    // may change.
    host.script().file().cancel();
    d.click(res::IDC_CASE_IMPORT);
    EXPECT_EQ(project->pedigrees.GetAt(1)->lr, 2.0);  // a cancelled import changes nothing
    // The two files are imported in one go. The queued answers are used in order: the name prompt
    // for the first file, the new allele 13 at D3S1358, then the name prompt for the second file.
    host.script().file().choose(std::vector<std::string>{first, second});
    host.script().message("Change project name to first").expect_caption("Project name").answer(ui::IDYES);
    host.script().dialog("New allele found", [](Driver& a) {
      EXPECT_EQ(a.text(IDC_NEW_ALLELE_NAME), "Name: 13");
      a.type(IDC_NEW_ALLELE_FREQUENCY, "0.1");
      a.click(IDC_NEW_ALLELE_ADD);
    });
    host.script().message("Change project name to second").answer(ui::IDYES);
    d.click(res::IDC_CASE_IMPORT);
    EXPECT_EQ(d.row_count(res::IDC_CASE_PERSONS), 3);
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 1, 2), "D3S1358: 13, 16; vWA: 17, 18; ");
    d.close();
  });
  RunCase(*project);
  EXPECT_EQ(project->GetName(), "second");
  // Importing persons invalidates the stored results, which are set back to the -1 sentinel.
  EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);
  ASSERT_EQ(project->GetEngine(0)->person_count, 3);
  // An imported person takes the database that is active at the moment of import.
  EXPECT_EQ(project->persons.GetAt(3)->database, project->active_database);
  // The frequencies after the new allele: 0.1, 0.2, 0.3, 0.4 and 0.1 for 13, scaled to sum to 1.
  const double scale = 1.1;
  const auto l = case_test::Likelihoods(*project);
  // Alice 12/14 gives 2 x 0.1 x 0.2 and Bob 13/16 gives 2 x 0.1 x 0.4. Every frequency is divided
  // by 1.1, the sum 0.1 + 0.2 + 0.3 + 0.4 + 0.1.
  const double d3 = (2 * 0.1 * 0.2 / (scale * scale)) * (2 * (0.1 / scale) * (0.4 / scale));
  // At vWA, Bob 17/18 gives 2 x 0.25 x 0.5 and Carol 16/16 gives 0.25 squared. Alice is not typed
  // there.
  const double vwa = (2 * 0.25 * 0.5) * (0.25 * 0.25);
  EXPECT_NEAR(l[0][0], d3, 1e-12);
  EXPECT_NEAR(l[0][1], vwa, 1e-12);
  // Alice's typing moved with the new allele: 12/14 are now positions 1 and 3.
  EXPECT_EQ(project->persons.GetAt(1)->dna.GetAt(1)->allele2, 3);
  host.Finish();
}

// A Genemapper export whose sample "Mother" is typed male, imported into a case where Mother is the
// child's known mother and the pedigree "Paternity" makes Man the father: the change is asked for,
// No leaves the whole project as it was, Yes makes her male, removes the pedigree the new sex
// contradicts (and says so), and the result saves and reopens unchanged.
TEST(CaseDlgTest, AGenemapperSexChangeIsAskedForAndYesSavesAndReopensUnchanged) {
  // The same import is run twice, answering No and then Yes to the sex change, each time with a
  // fresh host, folder and project.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    HeadlessHost host;
    Folder folder;
    auto project = case_test::TwoSystemProject();
    ASSERT_NO_FATAL_FAILURE(case_test::AddPaternityCase(*project, "Man"));
    project->pedigrees.GetAt(1)->lr = 2.0;  // a result of an earlier Calculate
    project->modified = false;              // as just saved
    const std::string before = WholeProjectSnapshot(*project);
    const std::string file = folder.Write("run.txt",
                                          "Sample\tMarker\tAllele 1\tAllele 2\n"
                                          "Mother\tvWA\t17\t18\n"
                                          "Mother\tAMEL\tX\tY\n");
    host.script().dialog(kTitle, [&](Driver& d) {
      host.script().file().choose(std::vector<std::string>{file});
      // The name prompt comes first, then the format question. Yes to that question sends the file
      // through the sample picker.
      host.script().message("Change project name to run").answer(ui::IDNO);
      host.script().message("Is the file exported from Genemapper?").answer(ui::IDYES);
      host.script().dialog("Import samples", [](Driver& picker) {
        picker.row_click(IDC_GENEMAPPER_SAMPLES, 0);
        picker.click(IDC_GENEMAPPER_IMPORT);
      });
      // Queues the question and the answer about making Mother male, citing the two lines of the
      // file where her samples appear.
      case_test::ScriptMotherMadeMale(host, "file run.txt, line 2", "file run.txt, line 3", yes);
      d.click(res::IDC_CASE_IMPORT);
      d.close();
    });
    RunCase(*project);
    host.Finish();
    if (!yes) {
      // After No, the snapshot taken before the run must match exactly, and the Yes checks are
      // skipped.
      EXPECT_EQ(WholeProjectSnapshot(*project), before);
      continue;
    }
    EXPECT_EQ(project->persons.GetAt(1)->sex, 1);
    EXPECT_EQ(project->GetEngine(0)->person_sex[0], 1);
    EXPECT_TRUE(project->IsModified());
    // Only Unrelated is left, because making Mother male removes the pedigree her new sex
    // contradicts.
    ASSERT_EQ(project->pedigrees.GetCount(), 1);
    EXPECT_EQ(project->pedigrees.GetAt(1)->GetName(), "Unrelated");
    EXPECT_EQ(project->known_relations.GetCount(), 1);
    // Saved and opened again, the project writes the same file.
    const std::string saved = ProjectFileText(*project);
    ProjectData reopened;
    std::istringstream in(saved);
    bool is_dvi = false;
    // The reader is expected to return 1 for this file.
    ASSERT_EQ(ReadProjectFile(in, is_dvi, reopened), 1);
    EXPECT_EQ(ProjectFileText(reopened), saved);
    EXPECT_EQ(reopened.persons.GetAt(1)->sex, 1);
    EXPECT_EQ(reopened.pedigrees.GetCount(), 1);
  }
}

TEST(CaseDlgTest, ExportWritesTheCaseAsADnaTable) {
  HeadlessHost host;
  Folder folder;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 2}});
  const std::string path = folder.File("export.txt");
  host.script().dialog(kTitle, [&](Driver& d) {
    // The queued file choice supplies the path, so the export writes into the test's folder.
    host.script().file().choose(path);
    d.click(res::IDC_CASE_EXPORT);
    d.close();
  });
  RunCase(*project);
  EXPECT_NE(Folder::Read(path).find("Alice"), std::string::npos);
  host.Finish();
}

TEST(CaseDlgTest, CompareShowsTheSelectedPersons) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "A", 0, {{1, 1, 2}});
  case_test::AddPerson(*project, "B", 1, {{1, 3, 3}});
  case_test::AddPerson(*project, "C", 1, {{1, 4, 4}});
  host.script().dialog(kTitle, [&](Driver& d) {
    // No dialog is queued, so a Compare click with no selection must open nothing.
    d.click(res::IDC_CASE_COMPARE);  // nothing selected: nothing happens
    d.row_click(res::IDC_CASE_PERSONS, 0);
    // extend_click adds C to the selection while keeping A, so the comparison has one column per
    // selected person, in list order.
    d.extend_click(res::IDC_CASE_PERSONS, 2);
    host.script().dialog("Compare DNA", [](Driver& c) {
      EXPECT_EQ(c.column_titles(res::IDC_COMPARE_LIST), (std::vector<std::string>{"System", "A", "C"}));
      c.click(res::IDC_COMPARE_CLOSE);
    });
    d.click(res::IDC_CASE_COMPARE);
    d.row_click(res::IDC_CASE_PERSONS, 1);
    host.script().dialog("Compare DNA", [](Driver& c) {
      // B alone is 15/15 with p15 0.3, so the total is the inverse of that genotype's probability.
      EXPECT_EQ(c.text(res::IDC_COMPARE_TOTAL), "Total 1/RMP: 11.11111111");  // 1 / 0.3^2
      c.click(res::IDC_COMPARE_CLOSE);
    });
    d.click(res::IDC_CASE_COMPARE);
    d.close();
  });
  RunCase(*project);
  host.Finish();
}

TEST(CaseDlgTest, ChangingTheDatabaseCarriesTheTypingsOver) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  auto other = std::make_unique<FrequencyDatabase>("Other db");
  auto d3 = std::make_unique<AlleleSystem>("D3S1358");
  // Model values are set so the new system can be used in place of the Case db one.
  d3->female_model = d3->male_model = 1;
  d3->alleles.Append(new AlleleRecord("12", 0.5));
  d3->alleles.Append(new AlleleRecord("14", 0.5));
  other->systems.Append(std::move(d3));
  project->databases.Append(std::move(other));
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 2}, {2, 1, 3}});
  case_test::AddPerson(*project, "Bob", 1, {{1, 3, 4}});
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  host.script().dialog(kTitle, [&](Driver& d) {
    host.script().dialog("Select database", [](Driver& s) {
      // The list begins with a placeholder entry, so Case db, the active database, is at position
      // 1.
      EXPECT_EQ(s.items(res::IDC_SELECT_DATABASE_LIST),
                (std::vector<std::string>{"Select database", "Case db", "Other db"}));
      EXPECT_EQ(s.selection(res::IDC_SELECT_DATABASE_LIST), 1);
      s.select(res::IDC_SELECT_DATABASE_LIST, 2);
      s.click(res::IDC_SELECT_DATABASE_SAVE);
    });
    // Bob's 15 and 16 are new to the other database: both added.
    for (const char* allele : {"15", "16"}) {
      host.script().dialog("New allele found", [allele](Driver& a) {
        EXPECT_EQ(a.text(IDC_NEW_ALLELE_NAME), std::string("Name: ") + allele);
        a.type(IDC_NEW_ALLELE_FREQUENCY, "0.5");
        a.click(IDC_NEW_ALLELE_ADD);
      });
    }
    d.click(res::IDC_CASE_CHANGE_DATABASE);
    EXPECT_EQ(d.text(res::IDC_CASE_DATABASE_LABEL), "Database: Other db");
    // Typings at systems the new database lacks are left out; here vWA is gone.
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 0, 2), "D3S1358: 12, 14; ");  // vWA is not in it
    EXPECT_EQ(d.cell(res::IDC_CASE_PERSONS, 1, 2), "D3S1358: 15, 16; ");
    d.close();
  });
  RunCase(*project);
  EXPECT_EQ(project->active_database, 2);
  EXPECT_EQ(project->persons.GetAt(1)->database, 2);
  // Four alleles of 0.5 each, scaled to sum 1: 0.25 each.
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], (2 * 0.25 * 0.25) * (2 * 0.25 * 0.25), 1e-12);
  // One database only: nothing to change to.
  auto single = case_test::TwoSystemProject();
  host.script().dialog(kTitle, [&](Driver& d) {
    // With only one database, Change database shows this error and no selection dialog.
    host.script().message("No database to change to").expect_caption("Error");
    d.click(res::IDC_CASE_CHANGE_DATABASE);
    d.close();
  });
  RunCase(*single);
  host.Finish();
}

}  // namespace
