// The template pedigree editor, driven as a user: the reference pedigree keeps every link some
// template holds, parents of one sex are refused, presets take free member names.

#include "dvi/dvi_add_template_ped_dlg.h"

#include <gtest/gtest.h>

#include "wizard_test_support.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using wizard_test::Relations;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Triples = std::vector<std::vector<int>>;

class TemplateEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = wizard_test::TenAlleleProject();
    family = &wizard_test::AddFamily(*project, "F", {"Father", "Mother", "Aunt"});
    family->persons.GetAt(1)->sex = 1;
    for (const char* name : {"T1", "T2", "T3"}) family->pedigrees.Append(std::make_unique<PedigreeRecord>(name));
  }
  // Runs the editor on pedigree `position`, driven by `drive`.
  void Edit(int position, const std::string& title, std::function<void(Driver&)> drive, bool edit = true) {
    host.script().dialog(title, std::move(drive));
    CDVIAddTemplatePedDlg editor;
    CDVIAddTemplatePedDlg::RunForPedigree(edit, &family->persons, position, &family->pedigrees, &editor);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
  }
  static void Add(Driver& d, int parent_entry, int child_entry) {
    d.select(res::IDC_TEMPLATE_PARENT, parent_entry);
    d.select(res::IDC_TEMPLATE_CHILD, child_entry);
    d.click(res::IDC_TEMPLATE_ADD);
  }
  PedigreeRecord& Pedigree(int p) { return *family->pedigrees.GetAt(p); }

  HeadlessHost host;
  std::unique_ptr<ProjectData> project;
  ReferenceFamily* family = nullptr;
};

// Entries: 0 prompt, 1 missing person, 2 Father, 3 Mother, 4 Aunt, then the extra persons.
TEST_F(TemplateEditorTest, RelationsReachTheReferenceOnceAndShowVirtualPerson) {
  Edit(2, "Edit template pedigree", [&](Driver& d) {
    EXPECT_EQ(d.items(res::IDC_TEMPLATE_PARENT),
              (std::vector<std::string>{"Select parent...", "Missing person", "Father", "Mother", "Aunt"}));
    Add(d, 2, 1);
    EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 0, 0), "Father");
    EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 0, 1), "Missing person");
    EXPECT_EQ(d.selection(res::IDC_TEMPLATE_PARENT), 0);
    d.click(res::IDC_TEMPLATE_CLOSE);
  });
  Edit(3, "Edit template pedigree", [&](Driver& d) { Add(d, 2, 1); d.click(res::IDC_TEMPLATE_CLOSE); });
  Edit(4, "Edit template pedigree", [&](Driver& d) { Add(d, 1, 2); d.click(res::IDC_TEMPLATE_CLOSE); });
  EXPECT_EQ(Relations(Pedigree(1)), (Triples{{1, -1, 0}}));
  EXPECT_EQ(Relations(Pedigree(4)), (Triples{{-1, 1, 0}}));
  Edit(1, "Edit template pedigree", [&](Driver& d) {
    EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 0, 1), "Virtual person");
    EXPECT_FALSE(d.enabled(res::IDC_TEMPLATE_PARENT));
    EXPECT_FALSE(d.enabled(res::IDC_TEMPLATE_RELATIONSHIP));
    d.row_click(res::IDC_TEMPLATE_RELATIONS, 0);
    d.click(res::IDC_TEMPLATE_REMOVE);  // nothing happens in the reference pedigree
    d.click(res::IDC_TEMPLATE_ADD);
    d.type(res::IDC_TEMPLATE_NAME, "Union");
    d.click(res::IDC_TEMPLATE_CLOSE);
  });
  EXPECT_EQ(Relations(Pedigree(1)), (Triples{{1, -1, 0}}));
  EXPECT_EQ(Pedigree(1).name, "Union");
}

TEST_F(TemplateEditorTest, RefusesBadRelationsAndLeavesThePedigreeAsItWas) {
  Pedigree(2).extra_females = 2;
  Pedigree(2).extra_males = 1;
  Edit(2, "Edit template pedigree", [&](Driver& d) {
    // Entries 5, 6: Extra Female 1, 2; entry 7: Extra Male 1 (positions 4, 5, 6).
    EXPECT_EQ(d.items(res::IDC_TEMPLATE_CHILD).back(), "Extra Male 1");
    host.script().message("Select parent and/or child").expect_caption("Error");
    Add(d, 0, 1);
    host.script().message("Illegal relationship, child cannot be its own parent!").expect_caption("Error");
    Add(d, 4, 4);
    Add(d, 3, 1);  // Mother of the missing person
    host.script().message("Relationship already exists").expect_caption("Error");
    Add(d, 3, 1);
    host.script()
        .message("Illegal relationship, a child cannot currently have two biological parents with the same gender")
        .expect_caption("Error");
    Add(d, 5, 1);  // an extra female as a second mother
    Add(d, 7, 1);  // an extra male as father: accepted
    Add(d, 5, 4);  // Extra Female 1 mother of Aunt
    host.script()
        .message("Illegal relationship, a child cannot currently have two biological parents with the same gender")
        .expect_caption("Error");
    Add(d, 6, 4);  // and Extra Female 2 too: refused
    Add(d, 1, 4);  // the missing person as a parent beside a member: accepted
    d.click(res::IDC_TEMPLATE_DIRECT);
    host.script()
        .message("A direct match links a family member or the missing person, never an extra person")
        .expect_caption("Error");
    Add(d, 7, 4);
    EXPECT_EQ(d.checked(res::IDC_TEMPLATE_DIRECT), 1);
    Add(d, 1, 2);  // the missing person and Father, direct match
    EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 4, 2), "Yes");
    EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 1, 0), "Extra Male 1");
    EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 2, 0), "Extra Female 1");
    d.escape();
  });
  EXPECT_EQ(Relations(Pedigree(2)), (Triples{{2, -1, 0}, {6, -1, 0}, {4, 3, 0}, {-1, 3, 0}, {-1, 1, 1}}));
  // The reference pedigree gains the extra persons the links name, Extra Female 1 and Extra Male 1
  // (position 5 there), not the template's unused Extra Female 2.
  EXPECT_EQ(Relations(Pedigree(1)), (Triples{{2, -1, 0}, {5, -1, 0}, {4, 3, 0}, {-1, 3, 0}, {-1, 1, 1}}));
  EXPECT_EQ(Pedigree(1).extra_females, 1);
  EXPECT_EQ(Pedigree(1).extra_males, 1);
  EXPECT_EQ(Pedigree(2).name, "T1");  // Escape keeps the relations, not a name
}

TEST_F(TemplateEditorTest, RefusesAPersonAsHisOrHerOwnAncestor) {
  Pedigree(2).extra_females = 1;
  Edit(2, "Edit template pedigree", [&](Driver& d) {
    Add(d, 2, 4);  // Father parent of Aunt
    Add(d, 4, 1);  // Aunt parent of the missing person
    host.script().message("Illegal relationship, a person cannot be his or her own ancestor").expect_caption("Error");
    Add(d, 1, 2);  // the missing person parent of Father: a cycle
    Add(d, 1, 5);  // the missing person parent of Extra Female 1
    host.script().message("Illegal relationship, a person cannot be his or her own ancestor").expect_caption("Error");
    Add(d, 5, 2);  // Extra Female 1 parent of Father: a cycle through her
    // A direct match is no link of descent, but the search puts the direct reference in the missing
    // person's place: Father, Aunt's parent, would be his own grandchild.
    d.click(res::IDC_TEMPLATE_DIRECT);
    host.script()
        .message("Family \"\", pedigree \"T1\" cannot be built (the relation \"Aunt\" -> \"Missing person\" is "
                 "refused: the child is an ancestor of the parent once the direct reference \"Father\" stands in the "
                 "missing person's place)")
        .expect_caption("Error");
    Add(d, 1, 2);
    Add(d, 1, 3);  // Mother, no relative of Father's in it, is accepted
    d.click(res::IDC_TEMPLATE_CLOSE);
  });
  EXPECT_EQ(Relations(Pedigree(2)), (Triples{{1, 3, 0}, {3, -1, 0}, {-1, 4, 0}, {-1, 2, 1}}));
}

TEST_F(TemplateEditorTest, RemoveKeepsTheReferenceLinkWhileAnotherTemplateHoldsIt) {
  for (int p = 2; p <= 4; ++p) {
    Pedigree(p).relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
    Pedigree(p).relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 0}));
  }
  CompleteReferencePedigree(*family);
  Edit(2, "Edit template pedigree", [&](Driver& d) {
    host.script().message("Relation also exists in pedigree: T2\nRemove relation in the indicated pedigree as well?")
        .expect_caption("Notification")
        .answer(ui::IDYES);
    host.script().message("Relation also exists in pedigree: T3\nRemove relation in the indicated pedigree as well?")
        .answer(ui::IDNO);
    d.row_click(res::IDC_TEMPLATE_RELATIONS, 0);
    d.click(res::IDC_TEMPLATE_REMOVE);
    EXPECT_EQ(d.row_count(res::IDC_TEMPLATE_RELATIONS), 1);
    d.click(res::IDC_TEMPLATE_CLOSE);
  });
  EXPECT_EQ(Relations(Pedigree(3)), (Triples{{2, -1, 0}}));
  EXPECT_EQ(Relations(Pedigree(4)), (Triples{{1, -1, 0}, {2, -1, 0}}));
  // T3 still holds Father -> missing person: the reference keeps it.
  EXPECT_EQ(Relations(Pedigree(1)), (Triples{{1, -1, 0}, {2, -1, 0}}));

  Edit(4, "Edit template pedigree", [&](Driver& d) {
    host.script().message("No relations to remove").expect_caption("Error");
    d.click(res::IDC_TEMPLATE_REMOVE);
    d.row_click(res::IDC_TEMPLATE_RELATIONS, 0);
    d.click(res::IDC_TEMPLATE_REMOVE);  // the last template holding it: no question
    d.click(res::IDC_TEMPLATE_CLOSE);
  });
  EXPECT_EQ(Relations(Pedigree(1)), (Triples{{2, -1, 0}}));
}

TEST_F(TemplateEditorTest, DoubleClickTakesTheRelationBackIntoTheCombos) {
  Pedigree(2).relations.Append(std::make_unique<RelationRecord>(RelationRecord{-1, 3, 0}));
  CompleteReferencePedigree(*family);
  Edit(2, "Edit template pedigree", [&](Driver& d) {
    d.double_click(res::IDC_TEMPLATE_RELATIONS, 0);
    EXPECT_EQ(d.row_count(res::IDC_TEMPLATE_RELATIONS), 0);
    EXPECT_EQ(d.selection(res::IDC_TEMPLATE_PARENT), 1);
    EXPECT_EQ(d.selection(res::IDC_TEMPLATE_CHILD), 4);
    d.select(res::IDC_TEMPLATE_CHILD, 3);
    d.click(res::IDC_TEMPLATE_ADD);
    d.click(res::IDC_TEMPLATE_CLOSE);
  });
  EXPECT_EQ(Relations(Pedigree(2)), (Triples{{-1, 2, 0}}));
  EXPECT_EQ(Relations(Pedigree(1)), (Triples{{-1, 2, 0}}));
}

TEST_F(TemplateEditorTest, SiblingPresetTwiceAddsFreelyNamedParents) {
  Edit(2, "Add new template pedigree", [&](Driver& d) {
    host.script().message("This action will blank all existing relationships in the pedigree (and reference "
                          "pedigreee), continue?")
        .expect_caption("Notification")
        .answer(ui::IDNO);
    d.select(res::IDC_TEMPLATE_RELATIONSHIP, 3);
    EXPECT_EQ(d.row_count(res::IDC_TEMPLATE_RELATIONS), 0);
    for (int i = 0; i < 2; ++i) {
      host.script().message("This action will blank all existing relationships in the pedigree (and reference "
                            "pedigreee), continue?")
          .answer(ui::IDYES);
      d.select(res::IDC_TEMPLATE_RELATIONSHIP, 3);
    }
    EXPECT_EQ(d.text(res::IDC_TEMPLATE_NAME), "Full siblings");
    d.click(res::IDC_TEMPLATE_CLOSE);
  }, false);
  std::vector<std::string> names;
  for (const PersonRecord& p : family->persons) names.push_back(p.name);
  // Father and Mother exist: the preset's parents take free names.
  EXPECT_EQ(names, (std::vector<std::string>{"Father", "Mother", "Aunt", "Father 2", "Mother 2", "Father 3",
                                             "Mother 3"}));
  EXPECT_EQ(family->persons.GetAt(6)->sex, 1);
  EXPECT_EQ(Relations(Pedigree(2)), (Triples{{6, -1, 0}, {6, 1, 0}, {7, -1, 0}, {7, 1, 0}}));
  EXPECT_EQ(Pedigree(2).name, "Full siblings");
  // The first preset's links left the reference: no template holds them any more.
  EXPECT_EQ(Relations(Pedigree(1)), Relations(Pedigree(2)));
}

}  // namespace

namespace {

TEST_F(TemplateEditorTest, WithoutAReferenceEveryPedigreeIsAHypothesisOfItsOwn) {
  Pedigree(2).relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
  host.script().dialog("Edit template pedigree", [&](Driver& d) {
    EXPECT_TRUE(d.enabled(res::IDC_TEMPLATE_PARENT));
    EXPECT_EQ(d.items(res::IDC_TEMPLATE_PARENT)[1], "Missing person");
    Add(d, 3, 1);  // Mother of the missing person, in pedigree 1 only
    host.script().message("This action will blank all existing relationships in the pedigree (and reference "
                          "pedigreee), continue?")
        .answer(ui::IDYES);
    d.select(res::IDC_TEMPLATE_RELATIONSHIP, 1);  // Parent/child: member 1 parent of the missing person
    host.script().message("Relation also exists in pedigree: T1\nRemove relation in the indicated pedigree as well?")
        .answer(ui::IDNO);
    d.row_click(res::IDC_TEMPLATE_RELATIONS, 0);
    d.click(res::IDC_TEMPLATE_REMOVE);
    Add(d, 3, 1);
    EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 0, 1), "Missing person");
    d.click(res::IDC_TEMPLATE_CLOSE);
  });
  CDVIAddTemplatePedDlg editor;
  editor.SetWithoutReference(true);
  CDVIAddTemplatePedDlg::RunForPedigree(true, &family->persons, 1, &family->pedigrees, &editor);
  EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
  EXPECT_EQ(Relations(Pedigree(1)), (Triples{{2, -1, 0}}));
  EXPECT_EQ(Relations(Pedigree(2)), (Triples{{1, -1, 0}}));  // untouched: no pedigree gathers the others
  EXPECT_EQ(Pedigree(1).name, "Parent/child");
}

}  // namespace
