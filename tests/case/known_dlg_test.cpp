#include "case/known_dlg.h"

#include <gtest/gtest.h>

#include "case_test_support.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

void Pick(Driver& d, int parent, int child) {
  d.select(res::IDC_KNOWN_PARENT, parent);
  d.select(res::IDC_KNOWN_CHILD, child);
  d.click(res::IDC_KNOWN_ADD);
}

TEST(KnownDlgTest, AddsRelationsWithTheRefusalsOfTheWindowAndTheEngine) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0, {}, 1960);
  case_test::AddPerson(*project, "Child", 1, {}, 1990);
  case_test::AddPerson(*project, "Young", 1, {}, 2000);
  host.script().dialog("Known relations", [&](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_KNOWN_ADD_LABEL), "Add relation");
    EXPECT_EQ(d.items(res::IDC_KNOWN_PARENT), (std::vector<std::string>{"Select parent...", "Mother", "Child", "Young"}));
    EXPECT_EQ(d.items(res::IDC_KNOWN_CHILD).front(), "Select child...");
    host.script().message("Please select parent and/or child").expect_caption("Error");
    Pick(d, 1, 0);
    host.script().message("Illegal relationship, child cannot be its own parent!").expect_caption("Error");
    Pick(d, 2, 2);
    Pick(d, 1, 2);
    EXPECT_EQ(d.cell(res::IDC_KNOWN_LIST, 0, 0), "Mother");
    EXPECT_EQ(d.cell(res::IDC_KNOWN_LIST, 0, 1), "Child");
    EXPECT_EQ(d.selection(res::IDC_KNOWN_PARENT), 0);  // refilled
    host.script().message("Relationship already exists").expect_caption("Error");
    Pick(d, 1, 2);
    host.script().message("The parent is already a child of the child").expect_caption("Error");
    Pick(d, 2, 1);
    host.script().message("Illegal relation").expect_caption("Error");
    Pick(d, 3, 2);  // a parent younger than the child
    EXPECT_EQ(d.row_count(res::IDC_KNOWN_LIST), 1);
    d.close();
  });
  CKnownDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->known_relations.GetCount(), 1);
  EXPECT_EQ(project->known_relations.GetAt(1)->parent, 0);
  EXPECT_EQ(project->known_relations.GetAt(1)->child, 1);
  host.Finish();
}

TEST(KnownDlgTest, ContradictedPedigreesAreDeletedAndNamed) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Child", 1);
  case_test::AddPerson(*project, "Man 1", 1);
  case_test::AddPerson(*project, "Man 2", 1);
  ASSERT_EQ(AddCasePedigree(*project, "Man 1 is father", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 1, 0, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Man 2 is father", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 2, 2, 0, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  host.script().dialog("Known relations", [&](Driver& d) {
    host.script()
        .message("These pedigrees contradict the new known relation Man 1 -> Child and will be removed:\n"
                 "   Man 2 is father\n\nDo you want to add the relation?")
        .expect_caption("Confirm")
        .answer(ui::IDYES);
    Pick(d, 2, 1);  // Man 1 is the child's father in every pedigree
    d.close();
  });
  CKnownDlg dlg(project.get());
  dlg.DoModal();
  ASSERT_EQ(project->pedigrees.GetCount(), 2);
  EXPECT_EQ(project->pedigrees.GetAt(1)->GetName(), "Man 1 is father");
  EXPECT_TRUE(project->pedigrees.GetAt(1)->relations.IsEmpty());  // its copy now lives in the known relations
  EXPECT_EQ(project->pedigrees.GetAt(2)->GetName(), "Unrelated");
  EXPECT_EQ(project->pedigrees.GetAt(2)->index, 1);
  host.Finish();
}

TEST(KnownDlgTest, AsksBeforeDeletingContradictedPedigreesAndNoAddsNothing) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0);
  case_test::AddPerson(*project, "Child", 1);
  case_test::AddPerson(*project, "Man 1", 1);
  case_test::AddPerson(*project, "Man 2", 1);
  ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Man 1 is father", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Man 2 is father", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 2, 3, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Man 1 is father, extra", 1, 0), 0);  // and Man 2 fathers an extra female
  ASSERT_EQ(AddPedigreeRelation(*project, 3, 3, 4, false), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 3, 2, 1, false), 0);
  project->pedigrees.GetAt(1)->lr = 5.0;
  project->modified = false;
  const std::string before = WholeProjectSnapshot(*project);
  host.script().dialog("Known relations", [&](Driver& d) {
    host.script()
        .message("These pedigrees contradict the new known relation Man 2 -> Child and will be removed:\n"
                 "   Man 1 is father\n   Man 1 is father, extra\n\nDo you want to add the relation?")
        .answer(ui::IDNO);
    Pick(d, 4, 2);
    EXPECT_EQ(d.row_count(res::IDC_KNOWN_LIST), 1);
    EXPECT_EQ(d.selection(res::IDC_KNOWN_PARENT), 0);
    d.close();
  });
  CKnownDlg dlg(project.get());
  dlg.DoModal();
  EXPECT_EQ(WholeProjectSnapshot(*project), before);
  EXPECT_FALSE(project->modified);
  EXPECT_EQ(project->GetEngine(0)->pedigrees.pedigree_count, 3);
  EXPECT_FALSE(pedigree_set_is_known_relation(&project->GetEngine(0)->pedigrees, 3, 1));
  host.Finish();
}

TEST(KnownDlgTest, RemoveKeepsThePedigrees) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Parent", 0);
  case_test::AddPerson(*project, "Child", 1);
  ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
  ASSERT_EQ(AddCasePedigree(*project, "One", 0, 0), 0);
  project->pedigrees.GetAt(1)->lr = 2.0;
  host.script().dialog("Known relations", [&](Driver& d) {
    host.script().message("No relations to remove").expect_caption("Error");
    d.click(res::IDC_KNOWN_REMOVE);
    d.row_click(res::IDC_KNOWN_LIST, 0);
    host.script()
        .message("Removing the known relation Parent -> Child also removes it from every pedigree.\n\n"
                 "These pedigrees change and may become equal to others:\n   One\n\n"
                 "Do you want to remove this relation?")
        .answer(ui::IDYES);
    d.click(res::IDC_KNOWN_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_KNOWN_LIST), 0);
    d.close();
  });
  CKnownDlg dlg(project.get());
  dlg.DoModal();
  EXPECT_TRUE(project->known_relations.IsEmpty());
  EXPECT_EQ(project->pedigrees.GetCount(), 1);
  EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);
  EXPECT_FALSE(pedigree_set_is_known_relation(&project->GetEngine(0)->pedigrees, 0, 1));
  host.Finish();
}

// Removing a known relation takes the link out of every pedigree, which may change what a pedigree
// means or make two pedigrees equal: the window asks first, naming them, and No changes nothing.
TEST(KnownDlgTest, RemoveAsksNamingThePedigreesAndNoChangesNothing) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0, {{1, 1, 2}});
  case_test::AddPerson(*project, "Child", 1, {{1, 2, 3}});
  case_test::AddPerson(*project, "Man", 1, {{1, 3, 3}});
  ASSERT_EQ(AddKnownRelation(*project, 1, 2), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Man is father", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 2, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  project->pedigrees.GetAt(1)->lr = 4.0;
  project->modified = false;
  const std::string before = WholeProjectSnapshot(*project);
  const auto likelihoods = case_test::Likelihoods(*project);
  const std::string question =
      "Removing the known relation Mother -> Child also removes it from every pedigree.\n\n"
      "These pedigrees change and may become equal to others:\n   Man is father\n   Unrelated\n\n"
      "Do you want to remove this relation?";
  host.script().dialog("Known relations", [&](Driver& d) {
    d.row_click(res::IDC_KNOWN_LIST, 0);
    host.script().message(question).expect_caption("Confirm").answer(ui::IDNO);
    d.click(res::IDC_KNOWN_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_KNOWN_LIST), 1);
    d.close();
  });
  CKnownDlg dlg(project.get());
  dlg.DoModal();
  EXPECT_EQ(WholeProjectSnapshot(*project), before);
  EXPECT_FALSE(project->modified);
  EXPECT_TRUE(pedigree_set_is_known_relation(&project->GetEngine(0)->pedigrees, 0, 1));
  EXPECT_EQ(case_test::Likelihoods(*project), likelihoods);

  host.script().dialog("Known relations", [&](Driver& d) {
    d.row_click(res::IDC_KNOWN_LIST, 0);
    host.script().message(question).answer(ui::IDYES);
    d.click(res::IDC_KNOWN_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_KNOWN_LIST), 0);
    d.close();
  });
  CKnownDlg again(project.get());
  again.DoModal();
  EXPECT_TRUE(project->known_relations.IsEmpty());
  EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);
  host.Finish();
}

}  // namespace
