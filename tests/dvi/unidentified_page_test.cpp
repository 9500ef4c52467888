// The unidentified persons page, driven as a user: persons, the case size, Remove and Move.

#include "dvi/missing_add_unid_dlg.h"

#include <gtest/gtest.h>

#include "core/project/import_options.h"
#include "core/project/person_name.h"
#include "wizard_test_support.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

constexpr char kTitle[] = "DVI module - Add unidentified person(s) (PM)";
constexpr char kBiased[] =
    "Please be advised that specifying a case size less then the\n number of unidentified remains/persons will "
    "result in a biased prior, see manual. \nSelect the Use list option to adjust the prior according to the number "
    "of unidentified remains/persons";

class UnidentifiedPageTest : public ::testing::Test {
 protected:
  void SetUp() override { project = wizard_test::TenAlleleProject(); }
  int Run(std::function<void(Driver&)> drive) {
    host.script().dialog(kTitle, std::move(drive));
    CMissingAddUnidDlg::RunPage(project.get(), &page, &options);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
    return page.WizardResult();
  }
  static void AddPerson(Driver& d, const std::string& name, bool male) {
    d.type(res::IDC_UNID_NAME, name);
    d.click(male ? res::IDC_UNID_MALE : res::IDC_UNID_FEMALE);
    d.click(res::IDC_UNID_ADD);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const PersonRecord& p : project->unidentified_persons) out.push_back(p.name);
    return out;
  }

  HeadlessHost host;
  ImportOptions options;
  std::unique_ptr<ProjectData> project;
  CMissingAddUnidDlg page;
};

// Names compare as written here (letter case counts), but "Renée" with its accent written apart
// (e, U+0301) is the "Renée" written with é all the same: refused as the same name.
TEST_F(UnidentifiedPageTest, ANameWrittenWithItsAccentApartIsRefusedAsTheSame) {
  project->unidentified_persons.Append(std::make_unique<PersonRecord>("Ren\xC3\xA9" "e", 0, false, 1, 0, -1));
  Run([&](Driver& d) {
    host.script()
        .message(NameExistsMessage(project->unidentified_persons, 1, "Rene\xCC\x81" "e"))
        .expect_caption("Error");
    AddPerson(d, "Rene\xCC\x81" "e", false);
    AddPerson(d, "RENE\xCC\x81" "E", false);
    d.click(res::IDC_UNID_NEXT);
  });
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ren\xC3\xA9" "e", "RENE\xCC\x81" "E"}));
}

// A project of an older version holds "Renée" in both spellings: either person's sex can be changed
// with its name left as it is (a name is checked only when the edit changes it), and the name keeps its
// bytes; changing one name into the other spelling is refused, naming the person written so.
TEST_F(UnidentifiedPageTest, AnEditKeepingTheNameIsNotRefusedForAnotherSpelling) {
  const std::string composed = "Ren\xC3\xA9" "e";
  const std::string decomposed = "Rene\xCC\x81" "e";
  project->unidentified_persons.Append(std::make_unique<PersonRecord>(composed, 0, false, 1, 0, -1));
  project->unidentified_persons.Append(std::make_unique<PersonRecord>(decomposed, 0, false, 1, 0, -1));
  Run([&](Driver& d) {
    for (int row : {0, 1}) {
      d.row_click(res::IDC_UNID_PERSONS, row);
      d.click(res::IDC_UNID_EDIT_PERSON);
      d.click(res::IDC_UNID_MALE);
      d.click(res::IDC_UNID_ADD);
      EXPECT_EQ(d.text(res::IDC_UNID_ADD), "Add");
    }
    d.row_click(res::IDC_UNID_PERSONS, 0);
    d.click(res::IDC_UNID_EDIT_PERSON);
    host.script()
        .message(NameExistsMessage(project->unidentified_persons, 2, decomposed))
        .expect_caption("Error");
    d.type(res::IDC_UNID_NAME, decomposed);
    d.click(res::IDC_UNID_ADD);
    d.click(res::IDC_UNID_NEXT);
  });
  EXPECT_EQ(Names(), (std::vector<std::string>{composed, decomposed}));
  EXPECT_EQ(project->unidentified_persons.GetAt(1)->sex, 1);
  EXPECT_EQ(project->unidentified_persons.GetAt(2)->sex, 1);
}

TEST_F(UnidentifiedPageTest, AddsPersonsRefusesRepeatedNamesAndShowsTheirDna) {
  project->unidentified_persons.Append(wizard_test::Typed("Typed", 1, 1, 3));
  project->unidentified_persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(1, 5, 0));
  const int result = Run([&](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_UNID_PERSONS), (std::vector<std::string>{"ID", "Gender", "DNA data"}));
    EXPECT_EQ(d.cell(res::IDC_UNID_PERSONS, 0, 2), "M: 1, 3; M: 5, 0; ");
    EXPECT_EQ(d.text(res::IDC_UNID_NAME), "Enter name...");
    EXPECT_EQ(d.checked(res::IDC_UNID_MALE), 1);
    AddPerson(d, "A", false);
    host.script()
        .message("Name already exists, please choose another one\nThe list holds \"A\".")
        .expect_caption("Error");
    AddPerson(d, "A", true);
    EXPECT_EQ(d.text(res::IDC_UNID_NAME), "A");  // the typed text stays
    AddPerson(d, "a", true);                     // another name: byte for byte
    EXPECT_EQ(d.text(res::IDC_UNID_COUNT), "Number of unidentified remains: 3");
    EXPECT_EQ(d.cell(res::IDC_UNID_PERSONS, 1, 1), "Female");
    EXPECT_EQ(d.cell(res::IDC_UNID_PERSONS, 2, 2), "None");
    // Change A to itself (now male) is accepted.
    d.row_click(res::IDC_UNID_PERSONS, 1);
    d.click(res::IDC_UNID_EDIT_PERSON);
    EXPECT_EQ(d.text(res::IDC_UNID_ADD), "Change");
    EXPECT_EQ(d.checked(res::IDC_UNID_FEMALE), 1);
    d.click(res::IDC_UNID_MALE);
    d.click(res::IDC_UNID_ADD);
    EXPECT_EQ(d.text(res::IDC_UNID_ADD), "Add");
    EXPECT_EQ(d.text(res::IDC_UNID_SIZE), "3");
    d.click(res::IDC_UNID_NEXT);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Typed", "A", "a"}));
  EXPECT_EQ(project->unidentified_persons.GetAt(2)->sex, 1);
  EXPECT_EQ(project->unidentified_persons.GetAt(2)->year_of_birth, -1);
  EXPECT_EQ(project->dvi_case_size, 3);
  EXPECT_TRUE(project->dvi_use_list);
}

TEST_F(UnidentifiedPageTest, AddWithNoNameTypedIsRefused) {
  Run([&](Driver& d) {
    for (const char* typed : {"Enter name...", "", "   "}) {
      d.type(res::IDC_UNID_NAME, typed);
      host.script().message("Please enter a name for the person").expect_caption("Error");
      d.click(res::IDC_UNID_ADD);
    }
    EXPECT_EQ(d.row_count(res::IDC_UNID_PERSONS), 0);
    d.click(res::IDC_UNID_CLOSE);
  });
  EXPECT_TRUE(project->unidentified_persons.IsEmpty());
  EXPECT_FALSE(project->IsModified());
}

TEST_F(UnidentifiedPageTest, RemoveTakesTheSelectedRowsAndEndsEditMode) {
  for (const char* name : {"V1", "V2", "V3", "V4", "V5"}) project->unidentified_persons.Append(wizard_test::Typed(name, 0, 0, 0));
  for (int u = 1; u <= 5; ++u) {
    auto record = std::make_unique<PedigreeRecord>("F");
    record->unidentified_position = u;
    record->match_name = "V" + std::to_string(u);
    project->dvi_matches.Append(std::move(record));
  }
  Run([&](Driver& d) {
    host.script().message("No persons selected").expect_caption("Error");
    d.click(res::IDC_UNID_REMOVE);
    host.script().message("Select person to edit").expect_caption("Error");
    d.click(res::IDC_UNID_EDIT_PERSON);
    d.row_click(res::IDC_UNID_PERSONS, 4);
    d.click(res::IDC_UNID_EDIT_PERSON);  // V5 into the editors
    d.row_click(res::IDC_UNID_PERSONS, 3);
    d.extend_click(res::IDC_UNID_PERSONS, 0);
    d.extend_click(res::IDC_UNID_PERSONS, 2);
    d.click(res::IDC_UNID_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_UNID_PERSONS), 2);
    // The remembered position now names nobody (or another sample): Change is gone.
    EXPECT_EQ(d.text(res::IDC_UNID_ADD), "Add");
    AddPerson(d, "V6", true);
    d.escape();
  });
  EXPECT_EQ(Names(), (std::vector<std::string>{"V2", "V5", "V6"}));
  // The DVI match records follow their persons: V2's and V5's remain, renumbered.
  ASSERT_EQ(project->dvi_matches.GetCount(), 2);
  EXPECT_EQ(project->dvi_matches.GetAt(1)->match_name, "V2");
  EXPECT_EQ(project->dvi_matches.GetAt(1)->unidentified_position, 1);
  EXPECT_EQ(project->dvi_matches.GetAt(2)->unidentified_position, 2);
}

TEST_F(UnidentifiedPageTest, CaseSizeRules) {
  for (const char* name : {"V1", "V2"}) project->unidentified_persons.Append(wizard_test::Typed(name, 0, 0, 0));
  // The defaults tick "Use list" and store the number of persons at once.
  Run([&](Driver& d) {
    EXPECT_EQ(d.checked(res::IDC_UNID_USE_LIST), 1);
    EXPECT_FALSE(d.enabled(res::IDC_UNID_SIZE));
    EXPECT_EQ(d.text(res::IDC_UNID_SIZE), "2");
    d.click(res::IDC_UNID_USE_LIST);
    EXPECT_TRUE(d.enabled(res::IDC_UNID_SIZE));
    d.type(res::IDC_UNID_SIZE, "7");
    d.escape();  // leaves the settings as they were
  });
  EXPECT_EQ(project->dvi_case_size, 2);
  EXPECT_TRUE(project->dvi_use_list);
  Run([&](Driver& d) {
    d.click(res::IDC_UNID_USE_LIST);
    d.type(res::IDC_UNID_SIZE, "7");
    d.click(res::IDC_UNID_CLOSE);
  });
  EXPECT_EQ(project->dvi_case_size, 7);
  EXPECT_FALSE(project->dvi_use_list);
  // Shown exactly and stored again by Next.
  EXPECT_EQ(Run([&](Driver& d) {
              EXPECT_EQ(d.text(res::IDC_UNID_SIZE), "7");
              EXPECT_EQ(d.checked(res::IDC_UNID_USE_LIST), 0);
              d.click(res::IDC_UNID_NEXT);
            }),
            1);
  EXPECT_EQ(project->dvi_case_size, 7);
  // Empty or 0: the notice, and the size keeps its value.
  for (const char* typed : {"", "0"}) {
    Run([&](Driver& d) {
      d.type(res::IDC_UNID_SIZE, typed);
      host.script().message(kBiased).expect_caption("Notification");
      d.click(res::IDC_UNID_CLOSE);
    });
    EXPECT_EQ(project->dvi_case_size, 7);
  }
  // Text that is no whole number is refused, saying so; the page stays open and nothing changes.
  Run([&](Driver& d) {
    for (const char* typed : {"7x", "abc", "2.5"}) {
      d.type(res::IDC_UNID_SIZE, typed);
      host.script().message(std::string("Size: \"") + typed + "\" is not a whole number").expect_caption("Error");
      d.click(res::IDC_UNID_CLOSE);
      EXPECT_FALSE(d.ended());
    }
    d.type(res::IDC_UNID_SIZE, "7");
    d.click(res::IDC_UNID_CLOSE);
  });
  EXPECT_EQ(project->dvi_case_size, 7);
  // Size equal to the count: no notice; below it: the notice, still stored.
  Run([&](Driver& d) { d.type(res::IDC_UNID_SIZE, "2"); d.click(res::IDC_UNID_CLOSE); });
  EXPECT_EQ(project->dvi_case_size, 2);
  Run([&](Driver& d) {
    d.type(res::IDC_UNID_SIZE, "1");
    host.script().message(kBiased);
    d.close();
  });
  EXPECT_EQ(project->dvi_case_size, 1);
}

TEST_F(UnidentifiedPageTest, MoveNeedsASelectionAndAFamily) {
  for (const char* name : {"V1", "V2", "V3"}) project->unidentified_persons.Append(wizard_test::Typed(name, 1, 2, 4));
  wizard_test::AddFamily(*project, "F1");
  wizard_test::AddFamily(*project, "F2", {"Mother"});
  Run([&](Driver& d) {
    host.script().message("Please select sample(s) to move");
    d.click(res::IDC_UNID_MOVE);
    d.row_click(res::IDC_UNID_PERSONS, 1);
    host.script().dialog("Move sample(s)", [&](Driver& m) {
      EXPECT_EQ(m.items(res::IDC_MOVE_FAMILIES), (std::vector<std::string>{"Add new family...", "F1", "F2"}));
      EXPECT_EQ(m.selection(res::IDC_MOVE_FAMILIES), 0);
      host.script().message("Cannot add new family as of now...");
      m.click(res::IDC_MOVE_MOVE);
      EXPECT_FALSE(m.ended());
      m.click(res::IDC_MOVE_CANCEL);
    });
    d.click(res::IDC_UNID_MOVE);
    EXPECT_EQ(d.row_count(res::IDC_UNID_PERSONS), 3);
    d.row_click(res::IDC_UNID_PERSONS, 1);  // the refilled list has no selection
    host.script().dialog("Move sample(s)", [&](Driver& m) {
      m.select(res::IDC_MOVE_FAMILIES, 2);
      m.click(res::IDC_MOVE_MOVE);
    });
    d.click(res::IDC_UNID_MOVE);
    EXPECT_EQ(d.row_count(res::IDC_UNID_PERSONS), 2);
    EXPECT_EQ(d.cell(res::IDC_UNID_PERSONS, 1, 0), "V3");
    d.escape();
  });
  const ItemList<PersonRecord>& members = project->reference_families.GetAt(2)->persons;
  ASSERT_EQ(members.GetCount(), 2);
  EXPECT_EQ(members.GetAt(2)->name, "V2");
  EXPECT_EQ(members.GetAt(2)->sex, 1);
  EXPECT_EQ(wizard_test::Relations(*project->reference_families.GetAt(2)->pedigrees.GetAt(1)).size(), 0u);
  EXPECT_TRUE(project->IsModified());
}

}  // namespace
