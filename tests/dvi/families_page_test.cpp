// The reference families page and the family editor, driven as a user.

#include "dvi/missing_add_ref_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/project/import_options.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "wizard_test_support.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using wizard_test::Relations;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Triples = std::vector<std::vector<int>>;

// The headless script matches dialogs by caption, so this must equal the page's title for Run to
// hand the page to the drive callback.
constexpr char kTitle[] = "DVI module - Add reference families (AM)";

// Each test builds a project, scripts every dialog, message and file chooser it expects, then runs
// the page once through Run and checks the project afterwards.
class FamiliesPageTest : public ::testing::Test {
 protected:
  // A fresh ten-allele project per test, so families added in one test never reach another.
  void SetUp() override { project = wizard_test::TenAlleleProject(); }
  // The drive callback is queued before RunPage, because RunPage blocks until the callback closes
  // the page. Anything still queued afterwards fails the test with the leftover listed. In these
  // tests Previous returns -1, Next returns 1 and Close returns 0.
  int Run(std::function<void(Driver&)> drive) {
    host.script().dialog(kTitle, std::move(drive));
    // Nested dialogs and messages must be queued inside the callback before the click that opens
    // them, or the script cannot match them.
    CMissingAddRefDlg::RunPage(project.get(), &page, &options);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
    return page.WizardResult();
  }
  // Names are returned in list order, so the comparisons below check order as well as content.
  std::vector<std::string> FamilyNames() {
    std::vector<std::string> out;
    for (const ReferenceFamily& f : project->reference_families) out.push_back(f.name);
    return out;
  }

  HeadlessHost host;
  ImportOptions options;
  std::unique_ptr<ProjectData> project;
  CMissingAddRefDlg page;
};

TEST_F(FamiliesPageTest, AddKeepsTheFamilyOnlyWhenTheEditorIsClosed) {
  wizard_test::AddFamily(*project, "Old 1");
  wizard_test::AddFamily(*project, "Old 2", {"A", "B"});
  const int result = Run([&](Driver& d) {
    // The two existing families are listed before any action; both cells of the second family read
    // "2".
    EXPECT_EQ(d.cell(res::IDC_REFS_FAMILIES, 1, 1), "2");
    EXPECT_EQ(d.cell(res::IDC_REFS_FAMILIES, 1, 2), "2");
    // This editor is dismissed with escape, so its Mother and the family itself are dropped: the
    // count stays 2 at the next check.
    host.script().dialog("DVI module - Add new reference family", [&](Driver& e) {
      // The proposed name counts on from the families present: two existing, so "Reference family
      // 3".
      EXPECT_EQ(e.text(res::IDC_FAMILY_NAME), "Reference family 3");
      e.type(res::IDC_FAMILY_PERSON_NAME, "Mother");
      e.click(res::IDC_FAMILY_FEMALE);
      e.click(res::IDC_FAMILY_ADD);
      e.escape();
    });
    d.click(res::IDC_REFS_ADD);
    EXPECT_EQ(d.row_count(res::IDC_REFS_FAMILIES), 2);
    // The close button keeps the family, and it still gets number 3 because the escaped attempt
    // was never added.
    host.script().dialog("DVI module - Add new reference family", [&](Driver& e) { e.click(res::IDC_FAMILY_CLOSE); });
    d.click(res::IDC_REFS_ADD);
    host.script().dialog("DVI module - Add new reference family", [&](Driver& e) {
      e.type(res::IDC_FAMILY_NAME, "Smith");
      e.close();  // the close box keeps the family too
    });
    d.click(res::IDC_REFS_ADD);
    // Two old families plus the two kept by the close button and the close box give 4.
    EXPECT_EQ(d.text(res::IDC_REFS_COUNT), "Number of reference families: 4");
    d.click(res::IDC_REFS_PREVIOUS);
  });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(FamilyNames(), (std::vector<std::string>{"Old 1", "Old 2", "Reference family 3", "Smith"}));
  EXPECT_EQ(project->reference_families.GetAt(3)->pedigrees.GetAt(1)->name, "Reference pedigree");
}

TEST_F(FamiliesPageTest, RemoveTakesExactlyTheSelectedFamilies) {
  for (const char* name : {"F1", "F2", "F3", "F4"}) wizard_test::AddFamily(*project, name);
  // Match record f points at family f through family_position, so removal can be traced through
  // the matches.
  for (int f = 1; f <= 4; ++f) {
    auto record = std::make_unique<PedigreeRecord>("F" + std::to_string(f));
    record->family_position = f;
    project->dvi_matches.Append(std::move(record));
  }
  Run([&](Driver& d) {
    // With no row selected, Remove and Edit each raise this error; each message is queued before
    // its click.
    host.script().message("No family selected").expect_caption("Error");
    d.click(res::IDC_REFS_REMOVE);
    host.script().message("No family selected").expect_caption("Error");
    d.click(res::IDC_REFS_EDIT);
    // Rows are 0-based: row 3 is F4, and the extended click adds row 1, F2. Removing both leaves
    // F1 and F3.
    d.row_click(res::IDC_REFS_FAMILIES, 3);
    d.extend_click(res::IDC_REFS_FAMILIES, 1);
    d.click(res::IDC_REFS_REMOVE);
    d.click(res::IDC_REFS_NEXT);
  });
  EXPECT_EQ(FamilyNames(), (std::vector<std::string>{"F1", "F3"}));
  // The DVI match records follow their families.
  ASSERT_EQ(project->dvi_matches.GetCount(), 2);
  // F3's record moves from 3rd to 2nd in the list, and its family_position is renumbered from 3 to
  // 2 to match.
  EXPECT_EQ(project->dvi_matches.GetAt(2)->name, "F3");
  EXPECT_EQ(project->dvi_matches.GetAt(2)->family_position, 2);
  EXPECT_EQ(page.WizardResult(), 1);
}

TEST_F(FamiliesPageTest, ImportButtonsShowTheLayoutFirstAndReadEveryChosenFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "genarium_dvi_page_import";
  std::filesystem::create_directories(dir);
  const std::string table = (dir / "families.txt").string();
  // One header line and two data rows with different family ids, so two families result.
  std::ofstream(table) << "Family\tSample\tM 1\tM 2\nFam A\tMother\t1\t2\nFam B\tBrother\t3\t4\n";
  Run([&](Driver& d) {
    // Each data-only click shows the layout notice and then the file chooser; cancelling the
    // chooser adds nothing.
    host.script().message("The file should be in tab separated format with columns as:\nFamily id tab Sample id tab "
                          "System1 1 tab System1 2 etc")
        .expect_caption("Notification");
    host.script().file().cancel();
    d.click(res::IDC_REFS_DATA_ONLY);
    EXPECT_EQ(d.row_count(res::IDC_REFS_FAMILIES), 0);
    // The notice appears again on the second click; its caption is not checked this time.
    host.script().message("The file should be in tab separated format with columns as:\nFamily id tab Sample id tab "
                          "System1 1 tab System1 2 etc");
    host.script().file().choose(table);
    d.click(res::IDC_REFS_DATA_ONLY);
    EXPECT_EQ(d.row_count(res::IDC_REFS_FAMILIES), 2);
    // The CODIS button opens the chooser with no notice before it, and cancelling adds nothing.
    host.script().file().cancel();  // CODIS xml: no notice
    d.click(res::IDC_REFS_CODIS);
    d.click(res::IDC_REFS_CLOSE);
  });
  EXPECT_EQ(page.WizardResult(), 0);
  EXPECT_EQ(FamilyNames(), (std::vector<std::string>{"Fam A", "Fam B"}));
  std::filesystem::remove_all(dir);
}

TEST_F(FamiliesPageTest, SimpleAndMultipleReadTheirFilesIntoFamilies) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "genarium_dvi_page_keyword";
  std::filesystem::create_directories(dir);
  const std::string keyword = (dir / "Jones.txt").string();
  // The bracketed line gives the relationship of the sample that follows it.
  std::ofstream(keyword) << "Sample id\tM 1\tM 2\n[Mother]\nJane\t1\t2\n";
  const std::string relations = (dir / "relations.txt").string();
  // Here the family id comes from the first column, and the relation sits in its own column.
  std::ofstream(relations) << "Family\tRelation\tSample\tM 1\tM 2\nSmith\t[Son]\tTom\t3\t4\n";
  Run([&](Driver& d) {
    host.script().message("The file should be in tab separated format with columns as:\nSample id tab System1 1 tab "
                          "System1 2 etc\nA single line preceeding the individual may specify a relationship in "
                          "[R], where R correspond to a relationship, e.g. Brother")
        .expect_caption("Notification");
    host.script().file().choose(keyword);
    d.click(res::IDC_REFS_SIMPLE);
    host.script().message("The file should be in tab separated format with columns as:\nFamily id tab [Relation] "
                          "tab Sample id tab System1 1 tab System1 2 etc");
    host.script().file().choose(relations);
    d.click(res::IDC_REFS_MULTIPLE);
    EXPECT_EQ(d.row_count(res::IDC_REFS_FAMILIES), 2);
    EXPECT_EQ(d.cell(res::IDC_REFS_FAMILIES, 0, 0), "Jones");
    d.escape();
  });
  EXPECT_EQ(FamilyNames(), (std::vector<std::string>{"Jones", "Smith"}));
  // Each read family has the reference pedigree and at least one template. Each relation of the
  // first template is checked against the reference through ReferenceHoldsRelation.
  for (const ReferenceFamily& family : project->reference_families) {
    SCOPED_TRACE(family.name);
    ASSERT_GE(family.pedigrees.GetCount(), 2);
    // Every template link is held by the reference pedigree.
    for (const RelationRecord& r : family.pedigrees.GetAt(2)->relations)
      EXPECT_TRUE(ReferenceHoldsRelation(family, r.parent, r.child));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(FamiliesPageTest, FamilyEditorKeepsNamesUniqueIgnoringCaseAndRenumbersOnRemove) {
  ReferenceFamily& family = wizard_test::AddFamily(*project, "F", {"A", "B", "C"});
  family.pedigrees.Append(std::make_unique<PedigreeRecord>("T"));
  // Persons are numbered 1..3 (A, B, C); -1 is the missing person. Person 2 (B) appears in two of
  // these three relations.
  family.pedigrees.GetAt(2)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 0}));
  family.pedigrees.GetAt(2)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{3, 2, 0}));
  family.pedigrees.GetAt(2)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{3, -1, 1}));
  Run([&](Driver& d) {
    d.row_click(res::IDC_REFS_FAMILIES, 0);
    host.script().dialog("DVI module - Edit reference family", [&](Driver& e) {
      EXPECT_EQ(e.text(res::IDC_FAMILY_NAME), "F");
      EXPECT_EQ(e.column_titles(res::IDC_FAMILY_PERSONS), (std::vector<std::string>{"Name", "Gender", "DNA data"}));
      // "b" differs from the existing "B" only in case, so Add is refused with this error.
      host.script()
          .message("Name already exists, please choose another one\n\"b\" is another spelling of \"B\", which the "
                   "list holds.")
          .expect_caption("Error");
      e.type(res::IDC_FAMILY_PERSON_NAME, "b");
      e.click(res::IDC_FAMILY_ADD);
      // Change C's sex keeping its name: accepted.
      e.row_click(res::IDC_FAMILY_PERSONS, 2);
      e.click(res::IDC_FAMILY_EDIT_PERSON);
      EXPECT_EQ(e.text(res::IDC_FAMILY_ADD), "Change");
      e.click(res::IDC_FAMILY_MALE);
      e.click(res::IDC_FAMILY_ADD);
      // B goes; a Change started before it must not rename another member.
      e.row_click(res::IDC_FAMILY_PERSONS, 2);
      e.click(res::IDC_FAMILY_EDIT_PERSON);
      e.row_click(res::IDC_FAMILY_PERSONS, 1);
      e.click(res::IDC_FAMILY_REMOVE);
      EXPECT_EQ(e.text(res::IDC_FAMILY_ADD), "Add");
      // The reference pedigree stays; the template goes.
      e.row_click(res::IDC_FAMILY_PEDIGREES, 0);
      // Row 0 is the reference pedigree; removing it is refused with this notice.
      host.script().message("Cannot remove Reference pedigree").expect_caption("Notification");
      e.click(res::IDC_FAMILY_PED_REMOVE);
      e.type(res::IDC_FAMILY_NAME, "Renamed");
      e.click(res::IDC_FAMILY_CLOSE);
    });
    d.click(res::IDC_REFS_EDIT);
    EXPECT_EQ(d.cell(res::IDC_REFS_FAMILIES, 0, 0), "Renamed");
    EXPECT_EQ(d.cell(res::IDC_REFS_FAMILIES, 0, 1), "2");
    d.escape();
  });
  // B is gone, and C moved to position 2 with sex 1 from the Male click.
  ASSERT_EQ(family.persons.GetCount(), 2);
  EXPECT_EQ(family.persons.GetAt(2)->name, "C");
  EXPECT_EQ(family.persons.GetAt(2)->sex, 1);
  // Both relations holding person 2 are dropped, and C's index 3 becomes 2: {3,-1,1} turns into
  // {2,-1,1}.
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), (Triples{{2, -1, 1}}));
}

// A member written with its accent apart (e, U+0301) is the member written with é: the family
// editor refuses it, as the same name in another letter case.
TEST_F(FamiliesPageTest, FamilyEditorRefusesAMemberWrittenWithItsAccentApart) {
  ReferenceFamily& family = wizard_test::AddFamily(*project, "F", {"Ren\xC3\xA9" "e", "B"});
  Run([&](Driver& d) {
    d.row_click(res::IDC_REFS_FAMILIES, 0);
    host.script().dialog("DVI module - Edit reference family", [&](Driver& e) {
      // The expected error text comes from NameExistsMessage instead of being written out.
      host.script().message(NameExistsMessage(family.persons, 1, "RENE\xCC\x81" "E")).expect_caption("Error");
      e.type(res::IDC_FAMILY_PERSON_NAME, "RENE\xCC\x81" "E");
      e.click(res::IDC_FAMILY_ADD);
      // Row 1 is B. Renaming B to the other member's name written with the separate accent is
      // refused as well.
      e.row_click(res::IDC_FAMILY_PERSONS, 1);
      e.click(res::IDC_FAMILY_EDIT_PERSON);
      host.script().message(NameExistsMessage(family.persons, 1, "Rene\xCC\x81" "e")).expect_caption("Error");
      e.type(res::IDC_FAMILY_PERSON_NAME, "Rene\xCC\x81" "e");
      e.click(res::IDC_FAMILY_ADD);
      e.click(res::IDC_FAMILY_CLOSE);
    });
    d.click(res::IDC_REFS_EDIT);
    d.escape();
  });
  // Both refusals leave the names exactly as they were added.
  EXPECT_EQ(NamesOf(family.persons), (std::vector<std::string>{"Ren\xC3\xA9" "e", "B"}));
}

TEST_F(FamiliesPageTest, FamilyEditorAddsATemplateThatReachesTheReference) {
  wizard_test::AddFamily(*project, "F");
  Run([&](Driver& d) {
    host.script().dialog("DVI module - Edit reference family", [&](Driver& e) {
      e.type(res::IDC_FAMILY_PERSON_NAME, "Mother");
      e.click(res::IDC_FAMILY_FEMALE);
      e.click(res::IDC_FAMILY_ADD);
      host.script().dialog("Add new template pedigree", [&](Driver& t) {
        // The reference takes position 1, so the first template is proposed as number 2.
        EXPECT_EQ(t.text(res::IDC_TEMPLATE_NAME), "Template pedigree 2");
        t.select(res::IDC_TEMPLATE_PARENT, 2);
        t.select(res::IDC_TEMPLATE_CHILD, 1);
        t.click(res::IDC_TEMPLATE_ADD);
        t.escape();  // the pedigree stays, with its relation, under the editor's first name
      });
      e.click(res::IDC_FAMILY_PED_ADD);
      EXPECT_EQ(e.row_count(res::IDC_FAMILY_PEDIGREES), 2);
      // Row 1 is the new template, listed with its own name instead of the one proposed.
      EXPECT_EQ(e.cell(res::IDC_FAMILY_PEDIGREES, 1, 0), "Family tree");
      e.click(res::IDC_FAMILY_CLOSE);
    });
    d.double_click(res::IDC_REFS_FAMILIES, 0);
    d.escape();
  });
  const ReferenceFamily& family = *project->reference_families.GetAt(1);
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), (Triples{{1, -1, 0}}));
  // The template's link is also added to the reference pedigree, so both hold {1,-1,0}.
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), (Triples{{1, -1, 0}}));
}

}  // namespace
