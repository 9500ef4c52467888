#include "case/dna_data_dlg.h"

#include <gtest/gtest.h>

#include "case/dna_data_dlg2.h"
#include "case_test_support.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

// A case with one person typed at D3S1358 only and one pedigree, so the engine computes.
std::unique_ptr<ProjectData> OnePersonCase() {
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 2}});
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  return project;
}

int RunCase(ProjectData& project, int mode = 0) {
  CDNADataDlg dlg;
  return CDNADataDlg::RunForPerson(mode, &project.persons, &dlg, 1, &project, &project.databases, nullptr);
}

TEST(DnaDataDlgTest, AddThroughTheAlleleListsReachesTheCaseEngine) {
  HeadlessHost host;
  auto project = OnePersonCase();
  project->pedigrees.GetAt(1)->lr = 3.0;
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_DNA_PERSON), "DNA data for person: Alice");
    EXPECT_EQ(d.column_titles(res::IDC_DNA_LIST), (std::vector<std::string>{"System name", "Allele 1", "Allele 2"}));
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 1), "12");
    // Only the untyped system is offered.
    EXPECT_EQ(d.items(res::IDC_DNA_SYSTEM), (std::vector<std::string>{"Select system...", "vWA"}));
    host.script().message("Select allele system").expect_caption("Error");
    d.click(res::IDC_DNA_ADD);
    d.select(res::IDC_DNA_SYSTEM, 1);
    EXPECT_EQ(d.items(res::IDC_DNA_ALLELE1), (std::vector<std::string>{"Select Allele1...", "16", "17", "18"}));
    EXPECT_EQ(d.items(res::IDC_DNA_ALLELE2), (std::vector<std::string>{"Select Allele2...", "16", "17", "18"}));
    d.select(res::IDC_DNA_ALLELE1, 1);
    host.script().message("Select alleles").expect_caption("Error");
    d.click(res::IDC_DNA_ADD);
    d.select(res::IDC_DNA_ALLELE2, 3);
    d.click(res::IDC_DNA_ADD);
    EXPECT_EQ(d.row_count(res::IDC_DNA_LIST), 2);
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 1, 0), "vWA");
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 1, 2), "18");
    EXPECT_EQ(d.selected_rows(res::IDC_DNA_LIST), std::vector<int>{1});
    EXPECT_EQ(d.items(res::IDC_DNA_SYSTEM), std::vector<std::string>{"Select system..."});
    d.click(res::IDC_DNA_CLOSE);
  });
  RunCase(*project);
  const DnaObservation* vwa = project->persons.GetAt(1)->FindObservation(2);
  ASSERT_NE(vwa, nullptr);
  EXPECT_EQ(vwa->alleles, (std::vector<int>{1, 3}));
  EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);
  EXPECT_TRUE(project->IsModified());
  // One unrelated person: P(12/14) = 2 x 0.1 x 0.2, P(16/18) = 2 x 0.25 x 0.5.
  const auto l = case_test::Likelihoods(*project);
  EXPECT_NEAR(l[0][0], 0.04, 1e-12);
  EXPECT_NEAR(l[0][1], 0.25, 1e-12);
  host.Finish();
}

TEST(DnaDataDlgTest, EditMovesATypingIntoTheEditorsAndCloseKeepsIt) {
  HeadlessHost host;
  auto project = OnePersonCase();
  ASSERT_EQ(SetCaseGenotype(*project, 1, 2, 1, 3), 0);  // vWA 16/18 after D3S1358 12/14
  project->persons.GetAt(1)->dna.GetAt(1)->SetAlleleNames("12", "14");
  const std::string typings = WholeProjectSnapshot(*project);
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    host.script().message("No system to edit").expect_caption("Error");
    d.click(res::IDC_DNA_EDIT);
    d.row_click(res::IDC_DNA_LIST, 0);
    d.click(res::IDC_DNA_EDIT);
    EXPECT_EQ(d.row_count(res::IDC_DNA_LIST), 1);
    EXPECT_EQ(d.selection(res::IDC_DNA_SYSTEM), 1);  // D3S1358
    EXPECT_EQ(d.items(res::IDC_DNA_SYSTEM), (std::vector<std::string>{"Select system...", "D3S1358"}));
    EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE1), 1);
    EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE2), 2);
    // Choosing another system while editing asks first; No keeps the edit.
    host.script().message("Already editing another system, discard data for that system?").answer(ui::IDNO);
    d.select(res::IDC_DNA_SYSTEM, 0);
    d.click(res::IDC_DNA_CLOSE);
  });
  RunCase(*project);
  // The typing is back where it was, with everything it held, and in the engine.
  const auto& dna = project->persons.GetAt(1)->dna;
  ASSERT_EQ(dna.GetCount(), 2);
  EXPECT_EQ(dna.GetAt(1)->system, 1);
  EXPECT_EQ(dna.GetAt(1)->GetAlleleName(1), "12");
  project->pedigrees.GetAt(1)->lr = -1.0;
  EXPECT_EQ(WholeProjectSnapshot(*project), typings);
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 2 * 0.1 * 0.2, 1e-12);
  host.Finish();
}

TEST(DnaDataDlgTest, EscapeOrTheCloseBoxAfterEditKeepsTheTypingToo) {
  for (bool escape : {true, false}) {
    HeadlessHost host;
    auto project = OnePersonCase();
    host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
      d.double_click(res::IDC_DNA_LIST, 0);
      EXPECT_EQ(d.row_count(res::IDC_DNA_LIST), 0);
      if (escape) d.escape(); else d.close();
    });
    RunCase(*project);
    ASSERT_EQ(project->persons.GetAt(1)->dna.GetCount(), 1) << escape;
    EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 2 * 0.1 * 0.2, 1e-12);
    host.Finish();
  }
}

// Giving up an edit gives up what the editors hold, not the person's typing: Yes to the question on
// choosing another system puts the typing back in its row and goes on to the chosen system.
TEST(DnaDataDlgTest, DiscardingAnEditPutsTheTypingBackAndOffersTheChosenSystem) {
  HeadlessHost host;
  auto project = OnePersonCase();
  project->InvalidateResults();
  const std::string before = WholeProjectSnapshot(*project);
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    d.double_click(res::IDC_DNA_LIST, 0);
    d.select(res::IDC_DNA_ALLELE2, 1);  // 12/12 in the editors, not stored
    host.script().message("Already editing another system, discard data for that system?").answer(ui::IDYES);
    d.select(res::IDC_DNA_SYSTEM, 2);  // vWA
    EXPECT_EQ(d.row_count(res::IDC_DNA_LIST), 1);
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 2), "14");
    EXPECT_EQ(d.items(res::IDC_DNA_SYSTEM), (std::vector<std::string>{"Select system...", "vWA"}));
    EXPECT_EQ(d.selection(res::IDC_DNA_SYSTEM), 1);
    EXPECT_EQ(d.items(res::IDC_DNA_ALLELE1), (std::vector<std::string>{"Select Allele1...", "16", "17", "18"}));
    d.click(res::IDC_DNA_CLOSE);
  });
  RunCase(*project);
  EXPECT_EQ(WholeProjectSnapshot(*project), before);
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 2 * 0.1 * 0.2, 1e-12);
  host.Finish();
}

// A second Edit before Add: the typing the first Edit took out goes back in its row before the
// second is taken out, so that Close leaves the person with both (before, the first was gone).
TEST(DnaDataDlgTest, ASecondEditPutsTheFirstTypingBack) {
  for (const int answer : {ui::IDYES, ui::IDNO}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    HeadlessHost host;
    auto project = OnePersonCase();
    ASSERT_EQ(SetCaseGenotype(*project, 1, 2, 1, 3), 0);  // vWA 16/18 after D3S1358 12/14
    project->InvalidateResults();
    const std::string before = WholeProjectSnapshot(*project);
    host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
      d.row_click(res::IDC_DNA_LIST, 0);
      d.click(res::IDC_DNA_EDIT);  // D3S1358 into the editors
      d.select(res::IDC_DNA_ALLELE1, 4);  // changed there, not stored
      d.row_click(res::IDC_DNA_LIST, 0);  // vWA
      host.script().message("Already editing another system, discard data for that system?").answer(answer);
      d.click(res::IDC_DNA_EDIT);
      if (answer == ui::IDYES) {
        // D3S1358 is back as it was; vWA is in the editors.
        ASSERT_EQ(d.row_count(res::IDC_DNA_LIST), 1);
        EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 0), "D3S1358");
        EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 1), "12");
        EXPECT_EQ(d.items(res::IDC_DNA_SYSTEM), (std::vector<std::string>{"Select system...", "vWA"}));
        EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE1), 1);
        EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE2), 3);
      } else {
        // The first edit goes on.
        EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 0), "vWA");
        EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE1), 4);
      }
      d.click(res::IDC_DNA_CLOSE);
    });
    RunCase(*project);
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    const auto l = case_test::Likelihoods(*project);
    EXPECT_NEAR(l[0][0], 2 * 0.1 * 0.2, 1e-12);
    EXPECT_NEAR(l[0][1], 2 * 0.25 * 0.5, 1e-12);
    host.Finish();
  }
}

TEST(DnaDataDlgTest, EditThenAddStoresTheChangedTyping) {
  HeadlessHost host;
  auto project = OnePersonCase();
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    d.double_click(res::IDC_DNA_LIST, 0);
    d.select(res::IDC_DNA_ALLELE2, 1);  // 12/12
    d.click(res::IDC_DNA_ADD);
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 2), "12");
    d.click(res::IDC_DNA_CLOSE);
  });
  RunCase(*project);
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 0.01, 1e-12);
  host.Finish();
}

TEST(DnaDataDlgTest, RemoveTakesTheTypingOutAndOffersItsSystemAgain) {
  HeadlessHost host;
  auto project = OnePersonCase();
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    host.script().message("No system to remove").expect_caption("Error");
    d.click(res::IDC_DNA_REMOVE);
    d.row_click(res::IDC_DNA_LIST, 0);
    d.click(res::IDC_DNA_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_DNA_LIST), 0);
    EXPECT_EQ(d.items(res::IDC_DNA_SYSTEM), (std::vector<std::string>{"Select system...", "D3S1358", "vWA"}));
    d.escape();
  });
  RunCase(*project);
  EXPECT_TRUE(project->persons.GetAt(1)->dna.IsEmpty());
  EXPECT_NEAR(case_test::Likelihoods(*project)[0][0], 1.0, 1e-12);
  host.Finish();
}

TEST(DnaDataDlgTest, MixtureEntryUsesEightSlots) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  ItemList<PersonRecord> profiles;
  profiles.Append(new PersonRecord("Profile", 0, false, 1, -1, -1));
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_DNA_LIST), (std::vector<std::string>{"System name", "Allele 1", "Allele 2"}));
    d.select(res::IDC_DNA_SYSTEM, 1);
    EXPECT_EQ(d.items(res::IDC_DNA_ALLELE1).size(), 9u);  // "Select Allele..." and eight slots
    EXPECT_EQ(d.items(res::IDC_DNA_ALLELE2).front(), "Select value");
    EXPECT_FALSE(d.enabled(res::IDC_DNA_ALLELE2));
    host.script().message("Must have at least one specified allele to add the system").expect_caption("Error");
    d.click(res::IDC_DNA_ADD);
    // Slot 3 only: a homozygous typing.
    d.select(res::IDC_DNA_ALLELE1, 3);
    d.select(res::IDC_DNA_ALLELE2, 2);
    d.click(res::IDC_DNA_ADD);
    // Three alleles at vWA.
    d.select(res::IDC_DNA_SYSTEM, 1);
    for (int slot : {1, 2, 3}) {
      d.select(res::IDC_DNA_ALLELE1, slot);
      d.select(res::IDC_DNA_ALLELE2, slot);
    }
    d.select(res::IDC_DNA_ALLELE1, 2);
    EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE2), 2);  // the slot's stored allele is shown
    d.click(res::IDC_DNA_ADD);
    EXPECT_EQ(d.column_titles(res::IDC_DNA_LIST).size(), 4u);
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 1, 3), "18");
    d.click(res::IDC_DNA_CLOSE);
  });
  CDNADataDlg dlg;
  CDNADataDlg::RunForPerson(1, &profiles, &dlg, 1, nullptr, &project->databases, nullptr);
  const PersonRecord& profile = *profiles.GetAt(1);
  ASSERT_EQ(profile.dna.GetCount(), 2);
  EXPECT_EQ(profile.dna.GetAt(1)->alleles, (std::vector<int>{2, 2}));
  EXPECT_EQ(profile.dna.GetAt(2)->alleles, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(project->GetEngine(0)->person_count, 0);  // nothing mirrored without the case
  host.Finish();
}

TEST(DnaDataDlgTest, EditingAMixtureKeepsItsSlotsAndAnExplicitSystemListIsOffered) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  ItemList<PersonRecord> samples;
  samples.Append(new PersonRecord("Sample", 0, false, 0, -1, -1));
  auto* mixture = new DnaObservation(2, 1, 2);
  mixture->SetAlleles({1, 2, 3});
  samples.GetAt(1)->dna.Append(mixture);
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_DNA_LIST).size(), 4u);
    d.row_click(res::IDC_DNA_LIST, 0);
    d.click(res::IDC_DNA_EDIT);
    d.select(res::IDC_DNA_ALLELE1, 3);
    EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE2), 3);
    d.select(res::IDC_DNA_ALLELE2, 0);  // drop the third allele
    d.click(res::IDC_DNA_ADD);
    d.click(res::IDC_DNA_CLOSE);
  });
  CDNADataDlg dlg;
  // Database 0 and no database list: only the given systems are offered.
  CDNADataDlg::RunForPerson(0, &samples, &dlg, 1, nullptr, nullptr, project->GetActiveSystems());
  EXPECT_EQ(samples.GetAt(1)->dna.GetAt(1)->alleles, (std::vector<int>{1, 2}));
  host.Finish();
}

TEST(DnaDataDlgTest, ConsiderDropoutIsStoredAndMakesResultsStale) {
  HeadlessHost host;
  auto project = OnePersonCase();
  project->pedigrees.GetAt(1)->lr = 2.0;
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    host.script().message("Genarium will model dropouts, please see manual for details");
    d.click(res::IDC_DNA_DROPOUT);
    d.click(res::IDC_DNA_CLOSE);
  });
  RunCase(*project);
  EXPECT_TRUE(project->persons.GetAt(1)->consider_dropout);
  EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);
  host.Finish();
}

TEST(DnaDataDlgTest, ManyTypingsNarrowTheAlleleColumns) {
  HeadlessHost host;
  std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
  for (int i = 1; i <= 14; ++i) systems.push_back({"S" + std::to_string(i), {{"1", 0.5}, {"2", 0.5}}});
  auto project = case_test::MakeProject(systems);
  std::vector<std::vector<int>> typings;
  for (int s = 1; s <= 14; ++s) typings.push_back({s, 1, 2});
  case_test::AddPerson(*project, "Typed", 1, typings);
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    auto& list = d.dialog().GetListView(res::IDC_DNA_LIST).model();
    EXPECT_EQ(list.columns[1].width, 100);
    EXPECT_EQ(d.items(res::IDC_DNA_SYSTEM), std::vector<std::string>{"Select system..."});
    d.click(res::IDC_DNA_CLOSE);
  });
  RunCase(*project);
  host.Finish();
}

TEST(DnaDataDlg2Test, PeakHeightsAreEnteredShownAndValidated) {
  HeadlessHost host;
  auto project = OnePersonCase();
  project->persons.GetAt(1)->dna.GetAt(1)->peak_height1 = 1200;
  host.script().dialog("Add/Edit DNA data", [&](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_DNA_LIST),
              (std::vector<std::string>{"System name", "Allele 1", "Height 1", "Allele 2", "Height 2"}));
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 2), "1200.0");
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 4), "0.0");
    d.select(res::IDC_DNA_SYSTEM, 1);
    d.select(res::IDC_DNA_ALLELE1, 2);
    d.select(res::IDC_DNA_ALLELE2, 2);
    for (const char* bad : {"abc", "-5"}) {
      d.type(res::IDC_DNA_HEIGHT1, bad);
      host.script().message("Height 1 must be a peak height of 0 or more").expect_caption("Error");
      d.click(res::IDC_DNA_ADD);
    }
    d.type(res::IDC_DNA_HEIGHT1, "350,5");  // either decimal mark
    d.type(res::IDC_DNA_HEIGHT2, "");
    d.click(res::IDC_DNA_ADD);
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 1, 2), "350.5");
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 1, 4), "0.0");
    EXPECT_EQ(d.text(res::IDC_DNA_HEIGHT1), "");
    // Edit brings the heights back into the texts.
    d.row_click(res::IDC_DNA_LIST, 0);
    d.click(res::IDC_DNA_EDIT);
    EXPECT_EQ(d.text(res::IDC_DNA_HEIGHT1), "1200.0");
    EXPECT_EQ(d.selection(res::IDC_DNA_ALLELE2), 2);
    d.click(res::IDC_DNA_ADD);
    // Edit one typing, then another, then close: both stay, heights and all.
    d.row_click(res::IDC_DNA_LIST, 0);
    d.click(res::IDC_DNA_EDIT);
    d.row_click(res::IDC_DNA_LIST, 0);
    d.click(res::IDC_DNA_EDIT);
    EXPECT_EQ(d.text(res::IDC_DNA_HEIGHT1), "1200.0");  // the first went back; the second is out
    EXPECT_EQ(d.row_count(res::IDC_DNA_LIST), 1);
    EXPECT_EQ(d.cell(res::IDC_DNA_LIST, 0, 2), "350.5");
    host.script().message("Genarium will consider dropouts for systems where P(dropout)!=0");
    d.click(res::IDC_DNA_DROPOUT);
    d.click(res::IDC_DNA_CLOSE);
  });
  CDNADataDlg2 dlg;
  CDNADataDlg2::RunForPerson(project.get(), &project->persons, 1, &dlg, &project->databases);
  const PersonRecord& alice = *project->persons.GetAt(1);
  ASSERT_EQ(alice.dna.GetCount(), 2);
  EXPECT_EQ(alice.dna.GetAt(1)->system, 2);
  EXPECT_EQ(alice.dna.GetAt(1)->peak_height1, 350.5);
  EXPECT_EQ(alice.dna.GetAt(2)->peak_height1, 1200.0);
  EXPECT_TRUE(alice.consider_dropout);
  const auto l = case_test::Likelihoods(*project);
  EXPECT_NEAR(l[0][0], 0.04, 1e-12);
  EXPECT_NEAR(l[0][1], 0.0625, 1e-12);  // 17/17
  host.Finish();
}

}  // namespace
