// Every window and import that changes a DVI family goes through one family edit: what reading a
// saved project refuses is refused at the edit, in the reader's words, and leaves the family as it
// was; a new member moves the extra persons up. Driven as a user (headless windows) or through the
// import functions; each saved project must read back as it was, telling nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/project/import_options.h"
#include "dvi/confirm_match_dlg.h"
#include "dvi/dvi_search.h"
#include "dvi/dvi_search_settings.h"
#include "dvi/missing_add_family.h"
#include "family_editor_fixture.h"
#include "project_round_trip.h"
#include "resources/dvi_results_templates.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"
#include "wizard_test_support.h"

namespace {

using wizard_test::Relations;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Triples = std::vector<std::vector<int>>;

using wizard_test::Relate;

class FamilyModelTest : public FamilyEditorFixture {
 protected:
  // Family "F" with the members (name, sex) and templates named as given.
  ReferenceFamily& Family(const std::vector<std::pair<std::string, int>>& members,
                          const std::vector<std::string>& templates) {
    ReferenceFamily& family = wizard_test::AddFamily(*project, "F");
    for (const auto& [name, sex] : members) {
      family.persons.Append(wizard_test::Typed(name, sex, 1, 2));
    }
    for (const std::string& name : templates) family.pedigrees.Append(std::make_unique<PedigreeRecord>(name));
    return family;
  }
  // Runs the family editor on family 1, driven by `drive`.
  void EditFamily(std::function<void(Driver&)> drive) { FamilyEditorFixture::EditFamily(1, std::move(drive)); }
};

// The template editor (Family > Edit > Pedigrees Edit) refuses a third parent of a child, the
// missing person among them, whatever the order the links are added in.
TEST_F(FamilyModelTest, TemplateEditorRefusesAThirdParentInAnyOrder) {
  // Combo entries: 1 the missing person, 2 Father, 3 Mother, 4 Child.
  struct Case {
    std::vector<int> parents;  // entries, the last one refused
    std::string refusal;
  };
  const std::string kCannotBeBuilt = "Family \"F\", pedigree \"T\" cannot be built (the relation ";
  const std::vector<Case> cases = {
      {{2, 3, 1}, kCannotBeBuilt + "\"Missing person\" -> \"Child\" is refused: the child has two parents already)"},
      {{1, 2, 3}, kCannotBeBuilt + "\"Mother\" -> \"Child\" is refused: the child has two parents already)"},
      {{3, 1, 2}, kCannotBeBuilt + "\"Father\" -> \"Child\" is refused: the child has two parents already)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    project->reference_families.RemoveAll();
    ReferenceFamily& family = Family({{"Father", 1}, {"Mother", 0}, {"Child", 0}}, {"T"});
    EditFamily([&](Driver& e) {
      e.row_click(res::IDC_FAMILY_PEDIGREES, 1);
      host.script().dialog("Edit template pedigree", [&](Driver& t) {
        for (std::size_t k = 0; k < c.parents.size(); ++k) {
          if (k + 1 == c.parents.size()) host.script().message(c.refusal).expect_caption("Error");
          t.select(res::IDC_TEMPLATE_PARENT, c.parents[k]);
          t.select(res::IDC_TEMPLATE_CHILD, 4);
          t.click(res::IDC_TEMPLATE_ADD);
        }
        t.click(res::IDC_TEMPLATE_CLOSE);
      });
      e.click(res::IDC_FAMILY_PED_EDIT);
      e.click(res::IDC_FAMILY_CLOSE);
    });
    EXPECT_EQ(family.pedigrees.GetAt(2)->relations.GetCount(), 2);
    EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), Relations(*family.pedigrees.GetAt(2)));
    EXPECT_EQ(RoundTripDifference(*project), "");
  }
}

// Edit > Male > Change on the missing person's mother would give the child two fathers: refused,
// and the member stays as she was; a change no pedigree minds is made.
TEST_F(FamilyModelTest, SexChangeThatAPedigreeCannotTakeIsRefused) {
  ReferenceFamily& family = Family({{"Father", 1}, {"Mother", 0}, {"Aunt", 0}}, {"Child of both"});
  Relate(*family.pedigrees.GetAt(2), 1, -1);
  Relate(*family.pedigrees.GetAt(2), 2, -1);
  EditFamily([&](Driver& e) {
    e.row_click(res::IDC_FAMILY_PERSONS, 1);
    e.click(res::IDC_FAMILY_EDIT_PERSON);
    e.click(res::IDC_FAMILY_MALE);
    host.script()
        .message("Family \"F\", pedigree \"Child of both\" cannot be built (the relation \"Mother\" -> \"Missing "
                 "person\" is refused: the child has another father)")
        .expect_caption("Error");
    e.click(res::IDC_FAMILY_ADD);
    EXPECT_EQ(e.cell(res::IDC_FAMILY_PERSONS, 1, 1), "Female");
    e.row_click(res::IDC_FAMILY_PERSONS, 2);
    e.click(res::IDC_FAMILY_EDIT_PERSON);
    e.click(res::IDC_FAMILY_MALE);
    e.click(res::IDC_FAMILY_ADD);
    EXPECT_EQ(e.cell(res::IDC_FAMILY_PERSONS, 2, 1), "Male");
    e.click(res::IDC_FAMILY_CLOSE);
  });
  EXPECT_EQ(family.persons.GetAt(2)->sex, 0);
  EXPECT_EQ(family.persons.GetAt(3)->sex, 1);
  EXPECT_EQ(RoundTripDifference(*project), "");
}

// The family page's DNA import adds members after the members: the extra persons move up, so the
// templates keep their meaning and the saved project opens.
TEST_F(FamilyModelTest, DnaTableImportIntoAFamilyMovesTheExtraPersonsUp) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    std::vector<std::vector<int>> links;  // positions with one extra male after the members
    Triples expected;                     // after "Sister Lind" joins as member members + 1
  };
  const std::vector<Case> cases = {
      {"Missing grandchild", {{"Father", 1}, {"Mother", 0}}, {{1, 3}, {2, 3}, {3, -1}}, {{1, 4, 0}, {2, 4, 0}, {4, -1, 0}}},
      {"Half sibling", {{"Mother Hs", 0}}, {{1, -1}, {2, -1}}, {{1, -1, 0}, {3, -1, 0}}},
  };
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "genarium_family_model_dna.txt";
  std::ofstream(path) << "Sample\tM 1\tM 2\nSister Lind\t3\t4\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project->reference_families.RemoveAll();
    ReferenceFamily& family = Family(c.members, {c.name});
    for (int p : {1, 2}) {
      family.pedigrees.GetAt(p)->SetExtraMaleCount(1);
      for (const std::vector<int>& l : c.links) Relate(*family.pedigrees.GetAt(p), l[0], l[1]);
    }
    EditFamily([&](Driver& e) {
      host.script().file().choose(path.string());
      host.script().message("No gender information in file (file genarium_family_model_dna.txt, line 1)");
      e.click(res::IDC_FAMILY_IMPORT);
      e.click(res::IDC_FAMILY_CLOSE);
    });
    ASSERT_EQ(family.persons.GetCount(), static_cast<int>(c.members.size()) + 1);
    EXPECT_EQ(family.persons.GetAt(family.persons.GetCount())->name, "Sister Lind");
    EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), c.expected);
    EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), c.expected);
    EXPECT_EQ(RoundTripDifference(*project), "");
  }
  std::filesystem::remove(path);
}

// Confirm match, run on a search's records of family F.
class ConfirmTest : public FamilyModelTest {
 protected:
  // Searches with match limit 0 and confirms the record of unidentified person 1 and template 2.
  void Confirm(std::function<void(Driver&)> drive) {
    project->dvi_match_limit = 0.0;
    project->dvi_matches.RemoveAll();
    DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    for (auto& r : outcome.records) project->dvi_matches.Append(std::move(r));
    int position = 0, k = 0;
    for (const PedigreeRecord& r : project->dvi_matches) {
      ++k;
      if (r.unidentified_position == 1 && r.family_position == 1 && r.template_position == 2) position = k;
    }
    ASSERT_NE(position, 0);
    host.script().dialog("Confirm match", std::move(drive));
    CConfirmMatchDlg dialog;
    dialog.RunForMatch(position, project.get(), &project->dvi_matches);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
  }
};

// An unidentified person with a member's name joins under a free name, as a new member or merged into
// another member; the relations stay between two persons.
TEST_F(ConfirmTest, AMembersNameIsMadeFree) {
  struct Case {
    int action;  // 1 "Add person to family", 2 "Add person/relation to family"
    int member;  // 0 a new member
    std::string joined;
    Triples tested;
  };
  const std::vector<Case> cases = {
      {2, 0, "mother 2", {{2, 4, 0}}},
      {1, 0, "mother 2", {{2, -1, 0}}},
      {1, 3, "mother 2", {{2, -1, 0}}},  // merged into Aunt
      {2, 3, "mother 2", {{2, 3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.action) + " " + std::to_string(c.member));
    project->reference_families.RemoveAll();
    project->unidentified_persons.RemoveAll();
    ReferenceFamily& family = Family({{"Father", 1}, {"Mother", 0}, {"Aunt", 0}}, {"T"});
    family.persons.GetAt(3)->dna.RemoveAll();
    Relate(*family.pedigrees.GetAt(1), 2, -1);
    Relate(*family.pedigrees.GetAt(2), 2, -1);
    project->unidentified_persons.Append(wizard_test::Typed("mother", 0, 1, 3));
    Confirm([&](Driver& d) {
      d.select(res::IDC_CONFIRM_ACTION, c.action);
      if (c.member != 0) d.select(res::IDC_CONFIRM_PERSON, c.member);
      host.script().message("The unidentified person \"mother\" joins family \"F\" as \"" + c.joined +
                            "\": another member has that name");
      d.click(res::IDC_CONFIRM_CONFIRM);
    });
    const int at = c.member != 0 ? c.member : 4;
    ASSERT_EQ(family.persons.GetCount(), c.member != 0 ? 3 : 4);
    EXPECT_EQ(family.persons.GetAt(at)->name, c.joined);
    EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), c.tested);
    EXPECT_EQ(project->unidentified_persons.GetCount(), 0);
    EXPECT_EQ(RoundTripDifference(*project), "");
  }
}

// Confirming into a member who is not next to the missing person: every link of the missing person
// becomes the member's where that can stand; where it cannot, nothing changes and the user is told
// why.
TEST_F(ConfirmTest, IntoAMemberNotNextToTheMissingPersonPlacesOrRefuses) {
  ReferenceFamily& family = Family({{"Son", 1}, {"Grandson", 1}, {"Father", 1}}, {"T"});
  family.persons.GetAt(2)->dna.RemoveAll();
  for (int p : {1, 2}) {
    Relate(*family.pedigrees.GetAt(p), -1, 1);
    Relate(*family.pedigrees.GetAt(p), 1, 2);
    Relate(*family.pedigrees.GetAt(p), 3, -1);
  }
  project->unidentified_persons.Append(wizard_test::Typed("U", 1, 1, 3));
  Confirm([&](Driver& d) {
    d.select(res::IDC_CONFIRM_ACTION, 2);
    d.select(res::IDC_CONFIRM_PERSON, 2);  // the grandson
    host.script().message("The match cannot be confirmed into family \"F\": Family \"F\", pedigree \"T\" cannot be "
                          "built (the relation \"Son\" -> \"Grandson\" is refused: the child is an ancestor of the "
                          "parent)");
    d.click(res::IDC_CONFIRM_CONFIRM);
    d.click(res::IDC_CONFIRM_CANCEL);
  });
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), (Triples{{-1, 1, 0}, {1, 2, 0}, {3, -1, 0}}));
  EXPECT_EQ(family.persons.GetAt(2)->name, "Grandson");
  EXPECT_EQ(project->unidentified_persons.GetCount(), 1);
  EXPECT_FALSE(family.pedigrees.GetAt(2)->confirmed_template);

  // A member the template leaves apart takes the missing person's links.
  family.persons.Append(std::make_unique<PersonRecord>("Cousin", 1, false, 1, 0, -1));
  Confirm([&](Driver& d) {
    d.select(res::IDC_CONFIRM_ACTION, 2);
    d.select(res::IDC_CONFIRM_PERSON, 4);
    d.click(res::IDC_CONFIRM_CONFIRM);
  });
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), (Triples{{4, 1, 0}, {1, 2, 0}, {3, 4, 0}}));
  EXPECT_EQ(family.persons.GetAt(4)->name, "U");
  EXPECT_TRUE(family.pedigrees.GetAt(2)->confirmed_template);
  EXPECT_EQ(RoundTripDifference(*project), "");
}

// The relationship list builds the chosen relationship between the chosen persons through the same
// edit: it blanks the template (and the reference links only it held), takes what only the reference
// pedigree, which gathers the alternatives, could not hold as one family, and removing the template
// gives the reference back what it took. The family stays searchable throughout.
TEST_F(FamilyModelTest, RelationshipListBuildsBetweenTheChosenPersonsAndKeepsTheFamilySearchable) {
  ReferenceFamily& family = Family({{"Mother", 0}, {"Half-brother", 1}}, {"Missing daughter"});
  for (int p : {1, 2}) {
    Relate(*family.pedigrees.GetAt(p), 1, -1);
    Relate(*family.pedigrees.GetAt(p), 1, 2);
  }
  project->unidentified_persons.Append(wizard_test::Typed("PM-06", 0, 1, 5));
  const Triples reference_before = Relations(*family.pedigrees.GetAt(1));
  const std::string question =
      "This action will blank all existing relationships in the pedigree (and reference pedigreee), continue?";
  EditFamily([&](Driver& e) {
    host.script().dialog("Add new template pedigree", [&](Driver& t) {
      // Entries: 1 the missing person, 2 Mother, 3 Half-brother.
      t.select(res::IDC_TEMPLATE_PARENT, 1);
      t.select(res::IDC_TEMPLATE_CHILD, 2);
      t.click(res::IDC_TEMPLATE_ADD);  // the missing person the mother's parent: blanked below
      // Full siblings of the half-brother and the missing person give the missing person a third
      // parent in the reference pedigree, beside the other template's mother: the templates are
      // alternatives, and this one alone is sound, so it is made with its new members.
      t.select(res::IDC_TEMPLATE_PARENT, 3);
      t.select(res::IDC_TEMPLATE_CHILD, 1);
      host.script().message(question).answer(ui::IDYES);
      t.select(res::IDC_TEMPLATE_RELATIONSHIP, 3);
      EXPECT_EQ(t.text(res::IDC_TEMPLATE_NAME), "Full siblings");
      EXPECT_EQ(t.row_count(res::IDC_TEMPLATE_RELATIONS), 4);
      EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)).size(), reference_before.size() + 4);
      // Parent/child between the chosen persons: the half-brother a parent of the missing person.
      t.select(res::IDC_TEMPLATE_PARENT, 3);
      t.select(res::IDC_TEMPLATE_CHILD, 1);
      host.script().message(question).answer(ui::IDYES);
      t.select(res::IDC_TEMPLATE_RELATIONSHIP, 1);
      EXPECT_EQ(t.text(res::IDC_TEMPLATE_NAME), "Parent/child");
      EXPECT_EQ(t.row_count(res::IDC_TEMPLATE_RELATIONS), 1);
      EXPECT_EQ(t.cell(res::IDC_TEMPLATE_RELATIONS, 0, 0), "Half-brother");
      EXPECT_EQ(t.cell(res::IDC_TEMPLATE_RELATIONS, 0, 1), "Missing person");
      t.click(res::IDC_TEMPLATE_CLOSE);
    });
    e.click(res::IDC_FAMILY_PED_ADD);
    e.click(res::IDC_FAMILY_CLOSE);
  });
  // Father and Mother 2, whom "Siblings" added, stay members without links.
  ASSERT_EQ(family.persons.GetCount(), 4);
  EXPECT_EQ(family.persons.GetAt(3)->name, "Father");
  EXPECT_EQ(family.persons.GetAt(4)->name, "Mother 2");
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(3)), (Triples{{2, -1, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), (Triples{{1, -1, 0}, {1, 2, 0}, {2, -1, 0}}));
  EXPECT_EQ(RoundTripDifference(*project), "");
  project->dvi_match_limit = 0.0;
  DviSearchOutcome searched = DviSearch(*project, ReadDviSearchSettings(*project), 1);
  EXPECT_TRUE(searched.problems.empty()) << searched.problems.front();
  EXPECT_EQ(searched.records.size(), 2u);

  // Removing the template gives the reference pedigree back as it was.
  EditFamily([&](Driver& e) {
    e.row_click(res::IDC_FAMILY_PEDIGREES, 2);
    e.click(res::IDC_FAMILY_PED_REMOVE);
    e.click(res::IDC_FAMILY_CLOSE);
  });
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), reference_before);
}

// The reference pedigree gathers three parents of the missing person from the templates: it is no
// pedigree, and the search passes it by, weighing the template against itself.
TEST_F(FamilyModelTest, SearchPassesByAReferencePedigreeNoOneCanBuild) {
  ReferenceFamily& family = Family({{"Mother", 0}, {"Father", 1}, {"Mother 2", 0}}, {"T"});
  for (int p : {1, 2}) Relate(*family.pedigrees.GetAt(p), 1, -1);
  Relate(*family.pedigrees.GetAt(1), 2, -1);
  Relate(*family.pedigrees.GetAt(1), 3, -1);
  project->unidentified_persons.Append(wizard_test::Typed("U", 0, 1, 5));
  project->dvi_match_limit = 0.0;
  DviSearchOutcome searched = DviSearch(*project, ReadDviSearchSettings(*project), 1);
  EXPECT_TRUE(searched.problems.empty()) << searched.problems.front();
  ASSERT_EQ(searched.records.size(), 1u);
  // U 1/5 as the child of a 1/2 mother: 1/2 x 1/10 against 2 x 1/10 x 1/10.
  EXPECT_NEAR(searched.records[0]->lr, 2.5, 1e-12);
}

// A template the engine refuses is named by its persons' names.
TEST_F(FamilyModelTest, SearchNamesTheRefusedRelationsPersons) {
  ReferenceFamily& family = Family({{"Mother", 0}, {"Child", 1}}, {"T"});
  family.persons.GetAt(1)->year_of_birth = 1990;
  family.persons.GetAt(2)->year_of_birth = 1950;  // born before his mother
  Relate(*family.pedigrees.GetAt(2), 1, 2);
  Relate(*family.pedigrees.GetAt(2), 1, -1);
  project->unidentified_persons.Append(wizard_test::Typed("U", 0, 1, 5));
  DviSearchOutcome searched = DviSearch(*project, ReadDviSearchSettings(*project), 1);
  ASSERT_EQ(searched.problems.size(), 1u);
  EXPECT_NE(searched.problems.front().find("the relation \"Mother\" -> \"Child\" is refused"), std::string::npos)
      << searched.problems.front();
}

}  // namespace
