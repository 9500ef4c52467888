// The pedigrees window and its dialogs worked as a user works them: the list and its columns,
// Generate (with cancel and the memory refusal), Add, Edit, Remove, Remove all, extra persons,
// the parameters, result-columns and included-systems dialogs, Simulate's checks, and the
// results commands Scale, Sort, View result and Save results down to the written files.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "case/included_systems_dlg.h"
#include "case/pedigree_calculation.h"
#include "case_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "io/reports/lr_table.h"
#include "io/reports/report_format.h"
#include "io/reports/report_writer.h"
#include "pedigree_test_support.h"
#include "resources/case_templates.h"
#include "resources/report_templates.h"

namespace {

using namespace pedigree_test;

// This is the control id of the pedigree list, which most checks read rows and cells from.
constexpr int kList = res::IDC_PEDS_LIST;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, because the
// empty stream copies nothing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test process its own folder in the temporary directory, named after the process id,
// and creates it at once. The destructor removes it with an error code so that a failed removal
// cannot throw.
class TempFiles {
 public:
  TempFiles() : folder_(std::filesystem::temp_directory_path() / ("genarium-peds-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~TempFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

// With display_prior set to 0, the list shows the four result columns named here. Before any
// calculation, the result cells are empty strings.
TEST(PedigreesDlgTest, OpensWithTheColumnsOfTheSwitchesAndNoResults) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  project->SetName("Example");
  project->GetParameters()->display_prior = 0;
  RunWindow(host, *project, [&](Driver& d) {
    EXPECT_EQ(d.column_titles(kList),
              (std::vector<std::string>{"Pedigree", "Posterior", "Likelihood Ratio", "Ln likelihood"}));
    EXPECT_EQ(d.text(res::IDC_PEDS_PROJECT_NAME), "Project name: Example");
    EXPECT_EQ(d.text(res::IDC_PEDS_COUNT), "Number of pedigrees: 2");
    EXPECT_EQ(d.cell(kList, 1, 0), "Unrelated");
    EXPECT_EQ(d.cell(kList, 1, 1), "");
  });
  host.Finish();
}

// After one calculation, setting the second record's lr to -1 marks it as not computed. The result
// columns then go blank for every row, the first row included.
TEST(PedigreesDlgTest, ResultsStayHiddenWhileAnyRecordIsNotComputed) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) { Calculate(host, d); });
  project->pedigrees.GetAt(2)->lr = -1.0;
  RunWindow(host, *project, [&](Driver& d) {
    EXPECT_EQ(d.cell(kList, 0, 0), "Paternity");
    EXPECT_EQ(d.cell(kList, 0, 3), "");
  });
  host.Finish();
}

// A negative count ends in an error message and adds nothing. Text that is not an integer keeps
// the Generate dialog open until Cancel.
TEST(PedigreesDlgTest, GenerateRefusesNegativeCountsAndAddsNothingOnCancel) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "X", 0, {}, 1950);
  case_test::AddPerson(*project, "Y", 1, {}, 1980);
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Generate Pedigrees", [](Driver& g) {
      g.type(res::IDC_GEN_FEMALES, "-1");
      g.click(ui::IDOK);
    });
    host.script().message("Error");
    d.click(res::IDC_PEDS_GENERATE);
    EXPECT_EQ(d.row_count(kList), 0);
    // Text that is no integer keeps the dialog open; Cancel generates nothing.
    host.script().dialog("Generate Pedigrees", [&](Driver& g) {
      g.type(res::IDC_GEN_MALES, "x");
      host.script().message("Enter an integer.");
      g.click(ui::IDOK);
      EXPECT_FALSE(g.ended());
      g.click(ui::IDCANCEL);
    });
    d.click(res::IDC_PEDS_GENERATE);
    // The user presses Cancel in the progress window at its first look.
    host.on_take_input = [](ui::Dialog& w) { w.user_click(ui::IDCANCEL); };
    host.script().dialog("Generate Pedigrees", [](Driver& g) {
      g.type(res::IDC_GEN_FEMALES, "1");
      g.click(ui::IDOK);
    });
    d.click(res::IDC_PEDS_GENERATE);
    host.on_take_input = nullptr;
    EXPECT_EQ(d.row_count(kList), 0);
  });
  host.Finish();
  // Because of the cancel, the engine of system 0 holds no pedigree, yet the transcript shows that
  // the progress window did open.
  EXPECT_EQ(project->GetEngine(0)->pedigrees.pedigree_count, 0);
  EXPECT_TRUE(host.transcript().Contains("window", "Generating pedigrees"));
}

// Eight persons of alternating sex (i % 2) plus three extra females and three extra males would be
// too many. Generation is refused with a message before it starts, so neither the list nor the
// engine gets a record.
TEST(PedigreesDlgTest, GenerateRefusesBeforeStartingWhatWouldExhaustMemory) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  for (int i = 0; i < 8; ++i) case_test::AddPerson(*project, "P" + std::to_string(i), i % 2);
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Generate Pedigrees", [](Driver& g) {
      g.type(res::IDC_GEN_FEMALES, "3");
      g.type(res::IDC_GEN_MALES, "3");
      g.click(ui::IDOK);
    });
    host.script()
        .message("Too many pedigrees: generating every pedigree with these extra persons would exhaust the "
                 "memory.\nNo pedigree was added. Use fewer extra persons, or add the pedigrees by hand.")
        .expect_caption("Error");
    d.click(res::IDC_PEDS_GENERATE);
    EXPECT_EQ(d.row_count(kList), 0);
  });
  host.Finish();
  EXPECT_EQ(project->GetEngine(0)->pedigrees.pedigree_count, 0);
}

// The existing record "Mine" already holds X as mother of Y, so Generate adds only the unrelated
// pedigree. It is named "Ped 2" because one record comes before it.
TEST(PedigreesDlgTest, GenerateKeepsExistingRecordsAndNamesNewOnesAfterThem) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "X", 0, {}, 1950);
  case_test::AddPerson(*project, "Y", 1, {}, 1980);
  ASSERT_EQ(AddCasePedigree(*project, "Mine", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 0, 1, false), 0);
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Generate Pedigrees", [](Driver& g) { g.click(ui::IDOK); });
    d.click(res::IDC_PEDS_GENERATE);
    // Unrelated is new; X mother of Y is already "Mine".
    ASSERT_EQ(d.row_count(kList), 2);
    EXPECT_EQ(d.cell(kList, 0, 0), "Mine");
    EXPECT_EQ(d.cell(kList, 1, 0), "Ped 2");
  });
  host.Finish();
  EXPECT_TRUE(project->IsModified());
  // Records are looked up with GetAt starting from 1, while their engine index starts at 0, so the
  // second record has index 1.
  EXPECT_EQ(project->pedigrees.GetAt(2)->index, 1);
}

// The window's Generate and the project's give the same records: names, extra persons, relations.
TEST(PedigreesDlgTest, GenerateGivesThePedigreesOfTheProjectsGenerate) {
  HeadlessHost host;
  auto by_window = case_test::TwoSystemProject();
  auto by_project = case_test::TwoSystemProject();
  for (ProjectData* project : {by_window.get(), by_project.get()}) {
    case_test::AddPerson(*project, "X", 0, {}, 1950);
    case_test::AddPerson(*project, "Y", 1, {}, 1975);
    case_test::AddPerson(*project, "Z", 0, {}, 2000);
    ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
  }
  RunWindow(host, *by_window, [&](Driver& d) {
    host.script().dialog("Generate Pedigrees", [](Driver& g) {
      g.type(res::IDC_GEN_FEMALES, "1");
      g.type(res::IDC_GEN_MALES, "1");
      g.click(ui::IDOK);
    });
    d.click(res::IDC_PEDS_GENERATE);
  });
  host.Finish();
  ASSERT_EQ(GenerateCasePedigrees(*by_project, 1, 1).outcome, GenerationOutcome::kDone);
  // Writes each record's name, index, extra counts and parent>child links on one line, so both
  // projects can be compared as a single string.
  auto records = [](const ProjectData& project) {
    std::ostringstream text;
    for (const PedigreeRecord& record : project.pedigrees) {
      text << record.name << " " << record.index << " " << record.extra_females << " " << record.extra_males << ":";
      for (const RelationRecord& r : record.relations) text << " " << r.parent << ">" << r.child;
      text << "\n";
    }
    return text.str();
  };
  // More than ten records make sure the comparison covers a sizeable set and not an empty or tiny
  // one.
  EXPECT_GT(by_project->pedigrees.GetCount(), 10);
  EXPECT_EQ(records(*by_window), records(*by_project));
}

TEST(PedigreesDlgTest, RemoveRenumbersEngineIndicesAndRemoveAllEmptiesWithoutModifying) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "X", 0);
  case_test::AddPerson(*project, "Y", 1);
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(AddCasePedigree(*project, name, 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 3, 0, 1, false), 0);  // C: X mother of Y
  RunWindow(host, *project, [&](Driver& d) {
    // Remove with no row selected shows the error. Removing row 0 (A) then shifts B and C down to
    // indices 0 and 1.
    host.script().message("No pedigrees to remove").expect_caption("Error");
    d.click(res::IDC_PEDS_REMOVE);
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_REMOVE);
    EXPECT_EQ(d.cell(kList, 0, 0), "B");
    EXPECT_EQ(project->pedigrees.GetAt(1)->index, 0);
    EXPECT_EQ(project->pedigrees.GetAt(2)->index, 1);
    // The engine's second pedigree is C's.
    EXPECT_EQ(pedigree_set_at(&project->GetEngine(0)->pedigrees, 1)->mother[1], 0);
    // The modified flag is cleared first so the end of the test can show that Remove all does not
    // set it again.
    project->modified = false;
    d.click(res::IDC_PEDS_REMOVE_ALL);
    EXPECT_EQ(d.row_count(kList), 0);
    EXPECT_EQ(d.text(res::IDC_PEDS_COUNT), "Number of pedigrees: 0");
  });
  host.Finish();
  EXPECT_FALSE(project->IsModified());
  EXPECT_EQ(project->GetEngine(0)->pedigrees.pedigree_count, 0);
}

TEST(PedigreesDlgTest, RemoveTakesEverySelectedPedigreeAndKeepsTheOthersInStep) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "X", 0);
  case_test::AddPerson(*project, "Y", 1);
  for (const char* name : {"A", "B", "C", "D", "E"}) ASSERT_EQ(AddCasePedigree(*project, name, 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 4, 0, 1, false), 0);  // D: X mother of Y
  RunWindow(host, *project, [&](Driver& d) {
    ui::ListView list = d.dialog().GetListView(kList);
    // Rows 0, 2 and 4 (A, C and E) are selected together, so a single Remove takes all three.
    for (int row : {0, 2, 4}) list.SetItemState(row, true, row == 0);
    d.click(res::IDC_PEDS_REMOVE);
    ASSERT_EQ(d.row_count(kList), 2);
    EXPECT_EQ(d.cell(kList, 0, 0), "B");
    EXPECT_EQ(d.cell(kList, 1, 0), "D");
    EXPECT_EQ(project->pedigrees.GetAt(1)->index, 0);
    EXPECT_EQ(project->pedigrees.GetAt(2)->index, 1);
    const pedigree_set& set = project->GetEngine(0)->pedigrees;
    ASSERT_EQ(set.pedigree_count, 2);
    // B has no relation, so its mother[1] is -1. D's relation X mother of Y gives 0.
    EXPECT_EQ(pedigree_set_at(&set, 0)->mother[1], -1);
    EXPECT_EQ(pedigree_set_at(&set, 1)->mother[1], 0);  // D's
    EXPECT_EQ(d.text(res::IDC_PEDS_COUNT), "Number of pedigrees: 2");
  });
  host.Finish();
  EXPECT_TRUE(project->IsModified());
}

// The Add dialog proposes "Ped 3" because two records already exist. The known relation, X as
// mother, is listed first.
TEST(PedigreesDlgTest, AddProposesAFreeNameAndEditMarksResultsStaleOnlyWhenRelationsChange) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Add Pedigree", [](Driver& a) {
      EXPECT_EQ(a.text(res::IDC_ADDPED_NAME), "Ped 3");  // the new record counts
      // The known relation shows first; the reverse of it is refused.
      EXPECT_EQ(a.cell(res::IDC_ADDPED_LIST, 0, 0), "Mother");
      // Choosing parent entry 2 and child entry 1 makes a relation that reverses the known one, so
      // Add shows the first queued error. Closing with the name "Paternity" shows the second one,
      // and the dialog stays open.
      a.select(res::IDC_ADDPED_PARENT, 2);
      a.select(res::IDC_ADDPED_CHILD, 1);
      a.click(res::IDC_ADDPED_ADD);
      a.type(res::IDC_ADDPED_NAME, "Paternity");
      a.click(res::IDC_ADDPED_CLOSE);
      EXPECT_FALSE(a.ended());
      a.type(res::IDC_ADDPED_NAME, "");
      // An empty name given through the close box becomes "Unnamed pedigree 1", which lands in row
      // 2.
      a.close();  // the close box names an empty pedigree
    });
    host.script().message("The parent is already a child of the child in a known relation").expect_caption("Error");
    host.script().message("Pedigree name already exists for another pedigree").expect_caption("Error");
    d.click(res::IDC_PEDS_ADD);
    EXPECT_EQ(d.cell(kList, 2, 0), "Unnamed pedigree 1");
    Calculate(host, d);
    ASSERT_TRUE(ResultsAvailable(*project));
    // Removing and adding back the same relation with only the direct flag changed is no change.
    host.script().dialog("Edit Pedigree", [](Driver& a) {
      EXPECT_EQ(a.text(res::IDC_ADDPED_NAME), "Paternity");
      EXPECT_EQ(a.cell(res::IDC_ADDPED_LIST, 1, 0), "Alleged father");
      // Double-clicking the relation loads it back into the parent and child boxes (parent entry
      // 3). Adding it again with only the direct flag changed leaves the results valid.
      a.row_click(res::IDC_ADDPED_LIST, 1);
      a.double_click(res::IDC_ADDPED_LIST, 1);
      EXPECT_EQ(a.selection(res::IDC_ADDPED_PARENT), 3);
      a.click(res::IDC_ADDPED_ADD);
      a.click(res::IDC_ADDPED_CLOSE);
    });
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_EDIT);
    EXPECT_TRUE(ResultsAvailable(*project));
    // Removing the relation does change the pedigree, so the results go stale. Double-clicking row
    // 0 opens the same Edit dialog and keeps that row selected.
    host.script().dialog("Edit Pedigree", [](Driver& a) {
      a.row_click(res::IDC_ADDPED_LIST, 1);
      a.click(res::IDC_ADDPED_REMOVE);
      a.click(res::IDC_ADDPED_CLOSE);
    });
    d.double_click(kList, 0);
    EXPECT_FALSE(ResultsAvailable(*project));
    EXPECT_EQ(d.selected_rows(kList), std::vector<int>{0});
  });
  host.Finish();
  // Without its relation, the edited Paternity pedigree has no father for person 1 in the engine.
  EXPECT_EQ(pedigree_set_at(&project->GetEngine(0)->pedigrees, 0)->father[1], -1);
}

// Two extra males are added before the relation is made. Parent entry 3 is then Extra Male 1,
// which follows the two named persons.
TEST(PedigreesDlgTest, ExtraPersonsKeepRelationsOnTheirPersons) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Child", 1);
  case_test::AddPerson(*project, "Aunt", 0);
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Add Pedigree", [&](Driver& a) {
      host.script().dialog("Extra persons", [](Driver& x) {
        x.click(res::IDC_EXTRA_ADD_MALE);
        x.click(res::IDC_EXTRA_ADD_MALE);
        x.escape();
      });
      a.click(res::IDC_ADDPED_EXTRA);
      a.select(res::IDC_ADDPED_PARENT, 3);  // Extra Male 1
      a.select(res::IDC_ADDPED_CHILD, 1);
      a.click(res::IDC_ADDPED_ADD);
      // A direct relation with an extra person is refused.
      a.select(res::IDC_ADDPED_PARENT, 1);
      a.select(res::IDC_ADDPED_CHILD, 4);
      a.click(res::IDC_ADDPED_DIRECT);
      host.script().message("Direct/Identity matches can only exist between named (defined) persons");
      a.click(res::IDC_ADDPED_ADD);
      // Adding a female puts "Extra Female 1" in the first row of the list, and the list has 3
      // rows. The relation list still names Extra Male 1, and it still does after the female is
      // removed.
      host.script().dialog("Extra persons", [](Driver& x) {
        x.click(res::IDC_EXTRA_ADD_FEMALE);
        EXPECT_EQ(x.cell(res::IDC_EXTRA_LIST, 0, 0), "Extra Female 1");
        EXPECT_EQ(x.row_count(res::IDC_EXTRA_LIST), 3);
        x.escape();
      });
      a.click(res::IDC_ADDPED_EXTRA);
      EXPECT_EQ(a.cell(res::IDC_ADDPED_LIST, 0, 0), "Extra Male 1");
      // Removing the female again leaves the male's relation where it was.
      host.script().dialog("Extra persons", [](Driver& x) {
        x.row_click(res::IDC_EXTRA_LIST, 0);
        x.click(res::IDC_EXTRA_REMOVE);
        x.escape();
      });
      a.click(res::IDC_ADDPED_EXTRA);
      EXPECT_EQ(a.cell(res::IDC_ADDPED_LIST, 0, 0), "Extra Male 1");
      a.click(res::IDC_ADDPED_CLOSE);
    });
    d.click(res::IDC_PEDS_ADD);
  });
  host.Finish();
  // The relation's parent is stored as person index 2, the first extra male after Child (0) and
  // Aunt (1). The engine pedigree has 4 persons, and the father of person 0 (Child) is 2.
  const PedigreeRecord* record = project->pedigrees.GetAt(1);
  ASSERT_EQ(record->relations.GetCount(), 1);
  EXPECT_EQ(record->relations.GetAt(1)->parent, 2);
  EXPECT_EQ(record->extra_females, 0);
  EXPECT_EQ(record->extra_males, 2);
  const Pedigree* pedigree = pedigree_set_at(&project->GetEngine(0)->pedigrees, 0);
  EXPECT_EQ(pedigree->total, 4);
  EXPECT_EQ(pedigree->father[0], 2);
}

// Toggling LR off and on again keeps its column. With Posterior toggled off, LR moves to column 1
// with the example's value 31.25, and it returns to column 2 when Posterior is switched back on.
TEST(PedigreesDlgTest, ResultColumnsFollowTheSwitches) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    host.script().dialog("Display", [](Driver& x) {
      EXPECT_EQ(x.text(res::IDC_DISPLAY_FOURTH), "Ln likelihood");
      x.click(res::IDC_DISPLAY_POSTERIOR);
      x.click(res::IDC_DISPLAY_PRIOR);
      x.click(res::IDC_DISPLAY_LR);  // off
      x.click(res::IDC_DISPLAY_LR);  // on again, at position 1 now
      x.escape();
    });
    d.click(res::IDC_PEDS_DISPLAY);
    EXPECT_EQ(d.column_titles(kList), (std::vector<std::string>{"Pedigree", "Likelihood Ratio", "Ln likelihood"}));
    EXPECT_EQ(d.cell(kList, 0, 1), "31.25");
    host.script().dialog("Display", [](Driver& x) {
      x.click(res::IDC_DISPLAY_POSTERIOR);
      x.escape();
    });
    d.click(res::IDC_PEDS_DISPLAY);
    EXPECT_EQ(d.column_titles(kList),
              (std::vector<std::string>{"Pedigree", "Posterior", "Likelihood Ratio", "Ln likelihood"}));
    EXPECT_EQ(d.cell(kList, 0, 2), "31.25");
  });
  host.Finish();
  // display_prior ends at 0 after the prior switch was clicked.
  EXPECT_EQ(project->GetParameters()->display_prior, 0);
}

// Each field is checked on its own. Theta 1 is out of range, "abc" does not parse, and 0
// generations is not positive; each one shows its own message and keeps the dialog open.
TEST(PedigreesDlgTest, ParametersAreReadFieldByField) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Set Parameters", [&](Driver& x) {
      x.type(res::IDC_PARAM_THETA, "1");
      host.script().message("Incorrect kinship parameter, must be between 0.0 and 1.0").expect_caption("Error");
      x.click(res::IDC_PARAM_SAVE);
      x.type(res::IDC_PARAM_THETA, "abc");
      host.script().message("Incorrect kinship parameter").expect_caption("Error");
      x.click(res::IDC_PARAM_SAVE);
      x.type(res::IDC_PARAM_MAX_GENERATIONS, "0");
      host.script().message("Incorrect maximum generation parameter, must be a positive");
      x.click(res::IDC_PARAM_SAVE);
      // Valid values, with theta written using a comma, and the No button (which clears
      // use_case_dna) let Save end the dialog. The project is then marked modified.
      x.type(res::IDC_PARAM_MAX_GENERATIONS, "4");
      x.type(res::IDC_PARAM_THETA, "0,05");
      x.click(res::IDC_PARAM_NO);
      x.click(res::IDC_PARAM_SAVE);
      EXPECT_TRUE(x.ended());
    });
    d.click(res::IDC_PEDS_PARAMETERS);
  });
  host.Finish();
  const CalculationParameters& p = *project->GetParameters();
  EXPECT_DOUBLE_EQ(p.theta, 0.05);
  EXPECT_EQ(p.max_generations, 4);
  EXPECT_FALSE(p.use_case_dna);
  EXPECT_TRUE(project->IsModified());
}

// The included-systems window stays open next to the pedigrees window: IncludedSystemsWindow is
// non-null while it is open and null once it is closed.
TEST(PedigreesDlgTest, IncludedSystemsCloseRecomputesFromTheStoredLikelihoods) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    d.click(res::IDC_PEDS_INCLUDED);
    auto& window = d.as<CPedigreesDlg>();
    ui::Dialog* included = window.IncludedSystemsWindow();
    ASSERT_NE(included, nullptr);
    EXPECT_EQ(included->GetListView(res::IDC_INCL_INCLUDED).GetItemCount(), 3);
    // vWA out: the paternity index loses its factor 5.
    included->user_row_click(res::IDC_INCL_INCLUDED, 1);
    included->user_click(res::IDC_INCL_EXCLUDE);
    EXPECT_EQ(included->GetListView(res::IDC_INCL_EXCLUDED).GetItemText(0, 0), "vWA");
    included->user_click(res::IDC_INCL_CLOSE);
    EXPECT_EQ(window.IncludedSystemsWindow(), nullptr);
    // Closing recomputes from the stored per-system likelihoods: 31.25 without vWA's factor 5
    // gives 31.25 / 5 = 6.25.
    EXPECT_EQ(d.cell(kList, 0, 3), "6.25");
  });
  host.Finish();
  EXPECT_FALSE(project->GetActiveSystems()->GetAt(2)->included);
}

// The checks run in this order: at least two pedigrees, then one pedigree with relations, then the
// defined systems, then whether a simulation was handed over. Removing the systems after the "not
// implemented" message shows that the systems check comes before it.
TEST(PedigreesDlgTest, SimulateChecksInOrder) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "A", 1);
  case_test::AddPerson(*project, "B", 1);
  RunWindow(host, *project, [&](Driver& d) {
    host.script().message("Please specify at least two pedigrees before continuing");
    d.click(res::IDC_PEDS_SIMULATE);
    ASSERT_EQ(AddCasePedigree(*project, "One", 0, 0), 0);
    ASSERT_EQ(AddCasePedigree(*project, "Two", 0, 0), 0);
    host.script().message("Please specify at least one pedigree containing relations");
    d.click(res::IDC_PEDS_SIMULATE);
    ASSERT_EQ(AddPedigreeRelation(*project, 1, 0, 1, false), 0);
    host.script().message("Feature is not currently implemented");
    d.click(res::IDC_PEDS_SIMULATE);
    project->GetActiveSystems()->RemoveAll();
    host.script().message("Please define allele systems in the General DNA data dialog");
    d.click(res::IDC_PEDS_SIMULATE);
  });
  host.Finish();
}

TEST(PedigreesDlgTest, ScaleSortAndViewResult) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    // Viewing a result before any calculation is refused with an error.
    host.script().message("Perform calculations before reviewing the results").expect_caption("Error");
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_VIEW_RESULT);
    Calculate(host, d);
    const double posterior = project->pedigrees.GetAt(1)->posterior;
    d.row_click(kList, 0);
    // Scaling to row 0 makes Paternity the reference. Its LR becomes 1, and Unrelated's becomes 1
    // / 31.25 = 0.032. vWA's per-system LR for Unrelated becomes 1 / 5 = 0.2, and the posteriors
    // are unchanged.
    d.click(res::IDC_PEDS_SCALE);
    // Paternity is the reference now: Unrelated's LR is 1 / 31.25, posteriors stay.
    EXPECT_EQ(d.cell(kList, 1, 3), "0.032");
    EXPECT_EQ(d.cell(kList, 0, 3), "1");
    EXPECT_DOUBLE_EQ(project->pedigrees.GetAt(1)->posterior, posterior);
    EXPECT_TRUE(project->pedigrees.GetAt(1)->reference);
    EXPECT_NEAR(project->pedigrees.GetAt(2)->system_lrs[1], 0.2, 1e-12);
    // Sort by descending posterior: give Unrelated the greater one.
    project->pedigrees.GetAt(2)->posterior = 2.0;
    d.click(res::IDC_PEDS_SORT);
    EXPECT_EQ(d.cell(kList, 0, 0), "Unrelated");
    EXPECT_EQ(project->pedigrees.GetAt(2)->index, 1);
    // The engine follows: its second pedigree is Paternity with the father link.
    EXPECT_EQ(pedigree_set_at(&project->GetEngine(0)->pedigrees, 1)->father[1], 2);
    EXPECT_EQ(pedigree_set_at(&project->GetEngine(0)->pedigrees, 0)->father[1], -1);
    // Row 0 is now Unrelated, so the comparison shows its total LR of 0.032 against the reference.
    host.script().dialog("Compare DNA", [](Driver& c) {
      EXPECT_EQ(c.text(res::IDC_COMPARE_TOTAL), "Total LR: 0.032");
      c.click(res::IDC_COMPARE_CLOSE);
    });
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_VIEW_RESULT);
  });
  host.Finish();
}

// With Paternity's ln_likelihood set to 0.0, Scale refuses it. The reference stays on the second
// record, Unrelated.
TEST(PedigreesDlgTest, ScaleRefusesAPedigreeWithZeroLikelihood) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    project->pedigrees.GetAt(1)->ln_likelihood = 0.0;
    host.script().message("Cannot scale a pedigree with zero likelihood");
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_SCALE);
  });
  host.Finish();
  EXPECT_TRUE(project->pedigrees.GetAt(2)->reference);
}

// The report option dialog answered with: type entry, contents entry, format entry, open report.
void ChooseReport(HeadlessHost& host, int type, int contents, int format, bool open) {
  host.script().dialog(res::IDD_REPORT, [=](Driver& r) {
    r.select(res::IDC_REPORT_TYPE, type);
    if (format > 0) r.select(res::IDC_REPORT_FORMAT, format);
    if (contents > 0) r.select(res::IDC_REPORT_CONTENTS, contents);
    if (!open) r.click(res::IDC_REPORT_OPEN);
    r.click(res::IDC_REPORT_SAVE);
  });
}

// The four saves cover the LR file alone, the LR file with a Moderate report, the LR table with
// ';' as separator, and a save cancelled in the file dialog. When two files are written, the LR
// file's name is chosen before the report's, in the order the queued choices are taken.
TEST(PedigreesDlgTest, SaveResultsWritesTheLrFileReportsAndTables) {
  HeadlessHost host;
  TempFiles files;
  auto project = ReadCase(ExamplePath());
  project->SetName("Example");
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    // Only the LR file, nothing selected, the reference second: the first pedigree's LR; the
    // ticked "Open report" opens nothing for an LR file alone.
    ChooseReport(host, 1, 0, 0, true);
    host.script().file().choose(files.File("lr.txt"));
    d.click(res::IDC_PEDS_SAVE_RESULTS);
    // LR file and Moderate report, opened.
    ChooseReport(host, 3, 2, 0, true);
    host.script().file().choose(files.File("lr2.txt"));
    host.script().file().choose(files.File("report.rtf"));
    d.click(res::IDC_PEDS_SAVE_RESULTS);
    // The LR table separated by ';'.
    ChooseReport(host, 2, 0, 2, false);
    host.script().file().choose(files.File("table.csv"));
    d.click(res::IDC_PEDS_SAVE_RESULTS);
    // Cancel in the file dialog writes nothing.
    ChooseReport(host, 2, 1, 0, true);
    host.script().file().cancel();
    d.click(res::IDC_PEDS_SAVE_RESULTS);
  });
  // A window over an empty project has nothing to export and shows only a notification.
  ProjectData empty;
  host.script().dialog("Pedigrees", [&](Driver& d) {
    host.script().message("Nothing to export").expect_caption("Notification");
    d.click(res::IDC_PEDS_SAVE_RESULTS);
    d.escape();
  });
  CPedigreesDlg(&empty, {}).DoModal();
  host.Finish();
  EXPECT_EQ(ReadFile(files.File("lr.txt")), LrFileText(31.25));
  EXPECT_EQ(ReadFile(files.File("lr2.txt")), LrFileText(31.25));
  EXPECT_EQ(ReadFile(files.File("report.rtf")),
            ComposeModerateReport(*project, "Example", project->pedigrees, project->persons, project->databases,
                                  project->known_relations));
  EXPECT_EQ(ReadFile(files.File("table.csv")), ComposeLrTable(*project, 0));
  // Only report.rtf was opened. The LR file alone opens nothing, the table was saved with Open
  // unticked, and the cancelled save wrote no file.
  EXPECT_EQ(host.transcript().Texts("shell"), std::vector<std::string>{files.File("report.rtf")});
  EXPECT_NE(ReadFile(files.File("report.rtf")).find("Paternity"), std::string::npos);
}

}  // namespace

namespace {

// A listed shell failure makes opening table.csv fail. The file is still written, and the message
// gives its path.
TEST(PedigreesDlgTest, AReportThatNoProgramCanShowIsSaidToBeWritten) {
  HeadlessHost host;
  TempFiles files;
  auto project = ReadCase(ExamplePath());
  host.shell_failures.push_back(files.File("table.csv"));
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    ChooseReport(host, 2, 0, 2, true);  // the LR table, opened
    host.script().file().choose(files.File("table.csv"));
    host.script().message("The file was written to " + files.File("table.csv") +
                          ", but no program could be started to show it.");
    d.click(res::IDC_PEDS_SAVE_RESULTS);
  });
  host.Finish();
  EXPECT_EQ(ReadFile(files.File("table.csv")), ComposeLrTable(*project, 0));
}

}  // namespace
