/*
 * Tests for the persons dialog, run without a real window through a HeadlessHost. Each test builds
 * a small project, queues a script for the "Persons" dialog, and then runs DoModal. The script
 * types into controls and clicks them. Each expected message box is queued before the click that
 * raises it, with its caption and the answer to give. After the dialog closes, the tests check the
 * project's person, relation and pedigree records and the arrays in engine 0. Changes reach the
 * project as each one is made, so they are still there after Escape or Close.
 */
#include "case/persons_dlg.h"

#include <gtest/gtest.h>

#include "case_test_support.h"
#include "core/project/case_person_edit.h"
#include "core/project/person_name.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

// One shared text, so that every refused year in the first test is checked against the same full
// wording.
constexpr char kYearMessage[] = "Year of birth must be a whole number from 0 to 9999, or empty when it is not known";

// Fills the name and year fields and clicks the male or female radio button. The child box is
// clicked only when its state differs from the one wanted, because a click toggles it. A box left
// checked by an earlier call is therefore cleared when child is false.
void Type(Driver& d, const std::string& name, const std::string& year, bool male, bool child = false) {
  d.type(res::IDC_PERSONS_NAME, name);
  d.type(res::IDC_PERSONS_YEAR, year);
  d.click(male ? res::IDC_PERSONS_MALE : res::IDC_PERSONS_FEMALE);
  // checked() returns an int, so it is compared with zero to get a bool before it is matched
  // against child.
  if (child != (d.checked(res::IDC_PERSONS_IS_CHILD) != 0)) d.click(res::IDC_PERSONS_IS_CHILD);
}

// Reads the four cells of one list row, one for each column title (Name, Database, Gender, Year of
// birth).
std::vector<std::string> Row(Driver& d, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < 4; ++c) cells.push_back(d.cell(res::IDC_PERSONS_LIST, row, c));
  return cells;
}

// Adds five persons and shows that refused entries add no row. Escape then closes the dialog
// without taking back the persons already added.
TEST(PersonsDlgTest, AddsPersonsWithYearsAndRefusesDuplicatesAndBadYears) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  host.script().dialog("Persons", [&](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_PERSONS_LIST),
              (std::vector<std::string>{"Name", "Database", "Gender", "Year of birth"}));
    EXPECT_EQ(d.text(res::IDC_PERSONS_NAME), "Enter name...");
    EXPECT_EQ(d.checked(res::IDC_PERSONS_FEMALE), 1);
    // The database list starts with a placeholder entry, so the one real database of the project
    // is its second item.
    EXPECT_EQ(d.items(res::IDC_PERSONS_DATABASES), (std::vector<std::string>{"Select Database...", "Case db"}));
    Type(d, "Mother", "1960", false);
    d.click(res::IDC_PERSONS_ADD);
    EXPECT_EQ(d.text(res::IDC_PERSONS_NAME), "Enter name...");
    EXPECT_EQ(d.text(res::IDC_PERSONS_YEAR), "");
    Type(d, "Child", "1990", true, true);
    d.enter();  // Enter adds too
    // A successful add clears the child box as well as the name and year fields.
    EXPECT_EQ(d.checked(res::IDC_PERSONS_IS_CHILD), 0);
    Type(d, "Father", "", true);
    d.click(res::IDC_PERSONS_ADD);
    Type(d, "Mother", "1970", false);
    // Queued before the click: the host answers this box when the Add click raises it, and
    // "Mother" already holds row 0.
    host.script()
        .message("Name already exists, please choose another one\nThe list holds \"Mother\".")
        .expect_caption("Error");
    d.click(res::IDC_PERSONS_ADD);
    // Letters, a minus sign, five digits, and letters inside or after digits all get the same year
    // message.
    for (const char* bad : {"abc", "-4", "19855", "19x0", "1985b"}) {
      Type(d, "Grandmother", bad, false);
      host.script().message(kYearMessage).expect_caption("Error");
      d.click(res::IDC_PERSONS_ADD);
    }
    // The prompt itself, an empty field and a field of blanks all count as no name.
    for (const char* no_name : {"Enter name...", "", "  "}) {
      Type(d, no_name, "1950", false);
      host.script().message("Please enter a name for the person").expect_caption("Error");
      d.click(res::IDC_PERSONS_ADD);
    }
    // "0" is the lowest accepted year and is stored as 0, not taken as unknown.
    Type(d, "Ancestor", "0", false);
    d.click(res::IDC_PERSONS_ADD);
    // The year is accepted with its blanks trimmed and shows as "1985" in the list.
    Type(d, "Cousin", " 1985 ", true);  // blanks around the year are no typing slip
    d.click(res::IDC_PERSONS_ADD);
    // Only Mother, Child, Father, Ancestor and Cousin were added; every refused attempt left the
    // list as it was.
    EXPECT_EQ(d.row_count(res::IDC_PERSONS_LIST), 5);
    EXPECT_EQ(Row(d, 0), (std::vector<std::string>{"Mother", "Case db", "Female", "1960"}));
    // The child flag shows as a suffix on the year cell, not in a column of its own.
    EXPECT_EQ(Row(d, 1), (std::vector<std::string>{"Child", "Case db", "Male", "1990 (Child)"}));
    // A year left empty shows as an empty cell and is stored as -1.
    EXPECT_EQ(Row(d, 2), (std::vector<std::string>{"Father", "Case db", "Male", ""}));
    EXPECT_EQ(Row(d, 3), (std::vector<std::string>{"Ancestor", "Case db", "Female", "0"}));
    EXPECT_EQ(Row(d, 4)[3], "1985");
    d.escape();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->persons.GetCount(), 5);
  // Persons are numbered from 1, so GetAt(2) is the second row, "Child".
  const PersonRecord& child = *project->persons.GetAt(2);
  // Sex 1 is male and 0 is female, as the engine's array for Mother, Child, Father, Ancestor and
  // Cousin confirms.
  EXPECT_EQ(child.sex, 1);
  EXPECT_EQ(child.year_of_birth, 1990);
  EXPECT_TRUE(child.is_child);
  EXPECT_EQ(project->persons.GetAt(3)->year_of_birth, -1);
  EXPECT_EQ(project->persons.GetAt(4)->year_of_birth, 0);
  // The engine holds zero-based arrays in list order, rebuilt from the persons after the edits.
  kinship_engine* engine = project->GetEngine(0);
  ASSERT_EQ(engine->person_count, 5);
  EXPECT_EQ(engine->person_sex, (std::vector<int>{0, 1, 1, 0, 1}));
  EXPECT_EQ(engine->person_birth_year, (std::vector<int>{1960, 1990, -1, 0, 1985}));
  EXPECT_EQ(engine->person_is_child, (std::vector<int>{0, 1, 0, 0, 0}));
  host.Finish();
}

// "Renée" written with its accent apart (e, U+0301) is the case's Renée, written with é: a new person
// and a rename to it are refused as for the same name typed alike; the list shows each as written.
TEST(PersonsDlgTest, ANameWrittenWithItsAccentApartIsTheSameName) {
  // Both spellings stay literal bytes; the test depends only on them being the two forms named in
  // its own comment.
  const std::string composed = "Ren\xC3\xA9" "e";
  const std::string decomposed = "Rene\xCC\x81" "e";
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  // Persons set up through case_test::AddPerson skip the dialog's checks; the last argument -1
  // leaves the year unknown.
  case_test::AddPerson(*project, composed, 0, {}, -1);
  case_test::AddPerson(*project, "Dora", 0, {}, -1);
  host.script().dialog("Persons", [&](Driver& d) {
    Type(d, decomposed, "", false);
    // NameExistsMessage builds the expected refusal text for a clash with person 1, so the test
    // does not spell the wording out.
    host.script().message(NameExistsMessage(project->persons, 1, decomposed)).expect_caption("Error");
    d.click(res::IDC_PERSONS_ADD);
    // Row 1 is Dora. Renaming her to the other spelling, in capitals and with a leading blank, is
    // refused as well.
    d.row_click(res::IDC_PERSONS_LIST, 1);
    d.click(res::IDC_PERSONS_EDIT);
    d.type(res::IDC_PERSONS_NAME, " RENE\xCC\x81" "E");
    host.script().message(NameExistsMessage(project->persons, 1, "RENE\xCC\x81" "E")).expect_caption("Error");
    d.click(res::IDC_PERSONS_ADD);
    // The list row keeps the composed bytes; nothing is rewritten to the spelling that was typed.
    EXPECT_EQ(d.cell(res::IDC_PERSONS_LIST, 0, 0), composed);
    d.escape();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  EXPECT_EQ(project->persons.GetCount(), 2);
  // The refused rename left Dora's stored name as it was.
  EXPECT_EQ(project->persons.GetAt(2)->name, "Dora");
  host.Finish();
}

// A case from a file of an older version holds "Renée" in both spellings: either person's year of
// birth can be changed with its name left as it is (a name is checked only when the edit changes it),
// and the name keeps its bytes; changing one name into the other spelling is refused, naming the
// person written so.
TEST(PersonsDlgTest, AnEditKeepingTheNameIsNotRefusedForAnotherSpelling) {
  const std::string composed = "Ren\xC3\xA9" "e";
  const std::string decomposed = "Rene\xCC\x81" "e";
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, composed, 0, {}, -1);
  // The second person has the other spelling and a trailing blank, as a file could hold. The
  // dialog would refuse such a name, but AddPerson bypasses its checks.
  case_test::AddPerson(*project, decomposed + " ", 0, {}, -1);
  host.script().dialog("Persons", [&](Driver& d) {
    // For each row, only the year is edited. The button text going back to "Add" shows that the
    // edit was accepted, not refused as a duplicate.
    for (int row : {0, 1}) {
      d.row_click(res::IDC_PERSONS_LIST, row);
      d.click(res::IDC_PERSONS_EDIT);
      d.type(res::IDC_PERSONS_YEAR, row == 0 ? "1970" : "1975");
      d.click(res::IDC_PERSONS_ADD);
      EXPECT_EQ(d.text(res::IDC_PERSONS_ADD), "Add");
    }
    d.row_click(res::IDC_PERSONS_LIST, 0);
    d.click(res::IDC_PERSONS_EDIT);
    d.type(res::IDC_PERSONS_NAME, decomposed);
    // The refusal names person 2, the one written in the spelling that was typed.
    host.script().message(NameExistsMessage(project->persons, 2, decomposed)).expect_caption("Error");
    d.click(res::IDC_PERSONS_ADD);
    d.escape();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->persons.GetCount(), 2);
  EXPECT_EQ(project->persons.GetAt(1)->name, composed);
  EXPECT_EQ(project->persons.GetAt(1)->year_of_birth, 1970);
  // The name keeps its trailing blank: an edit that leaves the name alone does not trim it.
  EXPECT_EQ(project->persons.GetAt(2)->name, decomposed + " ");
  EXPECT_EQ(project->persons.GetAt(2)->year_of_birth, 1975);
  host.Finish();
}

// Names no one would type but a field can hold (pasted): 200 KB, only combining marks, only characters
// that show nothing, bytes that are not UTF-8. Each is a name like any other: added as it is, byte
// for byte, and refused when typed again.
TEST(PersonsDlgTest, UnusualNamesAreKeptByteForByte) {
  // Each step appends five bytes to the five bytes of "Long ". The loop stops at 5 + 5 × 39999 =
  // 200000 bytes exactly.
  std::string long_name = "Long ";
  while (long_name.size() < 200000) long_name += "e\xCC\x81\xCC\x96";
  const std::vector<std::string> names = {long_name, "\xCC\x81\xCC\x96", "\xE2\x80\x8B\xE2\x81\xA0",
                                          "Ren\xE9" "e \xFF"};
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  host.script().dialog("Persons", [&](Driver& d) {
    for (const std::string& name : names) {
      Type(d, name, "", false);
      d.click(res::IDC_PERSONS_ADD);
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
      Type(d, names[k], "", false);
      // Persons are numbered from 1, so names[k] clashes with person k + 1; no caption is checked
      // here.
      host.script().message(NameExistsMessage(project->persons, static_cast<int>(k) + 1, names[k]));
      d.click(res::IDC_PERSONS_ADD);
    }
    EXPECT_EQ(d.row_count(res::IDC_PERSONS_LIST), 4);
    d.escape();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  std::vector<std::string> held;
  // Iterating the persons in order must give back the four names unchanged, in the order they were
  // added.
  for (const PersonRecord& person : project->persons) held.push_back(person.name);
  EXPECT_EQ(held, names);
  host.Finish();
}

TEST(PersonsDlgTest, EditChangesThePersonAskingBeforeRelationsAreDropped) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  // Mother is added with one typing; the last argument is her year of birth.
  case_test::AddPerson(*project, "Mother", 0, {{1, 1, 2}}, 1960);
  case_test::AddPerson(*project, "Child", 1, {}, 1990);
  case_test::AddPerson(*project, "Father", 1, {}, 1958);
  // Known relations take person numbers from 1 (Mother -> Child). Pedigree relations below take
  // them from 0, so (2, 1) is Father -> Child.
  ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Paternity", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  host.script().dialog("Persons", [&](Driver& d) {
    // Edit with no row selected gives this error and starts no edit.
    host.script().message("Select persons to edit").expect_caption("Error");
    d.click(res::IDC_PERSONS_EDIT);
    // Renaming keeps everything; the person's own unchanged name is no duplicate.
    d.double_click(res::IDC_PERSONS_LIST, 0);
    EXPECT_EQ(d.text(res::IDC_PERSONS_ADD), "Change");
    EXPECT_EQ(d.text(res::IDC_PERSONS_NAME), "Mother");
    EXPECT_EQ(d.text(res::IDC_PERSONS_YEAR), "1960");
    EXPECT_EQ(d.checked(res::IDC_PERSONS_FEMALE), 1);
    // Changing nothing raises no question; the button's return to "Add" shows that the edit
    // finished.
    d.click(res::IDC_PERSONS_ADD);
    EXPECT_EQ(d.text(res::IDC_PERSONS_ADD), "Add");
    // Father born after the child: the pedigree's link goes, and the user is told.
    d.row_click(res::IDC_PERSONS_LIST, 2);
    d.click(res::IDC_PERSONS_EDIT);
    EXPECT_EQ(d.text(res::IDC_PERSONS_YEAR), "1958");
    // 1995 is after the child's 1990, so Father can no longer be the parent of Child in
    // "Paternity".
    d.type(res::IDC_PERSONS_YEAR, "1995");
    host.script()
        .message("The change makes these relations inconsistent; they will be removed:\n"
                 "Pedigree Paternity: Father -> Child\n\nDo you want to make the change?")
        .expect_caption("Confirm")
        .answer(ui::IDYES);
    d.click(res::IDC_PERSONS_ADD);
    // Mother becomes younger than her child: the known relation goes.
    d.row_click(res::IDC_PERSONS_LIST, 0);
    d.click(res::IDC_PERSONS_EDIT);
    d.type(res::IDC_PERSONS_NAME, "Child");
    // The duplicate message is queued without a caption check. The edit stays open after the
    // refusal, so the name can be typed back.
    host.script().message("Name already exists, please choose another one\nThe list holds \"Child\".");
    d.click(res::IDC_PERSONS_ADD);
    d.type(res::IDC_PERSONS_NAME, "Mother");
    // A year of 2000 makes Mother younger than her child, born in 1990, so the known relation
    // breaks.
    d.type(res::IDC_PERSONS_YEAR, "2000");
    host.script()
        .message("The change makes these relations inconsistent; they will be removed:\n"
                 "Known relation Mother -> Child\n\nDo you want to make the change?")
        .answer(ui::IDYES);
    d.click(res::IDC_PERSONS_ADD);
    d.close();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  // Person 3 is Father, whose confirmed year change was kept.
  EXPECT_EQ(project->persons.GetAt(3)->year_of_birth, 1995);
  EXPECT_TRUE(project->known_relations.IsEmpty());
  // "Paternity" lost its only relation but still exists, so two pedigrees remain.
  EXPECT_EQ(project->pedigrees.GetCount(), 2);
  EXPECT_TRUE(project->pedigrees.GetAt(1)->relations.IsEmpty());
  // The engine years follow list order: Mother 2000, Child 1990, Father 1995.
  EXPECT_EQ(project->GetEngine(0)->person_birth_year, (std::vector<int>{2000, 1990, 1995}));
  // The typings came back with the rebuild: one unrelated typed person.
  EXPECT_NEAR(case_test::Likelihoods(*project)[1][0], 2 * 0.1 * 0.2, 1e-12);
  host.Finish();
}

// Making the parent male gives the child two fathers in "Man is father". The preview reports that
// pedigree as deleted, not as merely losing a link.
TEST(PersonsDlgTest, ChangingASexDeletesThePedigreeThatGaveTheChildASecondFather) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Parent", 0);
  case_test::AddPerson(*project, "Child", 1);
  case_test::AddPerson(*project, "Man", 1);
  ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Man is father", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  host.script().dialog("Persons", [&](Driver& d) {
    d.row_click(res::IDC_PERSONS_LIST, 0);
    d.click(res::IDC_PERSONS_EDIT);
    d.click(res::IDC_PERSONS_MALE);
    host.script()
        .message("The change makes these relations inconsistent; they will be removed:\n"
                 "Pedigree Man is father (deleted)\n\nDo you want to make the change?")
        .answer(ui::IDYES);
    d.click(res::IDC_PERSONS_ADD);
    d.close();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  // Only "Unrelated" remains. It moves to position 1 and its index becomes 0, and the engine also
  // holds just one pedigree.
  ASSERT_EQ(project->pedigrees.GetCount(), 1);
  EXPECT_EQ(project->pedigrees.GetAt(1)->GetName(), "Unrelated");
  EXPECT_EQ(project->pedigrees.GetAt(1)->index, 0);
  // The known relation Parent -> Child survives, since a male parent born earlier is still
  // consistent.
  EXPECT_EQ(project->known_relations.GetCount(), 1);
  EXPECT_EQ(project->GetEngine(0)->pedigrees.pedigree_count, 1);
  host.Finish();
}

TEST(PersonsDlgTest, AnEditThatWouldDropRelationsAnsweredNoChangesNothing) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Parent", 0, {{1, 1, 2}}, 1960);
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 3}}, 1990);
  case_test::AddPerson(*project, "Man", 1, {}, 1958);
  ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Man is father", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  // The likelihood ratio is set and the modified flag cleared so that the snapshot taken next can
  // be compared after the dialog.
  project->pedigrees.GetAt(1)->lr = 2.0;
  project->modified = false;
  const std::string before = WholeProjectSnapshot(*project);
  host.script().dialog("Persons", [&](Driver& d) {
    // The parent becomes a man born after the child: the known relation and a pedigree would go.
    d.row_click(res::IDC_PERSONS_LIST, 0);
    d.click(res::IDC_PERSONS_EDIT);
    d.click(res::IDC_PERSONS_MALE);
    // Sex and year change together. This preview names only the known relation, while the edit
    // with year 1960 below names the deleted pedigree.
    d.type(res::IDC_PERSONS_YEAR, "1995");
    host.script()
        .message("The change makes these relations inconsistent; they will be removed:\n"
                 "Known relation Parent -> Child\n\nDo you want to make the change?")
        .expect_caption("Confirm")
        .answer(ui::IDNO);
    d.click(res::IDC_PERSONS_ADD);
    // Answering No keeps the edit open so that the fields can be changed and Change clicked again.
    EXPECT_EQ(d.text(res::IDC_PERSONS_ADD), "Change");  // still editing: the user may mend the year
    d.type(res::IDC_PERSONS_YEAR, "1960");
    host.script()
        .message("The change makes these relations inconsistent; they will be removed:\n"
                 "Pedigree Man is father (deleted)\n\nDo you want to make the change?")
        .answer(ui::IDNO);
    d.click(res::IDC_PERSONS_ADD);
    d.close();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  // Edit alone marks the results stale; nothing else changed.
  project->pedigrees.GetAt(1)->lr = 2.0;
  project->modified = false;
  EXPECT_EQ(WholeProjectSnapshot(*project), before);
  // The engine still has both pedigrees and the original sexes, so no refused edit reached it.
  EXPECT_EQ(project->GetEngine(0)->pedigrees.pedigree_count, 2);
  EXPECT_EQ(project->GetEngine(0)->person_sex, (std::vector<int>{0, 1, 1}));
  host.Finish();
}

TEST(PersonsDlgTest, RemovingPersonsRenumbersRelationsAndKeepsIdentityLinks) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  // Four male persons; the last AddPerson argument is the sex.
  for (const char* name : {"A", "B", "C", "D"}) case_test::AddPerson(*project, name, 1);
  ASSERT_EQ(AddKnownRelation(*project, 2, 3), 0);   // B -> C
  ASSERT_EQ(AddKnownRelation(*project, 1, 4), 0);   // A -> D
  ASSERT_EQ(AddCasePedigree(*project, "Identity", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 2, 3, true), 0);  // C is D (direct)
  // The ratio of 4.0 is expected to be reset to -1 once a person is removed.
  project->pedigrees.GetAt(1)->lr = 4.0;
  host.script().dialog("Persons", [&](Driver& d) {
    // Remove with no row selected gives this error.
    host.script().message("List must contain a person to remove").expect_caption("Error");
    d.click(res::IDC_PERSONS_REMOVE);
    d.row_click(res::IDC_PERSONS_LIST, 0);
    // A's only relation is the known A -> D. The identity pedigree does not involve A, so no
    // pedigree line appears.
    host.script()
        .message("Removing A also removes every relation with this person.\n\nKnown relations removed:\n   A -> D"
                 "\n\nDo you want to remove this person?")
        .expect_caption("Confirm")
        .answer(ui::IDYES);
    d.click(res::IDC_PERSONS_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_PERSONS_LIST), 3);
    EXPECT_EQ(d.cell(res::IDC_PERSONS_LIST, 0, 0), "B");
    d.close();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->known_relations.GetCount(), 1);
  // With A gone, B and C move from 1 and 2 to 0 and 1, so the known relation B -> C is now stored
  // as 0 -> 1.
  EXPECT_EQ(project->known_relations.GetAt(1)->parent, 0);
  EXPECT_EQ(project->known_relations.GetAt(1)->child, 1);
  const RelationRecord& identity = *project->pedigrees.GetAt(1)->relations.GetAt(1);
  // The identity link C is D moves from 2 -> 3 to 1 -> 2 and keeps its direct flag.
  EXPECT_EQ(identity.parent, 1);
  EXPECT_EQ(identity.child, 2);
  EXPECT_EQ(identity.direct, 1);
  EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);
  EXPECT_EQ(project->GetEngine(0)->person_count, 3);
  host.Finish();
}

// Mother, Child, Man; known Mother -> Child; "Paternity" (Man -> Child) and "Unrelated".
std::unique_ptr<ProjectData> PaternityCase() {
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0, {{1, 1, 2}}, 1960);
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 3}}, 1990);
  case_test::AddPerson(*project, "Man", 1, {{1, 3, 4}}, 1958);
  EXPECT_EQ(AddKnownRelation(*project, 1, 2), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Paternity", 0, 0), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  project->pedigrees.GetAt(1)->lr = 3.0;
  project->modified = false;
  return project;
}

// Man has no known relation, so the question lists only the pedigree he appears in.
constexpr char kRemoveManQuestion[] =
    "Removing Man also removes every relation with this person.\n\n"
    "These pedigrees change and may become equal to others:\n   Paternity\n\n"
    "Do you want to remove this person?";

TEST(PersonsDlgTest, RemovingAPersonInAPedigreeAsksNamingItAndNoChangesNothing) {
  HeadlessHost host;
  auto project = PaternityCase();
  const std::string before = WholeProjectSnapshot(*project);
  host.script().dialog("Persons", [&](Driver& d) {
    d.row_click(res::IDC_PERSONS_LIST, 2);
    host.script().message(kRemoveManQuestion).expect_caption("Confirm").answer(ui::IDNO);
    d.click(res::IDC_PERSONS_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_PERSONS_LIST), 3);
    // Several persons at once: every relation and pedigree of any of them is named.
    d.row_click(res::IDC_PERSONS_LIST, 0);
    // extend_click adds row 2 to the selection. The question then joins the names with ", " and
    // switches to plural wording.
    d.extend_click(res::IDC_PERSONS_LIST, 2);
    host.script()
        .message("Removing Mother, Man also removes every relation with these persons.\n\n"
                 "Known relations removed:\n   Mother -> Child\n\n"
                 "These pedigrees change and may become equal to others:\n   Paternity\n\n"
                 "Do you want to remove these persons?")
        .answer(ui::IDNO);
    d.click(res::IDC_PERSONS_REMOVE);
    d.close();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  EXPECT_EQ(WholeProjectSnapshot(*project), before);
  // Answering No to both questions leaves the modified flag false.
  EXPECT_FALSE(project->modified);
  EXPECT_EQ(project->GetEngine(0)->person_count, 3);
  host.Finish();
}

TEST(PersonsDlgTest, RemovingAPersonWithoutRelationsAsksNothing) {
  HeadlessHost host;
  auto project = PaternityCase();
  // Stranger has no relations, so removing Stranger raises no question.
  case_test::AddPerson(*project, "Stranger", 0);
  host.script().dialog("Persons", [&](Driver& d) {
    d.row_click(res::IDC_PERSONS_LIST, 3);
    d.click(res::IDC_PERSONS_REMOVE);
    d.row_click(res::IDC_PERSONS_LIST, 2);
    // Removing Man after Stranger leaves Mother and Child. "Paternity" stays, with no relations.
    host.script().message(kRemoveManQuestion).answer(ui::IDYES);
    d.click(res::IDC_PERSONS_REMOVE);
    d.close();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  EXPECT_EQ(project->persons.GetCount(), 2);
  EXPECT_TRUE(project->pedigrees.GetAt(1)->relations.IsEmpty());
  host.Finish();
}

}  // namespace

namespace {

// The question names exactly what the rebuild then drops, for edits of every kind.
TEST(PersonsDlgTest, ThePreviewOfAnEditNamesWhatTheEditDrops) {
  // One edit to try: a person numbered from 1, the new sex, the year (-1 for unknown) and the
  // child flag.
  struct Edit {
    int person, sex, year;
    bool child;
  };
  const Edit edits[] = {{1, 1, 1960, false}, {1, 0, 1995, false}, {1, 1, 1995, false}, {2, 1, 1940, false},
                        {2, 1, 1990, true},  {3, 0, 1958, false}, {3, 1, 2000, false}, {4, 0, -1, true},
                        {2, 0, 1990, false}, {4, 1, 1930, false}};
  int dropping = 0;
  for (const Edit& e : edits) {
    SCOPED_TRACE(std::to_string(e.person) + " " + std::to_string(e.sex) + " " + std::to_string(e.year));
    // Each edit starts from a fresh project, so no edit sees another's effects.
    auto project = case_test::TwoSystemProject();
    case_test::AddPerson(*project, "Parent", 0, {}, 1960);
    case_test::AddPerson(*project, "Child", 1, {}, 1990);
    case_test::AddPerson(*project, "Man", 1, {}, 1958);
    case_test::AddPerson(*project, "Elder", 0, {}, -1);
    ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
    ASSERT_EQ(AddCasePedigree(*project, "Man is father", 0, 0), 0);
    ASSERT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
    ASSERT_EQ(AddCasePedigree(*project, "Elder is grandmother", 0, 0), 0);
    ASSERT_EQ(AddPedigreeRelation(*project, 2, 3, 0, false), 0);
    // The last argument 1 gives this pedigree a person of its own. Its relations use person number
    // 4, one past the four case persons, for the extra man.
    ASSERT_EQ(AddCasePedigree(*project, "Extra father", 0, 1), 0);
    ASSERT_EQ(AddPedigreeRelation(*project, 3, 4, 1, false), 0);  // the extra man fathers the child
    ASSERT_EQ(AddPedigreeRelation(*project, 3, 3, 4, false), 0);  // Elder is his mother
    // The preview is computed before the edit. The same edit then reports what it dropped, and
    // both pass through AskBeforeDropping so the texts can be compared.
    const std::string preview = AskBeforeDropping(*project, PreviewCasePersonEdit(*project, e.person, e.sex, e.year, e.child));
    DroppedByEdit dropped;
    const PersonRecord* person = project->persons.GetAt(e.person);
    // The person's own name is passed back so that only sex, year and child flag change; a result
    // of 0 means the edit was accepted.
    ASSERT_EQ(EditCasePerson(*project, e.person, person->GetName(), e.sex, e.year, e.child, &dropped), 0);
    EXPECT_EQ(preview, AskBeforeDropping(*project, dropped));
    // An empty question means the edit drops nothing.
    dropping += preview.empty() ? 0 : 1;
  }
  EXPECT_EQ(dropping, 7);  // seven of the ten edits lose relations or pedigrees
}

// Blanks around a typed name are dropped, and a name that differs from another only in letter case or
// in those blanks is refused with the message for a name that exists; No snapshot changes then.
TEST(PersonsDlgTest, NamesAreTrimmedAndCompareIgnoringLetterCase) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0);
  case_test::AddPerson(*project, "Child", 1);
  const std::string before = WholeProjectSnapshot(*project);
  host.script().dialog("Persons", [&](Driver& d) {
    // Each typed name is paired with the second line of its refusal. A name equal but for blanks
    // gets the plain "The list holds" wording. A name differing in letter case gets the "another
    // spelling" wording, with the typed name shown trimmed.
    const std::pair<const char*, const char*> taken[] = {
        {"mother ", "\"mother\" is another spelling of \"Mother\", which the list holds."},
        {" MOTHER", "\"MOTHER\" is another spelling of \"Mother\", which the list holds."},
        {"\tChild\t", "The list holds \"Child\"."},
        {"child", "\"child\" is another spelling of \"Child\", which the list holds."},
    };
    for (const auto& [typed, held] : taken) {
      Type(d, typed, "", false);
      host.script()
          .message(std::string("Name already exists, please choose another one\n") + held)
          .expect_caption("Error");
      d.click(res::IDC_PERSONS_ADD);
      EXPECT_EQ(d.row_count(res::IDC_PERSONS_LIST), 2) << typed;
    }
    // The four refusals left the project exactly as it was.
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    Type(d, "  Father  ", "", true);
    d.click(res::IDC_PERSONS_ADD);
    // The leading and trailing blanks were dropped before the name was stored and shown.
    EXPECT_EQ(d.cell(res::IDC_PERSONS_LIST, 2, 0), "Father");
    // An edit may change the letter case of the person's own name, not take another's.
    d.row_click(res::IDC_PERSONS_LIST, 2);
    d.click(res::IDC_PERSONS_EDIT);
    d.type(res::IDC_PERSONS_NAME, "mother");
    host.script()
        .message("Name already exists, please choose another one\n\"mother\" is another spelling of \"Mother\", "
                 "which the list holds.")
        .expect_caption("Error");
    d.click(res::IDC_PERSONS_ADD);
    // A change in the letter case of the person's own name is accepted, and the trailing blank is
    // trimmed, giving "FATHER".
    d.type(res::IDC_PERSONS_NAME, "FATHER ");
    d.click(res::IDC_PERSONS_ADD);
    d.escape();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->persons.GetCount(), 3);
  EXPECT_EQ(project->persons.GetAt(3)->name, "FATHER");
  host.Finish();
}

// The name field starts with its prompt; a click into it selects the prompt, so that typing replaces
// it (before, typing after a click gave the person "Enter name...Mother").
TEST(PersonsDlgTest, TypingAfterAClickIntoTheNameFieldReplacesThePrompt) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  host.script().dialog("Persons", [&](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_PERSONS_NAME), "Enter name...");
    // Focusing the field selects the whole prompt, so the first key_in replaces it.
    d.focus(res::IDC_PERSONS_NAME);
    d.key_in(res::IDC_PERSONS_NAME, "Mother");
    EXPECT_EQ(d.text(res::IDC_PERSONS_NAME), "Mother");
    d.click(res::IDC_PERSONS_ADD);
    // After Add the field shows the prompt again, and the next click selects it again.
    EXPECT_EQ(d.text(res::IDC_PERSONS_NAME), "Enter name...");
    d.focus(res::IDC_PERSONS_NAME);
    d.key_in(res::IDC_PERSONS_NAME, "Chi");
    // The selection is gone after the first key_in, so "ld" is appended and gives "Child".
    d.key_in(res::IDC_PERSONS_NAME, "ld");
    d.click(res::IDC_PERSONS_MALE);
    d.click(res::IDC_PERSONS_ADD);
    d.escape();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->persons.GetCount(), 2);
  EXPECT_EQ(project->persons.GetAt(1)->name, "Mother");
  EXPECT_EQ(project->persons.GetAt(2)->name, "Child");
  host.Finish();
}

}  // namespace

// Names typed with characters that show nothing, another blank, or act on the text: the list shows
// them escaped (and two alike up to the cut told apart), the name field and the project keep them as
// typed. Edit brings the name back into the field as it is.
TEST(PersonsDlgTest, ListRowsShowTypedNamesEscapedAndTheFieldKeepsThemAsTyped) {
  // The name is 9 + 36 = 45 characters; each case adds one more letter, giving 46.
  const std::string long_name = "Longname-" + std::string(36, 'x');
  // The list keeps the first 30 characters and the last 11, with "..." between them. The last
  // letter stays visible, so "a" and "b" are told apart.
  const std::string long_shown = "Longname-" + std::string(21, 'x') + "..." + std::string(10, 'x');
  struct Case {
    std::string typed;
    std::string shown;
  };
  // Each typed name pairs with its list text: the typed characters show as escape sequences, and
  // the cut names show with the ellipsis.
  const std::vector<Case> cases = {
      {"Eve\xE2\x80\xAE" "evil", "Eve\\u202Eevil"},
      {"Anna\xE2\x80\x8B Berg", "Anna\\u200B Berg"},
      {"\xEF\xBB\xBF" "Bom", "\\uFEFFBom"},
      {"Line\xE2\x80\xA8" "Break", "Line\\u2028Break"},
      {"No\xC2\xA0" "Break", "No\\u00A0Break"},
      {"Tab\tbed", "Tab\\tbed"},
      {long_name + "a", long_shown + "a"},
      {long_name + "b", long_shown + "b"},
  };
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  host.script().dialog("Persons", [&](Driver& d) {
    for (const Case& c : cases) {
      Type(d, c.typed, "", false);
      d.click(res::IDC_PERSONS_ADD);
    }
    ASSERT_EQ(d.row_count(res::IDC_PERSONS_LIST), static_cast<int>(cases.size()));
    for (std::size_t k = 0; k < cases.size(); ++k) {
      SCOPED_TRACE(cases[k].shown);
      EXPECT_EQ(d.cell(res::IDC_PERSONS_LIST, static_cast<int>(k), 0), cases[k].shown);
      d.row_click(res::IDC_PERSONS_LIST, static_cast<int>(k));
      d.click(res::IDC_PERSONS_EDIT);
      // Edit puts the typed bytes back into the field, not the escaped text the list shows.
      EXPECT_EQ(d.text(res::IDC_PERSONS_NAME), cases[k].typed);
    }
    d.escape();
  });
  CPersonsDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->persons.GetCount(), static_cast<int>(cases.size()));
  // Persons are numbered from 1; each one stored the name exactly as typed.
  for (std::size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(project->persons.GetAt(static_cast<int>(k) + 1)->name, cases[k].typed);
  host.Finish();
}
