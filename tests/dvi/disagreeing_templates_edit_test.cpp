// A family's templates are alternatives ("Father is father" or "Brother is father"; a full sibling
// or a half sibling): the windows, the edits and the reader judge each template alone and never
// refuse what two templates say together. The reference pedigree gathers every template's links
// whether or not they make one family; the project saves and reopens as it is, telling nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "core/project/descent_check.h"
#include "core/project/family_edit.h"
#include "core/project/import_options.h"
#include "dvi/dvi_search.h"
#include "dvi/dvi_search_settings.h"
#include "dvi/missing_add_family.h"
#include "dvi/template_edits.h"
#include "dvi_test_support.h"
#include "family_editor_fixture.h"
#include "io/imports/relation_keyword.h"
#include "io/project_file/project_file_writer.h"
#include "project_round_trip.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"
#include "wizard_test_support.h"

namespace {

using ui::headless::Driver;
using wizard_test::Relations;
using Triples = std::vector<std::vector<int>>;

constexpr char kBlankQuestion[] =
    "This action will blank all existing relationships in the pedigree (and reference pedigreee), continue?";

using wizard_test::Relate;

// What reading the saved project tells the user; "" when it reads telling nothing.
std::string ToldOnReading(const ProjectData& project) {
  std::string told;
  const std::string refusal = ReadingRefusal(ProjectFileText(project), &told);
  return refusal.empty() ? told : "refused: " + refusal;
}

// The project `text` holds, as File > Open reads it; any message shown fails the test.
std::unique_ptr<ProjectData> Opened(const std::string& text) {
  auto project = std::make_unique<ProjectData>();
  OpenQuietly(text, *project, "F.gnr");
  return project;
}

class DisagreeingTemplatesTest : public FamilyEditorFixture {
 protected:
  // Family "F" with the members (name, sex), typed, and empty templates of the given names.
  ReferenceFamily& Family(const std::vector<std::pair<std::string, int>>& members,
                          const std::vector<std::string>& templates = {}) {
    ReferenceFamily& family = wizard_test::AddFamily(*project, "F");
    int a = 0;
    for (const auto& [name, sex] : members) {
      family.persons.Append(wizard_test::Typed(name, sex, 1 + a % 10, 1 + (a + 3) % 10));
      ++a;
    }
    for (const std::string& name : templates) family.pedigrees.Append(std::make_unique<PedigreeRecord>(name));
    return family;
  }
  // In the family editor: Add a pedigree, and in the template editor add each {parent entry, child
  // entry} (1 the missing person, e >= 2 member e - 1) and close it under `name`. No message may show.
  void AddTemplate(Driver& e, const std::string& name, const std::vector<std::pair<int, int>>& links) {
    host.script().dialog("Add new template pedigree", [&, name, links](Driver& t) {
      for (auto [parent, child] : links) {
        t.select(res::IDC_TEMPLATE_PARENT, parent);
        t.select(res::IDC_TEMPLATE_CHILD, child);
        t.click(res::IDC_TEMPLATE_ADD);
      }
      EXPECT_EQ(t.row_count(res::IDC_TEMPLATE_RELATIONS), static_cast<int>(links.size()));
      t.type(res::IDC_TEMPLATE_NAME, name);
      t.click(res::IDC_TEMPLATE_CLOSE);
    });
    e.click(res::IDC_FAMILY_PED_ADD);
  }
  // In the family editor: Edit the pedigree at list row `row` (0-based), add each {parent entry, child
  // entry} in the template editor and close it. `refusal`, when given, is the message the adds show.
  void AddToTemplate(Driver& e, int row, const std::vector<std::pair<int, int>>& links,
                     const std::string& refusal = {}) {
    e.row_click(res::IDC_FAMILY_PEDIGREES, row);
    host.script().dialog("Edit template pedigree", [&, links, refusal](Driver& t) {
      if (!refusal.empty()) host.script().message(refusal).expect_caption("Error");
      for (auto [parent, child] : links) {
        t.select(res::IDC_TEMPLATE_PARENT, parent);
        t.select(res::IDC_TEMPLATE_CHILD, child);
        t.click(res::IDC_TEMPLATE_ADD);
      }
      t.click(res::IDC_TEMPLATE_CLOSE);
    });
    e.click(res::IDC_FAMILY_PED_EDIT);
  }
  // In the template editor: the relationship list's entry `preset` between the combo entries
  // `first` and `second`, answering Yes to its question.
  void Preset(Driver& t, int first, int second, int preset) {
    t.select(res::IDC_TEMPLATE_PARENT, first);
    t.select(res::IDC_TEMPLATE_CHILD, second);
    host.script().message(kBlankQuestion).expect_caption("Notification").answer(ui::IDYES);
    t.select(res::IDC_TEMPLATE_RELATIONSHIP, preset);
  }
};

// Members Brother and Father: "Father is father" and then "Brother is father", made in the template
// editor one after the other. The second was refused for the reference pedigree the user cannot edit
// ("Brother" -> "Virtual person": the child has another father).
TEST_F(DisagreeingTemplatesTest, SecondTemplateWithAnotherFatherIsAccepted) {
  ReferenceFamily& family = Family({{"Brother", 1}, {"Father", 1}});
  EditFamily(1, [&](Driver& e) {
    AddTemplate(e, "Father is father", {{3, 1}});
    AddTemplate(e, "Brother is father", {{2, 1}});
    EXPECT_EQ(e.row_count(res::IDC_FAMILY_PEDIGREES), 3);
    e.click(res::IDC_FAMILY_CLOSE);
  });
  ASSERT_EQ(family.pedigrees.GetCount(), 3);
  EXPECT_EQ(family.pedigrees.GetAt(2)->name, "Father is father");
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), (Triples{{2, -1, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(3)), (Triples{{1, -1, 0}}));
  // The reference pedigree gathers both, two fathers of the missing person, shown read-only.
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), (Triples{{2, -1, 0}, {1, -1, 0}}));
  EXPECT_EQ(RoundTripDifference(*project), "");
  EXPECT_EQ(ToldOnReading(*project), "");
  // Both templates are searched.
  project->unidentified_persons.Append(wizard_test::Typed("U", 1, 1, 5));
  project->dvi_match_limit = 0.0;
  const DviSearchOutcome searched = DviSearch(*project, ReadDviSearchSettings(*project), 1);
  EXPECT_TRUE(searched.problems.empty()) << searched.problems.front();
  EXPECT_EQ(searched.records.size(), 2u);

  // Within one template the rule still holds: a second father beside Brother is refused there.
  EditFamily(1, [&](Driver& e) {
    AddToTemplate(e, 2, {{3, 1}},
                  "Illegal relationship, a child cannot currently have two biological parents with the same gender");
    e.click(res::IDC_FAMILY_CLOSE);
  });
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(3)), (Triples{{1, -1, 0}}));
}

// The DVI example's family Dahl (a half-brother typed, the shared mother untyped, template "Missing
// daughter"): the relationship list's "Siblings" and then "Half-siblings" between the half-brother
// and the missing person each make a template of their own, though the missing person then has four
// parents in the reference pedigree.
TEST_F(DisagreeingTemplatesTest, DahlTakesAFullSiblingAndAHalfSiblingTemplate) {
  std::ifstream in(std::string(GENARIUM_FIXTURES) + "/../../examples/dvi.gnr", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  project = Opened(text.str());
  int dahl = 0;
  for (int f = 1; f <= project->reference_families.GetCount(); ++f)
    if (project->reference_families.GetAt(f)->name == "Family Dahl") dahl = f;
  ASSERT_NE(dahl, 0);
  ReferenceFamily& family = *project->reference_families.GetAt(dahl);
  const Triples missing_daughter = Relations(*family.pedigrees.GetAt(2));
  EditFamily(dahl, [&](Driver& e) {
    // Entries: 1 the missing person, 2 Mother, 3 Half-brother.
    host.script().dialog("Add new template pedigree", [&](Driver& t) {
      Preset(t, 3, 1, 3);
      EXPECT_EQ(t.text(res::IDC_TEMPLATE_NAME), "Full siblings");
      EXPECT_EQ(t.row_count(res::IDC_TEMPLATE_RELATIONS), 4);
      t.click(res::IDC_TEMPLATE_CLOSE);
    });
    e.click(res::IDC_FAMILY_PED_ADD);
    host.script().dialog("Add new template pedigree", [&](Driver& t) {
      Preset(t, 3, 1, 4);
      EXPECT_EQ(t.text(res::IDC_TEMPLATE_NAME), "Half siblings");
      EXPECT_EQ(t.row_count(res::IDC_TEMPLATE_RELATIONS), 2);
      t.click(res::IDC_TEMPLATE_CLOSE);
    });
    e.click(res::IDC_FAMILY_PED_ADD);
    e.click(res::IDC_FAMILY_CLOSE);
  });
  ASSERT_EQ(family.persons.GetCount(), 5);
  EXPECT_EQ(family.persons.GetAt(3)->name, "Father");
  EXPECT_EQ(family.persons.GetAt(4)->name, "Mother 2");
  EXPECT_EQ(family.persons.GetAt(5)->name, "Parent");
  ASSERT_EQ(family.pedigrees.GetCount(), 4);
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), missing_daughter);
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(3)), (Triples{{3, -1, 0}, {3, 2, 0}, {4, -1, 0}, {4, 2, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(4)), (Triples{{5, -1, 0}, {5, 2, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)),
            (Triples{{1, -1, 0}, {1, 2, 0}, {3, -1, 0}, {3, 2, 0}, {4, -1, 0}, {4, 2, 0}, {5, -1, 0}, {5, 2, 0}}));
  EXPECT_EQ(RoundTripDifference(*project), "");
  EXPECT_EQ(ToldOnReading(*project), "");
  // Every family is searched, Dahl against each of its three templates.
  project->dvi_match_limit = 0.0;
  const DviSearchOutcome searched = DviSearch(*project, ReadDviSearchSettings(*project), 1);
  EXPECT_TRUE(searched.problems.empty()) << searched.problems.front();
  std::set<int> dahl_templates;
  for (const auto& r : searched.records)
    if (r->family_position == dahl) dahl_templates.insert(r->template_position);
  EXPECT_EQ(dahl_templates, (std::set<int>{2, 3, 4}));
}

// Two templates that each hold an "Extra Female 1": the mother of Son in one, of Daughter in the
// other, where Son's mother is the member Mother. The second template's links are refused nowhere,
// and the reference pedigree gathers Extra Female 1 as one person.
TEST_F(DisagreeingTemplatesTest, ExtraPersonsOfOneLabelInSeveralTemplates) {
  ReferenceFamily& family = Family({{"Son", 1}, {"Daughter", 0}, {"Mother", 0}}, {"T1", "T2"});
  for (int p : {2, 3}) family.pedigrees.GetAt(p)->SetExtraFemaleCount(1);
  // Entries: 1 the missing person, 2 Son, 3 Daughter, 4 Mother, 5 Extra Female 1.
  const std::vector<std::vector<std::pair<int, int>>> links = {{{5, 2}, {1, 2}}, {{5, 3}, {4, 2}, {1, 3}}};
  EditFamily(1, [&](Driver& e) {
    for (int p : {2, 3}) AddToTemplate(e, p - 1, links[static_cast<std::size_t>(p - 2)]);
    e.click(res::IDC_FAMILY_CLOSE);
  });
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), (Triples{{4, 1, 0}, {-1, 1, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(3)), (Triples{{4, 2, 0}, {3, 1, 0}, {-1, 2, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), (Triples{{4, 1, 0}, {-1, 1, 0}, {4, 2, 0}, {3, 1, 0}, {-1, 2, 0}}));
  EXPECT_EQ(family.pedigrees.GetAt(1)->extra_females, 1);
  EXPECT_EQ(RoundTripDifference(*project), "");
  EXPECT_EQ(ToldOnReading(*project), "");
}

// Edit > Male > Change on a member who is the missing person's mother in one template, beside a
// father in another: each template alone takes it, so it is made.
TEST_F(DisagreeingTemplatesTest, SexChangeThatOnlyTheUnionCannotTakeIsMade) {
  ReferenceFamily& family = Family({{"Father", 1}, {"Aunt", 0}}, {"Father's child", "Aunt's child"});
  Relate(*family.pedigrees.GetAt(2), 1, -1);
  Relate(*family.pedigrees.GetAt(3), 2, -1);
  CompleteReferencePedigree(family);
  EditFamily(1, [&](Driver& e) {
    e.row_click(res::IDC_FAMILY_PERSONS, 1);
    e.click(res::IDC_FAMILY_EDIT_PERSON);
    e.click(res::IDC_FAMILY_MALE);
    e.click(res::IDC_FAMILY_ADD);
    EXPECT_EQ(e.cell(res::IDC_FAMILY_PERSONS, 1, 1), "Male");
    e.click(res::IDC_FAMILY_CLOSE);
  });
  EXPECT_EQ(family.persons.GetAt(2)->sex, 1);
  EXPECT_EQ(RoundTripDifference(*project), "");
  EXPECT_EQ(ToldOnReading(*project), "");
}

// Families whose reference pedigree gathers what no one family could hold (two fathers of the missing
// person, a third parent, three parents through an extra person, a cycle), each template sound, as a
// project file holds them: the file opens telling nothing, saves as it was read, and the template
// editor adds a further link to a template without a word about the reference pedigree.
TEST_F(DisagreeingTemplatesTest, FilesWhoseReferencePedigreeIsNoFamilyOpenAndTakeEdits) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::vector<int>>> templates;  // per template its {parent, child} links
    int extra_males;                                        // of every template
  };
  // Members: 1 Father Lind (male), 2 Mother Lind (female), 3 Uncle (male), 4 Aunt (female).
  const Case cases[] = {
      {"two fathers", {{{1, -1}}, {{3, -1}}}, 0},
      {"a third parent", {{{1, 4}, {2, 4}}, {{-1, 4}}}, 0},
      {"a child beside a grandchild", {{{1, -1}, {2, -1}}, {{1, 5}, {2, 5}, {5, -1}}}, 1},
      {"a cycle", {{{1, 3}}, {{3, -1}}, {{-1, 1}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project->reference_families.RemoveAll();
    std::vector<std::string> names;
    for (std::size_t t = 0; t < c.templates.size(); ++t) names.push_back("T" + std::to_string(t + 1));
    ReferenceFamily& made = Family({{"Father Lind", 1}, {"Mother Lind", 0}, {"Uncle", 1}, {"Aunt", 0}}, names);
    for (std::size_t t = 0; t < c.templates.size(); ++t) {
      PedigreeRecord& pedigree = *made.pedigrees.GetAt(static_cast<int>(t) + 2);
      pedigree.SetExtraMaleCount(c.extra_males);
      for (const std::vector<int>& l : c.templates[t]) Relate(pedigree, l[0], l[1]);
    }
    CompleteReferencePedigree(made);
    const std::string text = ProjectFileText(*project);
    std::string told;
    EXPECT_EQ(ReadingRefusal(text, &told), "");
    EXPECT_EQ(told, "");
    project = Opened(text);
    ASSERT_EQ(project->reference_families.GetCount(), 1);
    EXPECT_EQ(ProjectFileText(*project), text);
    ReferenceFamily& family = *project->reference_families.GetAt(1);
    const Triples reference = Relations(*family.pedigrees.GetAt(1));

    // The template editor: Mother Lind a parent of Uncle in the last template (entries 3 and 4), a
    // link the reference pedigree gains beside what it could not hold already.
    const int last = family.pedigrees.GetCount();
    EditFamily(1, [&](Driver& e) {
      AddToTemplate(e, last - 1, {{3, 4}});
      e.click(res::IDC_FAMILY_CLOSE);
    });
    Triples grown = reference;
    grown.push_back({2, 3, 0});
    EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), grown);
    EXPECT_EQ(Relations(*family.pedigrees.GetAt(last)).back(), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(RoundTripDifference(*project), "");
    EXPECT_EQ(ToldOnReading(*project), "");
  }
}

// A file of an earlier version whose reference pedigree links an extra person it does not count
// itself ("Extra Male 1" with "nExtraMales= 0", copied from a template's): it opens, and a new link
// in another template reaches the reference pedigree without a word about the links it held.
TEST_F(DisagreeingTemplatesTest, OlderReferenceLinksPastItsExtraPersonsStandAsRead) {
  ReferenceFamily& made = Family({{"Sister", 0}}, {"Half", "Mother's child"});
  made.pedigrees.GetAt(2)->SetExtraMaleCount(1);
  for (int p : {1, 2}) {
    Relate(*made.pedigrees.GetAt(p), 2, 1);
    Relate(*made.pedigrees.GetAt(p), 2, -1);
  }
  const std::string text = ProjectFileText(*project);
  ASSERT_NE(text.find("Name= Reference pedigree\nnExtraFemales= 0\nnExtraMales= 0\nnRelations= 2\nParent= Extra Male 1"),
            std::string::npos);
  project = Opened(text);
  EditFamily(1, [&](Driver& e) {
    AddToTemplate(e, 2, {{2, 1}});  // Sister a parent of the missing person
    e.click(res::IDC_FAMILY_CLOSE);
  });
  const ReferenceFamily& family = *project->reference_families.GetAt(1);
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(3)), (Triples{{1, -1, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), (Triples{{2, 1, 0}, {2, -1, 0}, {1, -1, 0}}));
  EXPECT_EQ(RoundTripDifference(*project), "");
  EXPECT_EQ(ToldOnReading(*project), "");
}

// A family read without any pedigree ("nPedigrees= 0"): the family editor's Add gives it its
// reference pedigree first, so the new pedigree is a template the editor edits, not the read-only
// reference pedigree.
TEST_F(DisagreeingTemplatesTest, FamilyWithoutPedigreesGetsItsReferenceBeforeATemplate) {
  ReferenceFamily& made = Family({{"Mother", 0}});
  made.pedigrees.RemoveAll();
  const std::string text = ProjectFileText(*project);
  ASSERT_NE(text.find("nPedigrees= 0\n"), std::string::npos);
  project = Opened(text);
  EditFamily(1, [&](Driver& e) {
    EXPECT_EQ(e.row_count(res::IDC_FAMILY_PEDIGREES), 0);
    host.script().dialog("Add new template pedigree", [&](Driver& t) {
      EXPECT_TRUE(t.enabled(res::IDC_TEMPLATE_PARENT));
      t.select(res::IDC_TEMPLATE_PARENT, 2);
      t.select(res::IDC_TEMPLATE_CHILD, 1);
      t.click(res::IDC_TEMPLATE_ADD);
      EXPECT_EQ(t.cell(res::IDC_TEMPLATE_RELATIONS, 0, 1), "Missing person");
      t.click(res::IDC_TEMPLATE_CLOSE);
    });
    e.click(res::IDC_FAMILY_PED_ADD);
    EXPECT_EQ(e.row_count(res::IDC_FAMILY_PEDIGREES), 2);
    EXPECT_EQ(e.cell(res::IDC_FAMILY_PEDIGREES, 0, 0), "Reference pedigree");
    e.click(res::IDC_FAMILY_CLOSE);
  });
  const ReferenceFamily& family = *project->reference_families.GetAt(1);
  ASSERT_EQ(family.pedigrees.GetCount(), 2);
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), (Triples{{1, -1, 0}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(2)), (Triples{{1, -1, 0}}));
  EXPECT_EQ(family.persons.GetAt(1)->dna.GetCount(), 1);
  EXPECT_EQ(RoundTripDifference(*project), "");
}

// A copy of `family` holding template `t` alone (members with their names and sexes, the reference
// pedigree gathering that template's links only).
std::unique_ptr<ReferenceFamily> TemplateAlone(const ReferenceFamily& family, int t) {
  auto alone = std::make_unique<ReferenceFamily>(family.name);
  for (const PersonRecord& p : family.persons) alone->persons.Append(std::make_unique<PersonRecord>(p.name, p.sex, false, 1, 0, -1));
  const PedigreeRecord& from = *family.pedigrees.GetAt(t);
  auto copy = std::make_unique<PedigreeRecord>(from.name);
  copy->SetExtraFemaleCount(from.extra_females);
  copy->SetExtraMaleCount(from.extra_males);
  for (const RelationRecord& r : from.relations) copy->relations.Append(std::make_unique<RelationRecord>(r));
  alone->pedigrees.Append(std::move(copy));
  CompleteReferencePedigree(*alone);
  return alone;
}

std::vector<std::string> MemberNames(const ReferenceFamily& family) {
  std::vector<std::string> names;
  for (const PersonRecord& p : family.persons) names.push_back(p.name + "/" + std::to_string(p.sex));
  return names;
}

// Random families of 1 to 5 templates, disagreeing ones included (different fathers, a child beside
// a grandchild, a direct reference beside a mother, extra persons of one label in several
// templates), edited at random (fixed seed): each edit of a template, through the template editor's
// add, the relationship list or a relation keyword, has the outcome it has on a family holding that
// template alone, word for word; a sex change is refused exactly when some template alone refuses
// it; and the family always saves and reopens as it is, telling nothing, and the search builds every
// template it tries.
TEST(DisagreeingTemplatesProperty, EachEditIsJudgedByItsTemplateAlone) {
  std::mt19937 rng(5309);
  auto draw = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
  static const char* const kKeywords[] = {"[Mother]", "[Father]", "[Son]", "[Sister]", "[Half-Sister]",
                                          "[Grandmother]", "[Uncle]", "[Niece]", "[Direct]"};
  int accepted_where_union_breaks = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto project = wizard_test::TenAlleleProject();
    project->SetMode(2);
    ReferenceFamily& family = wizard_test::AddFamily(*project, "F");
    const int members = 2 + draw(3);
    for (int m = 1; m <= members; ++m) {
      // One draw after another: the arguments of one call are evaluated in an order each compiler
      // chooses.
      const int sex = draw(2);
      const int a1 = 1 + draw(10);
      const int a2 = 1 + draw(10);
      family.persons.Append(wizard_test::Typed("M" + std::to_string(m), sex, a1, a2));
    }
    const int templates = 1 + draw(5);
    for (int t = 1; t <= templates; ++t) {
      auto pedigree = std::make_unique<PedigreeRecord>("T" + std::to_string(t));
      if (draw(3) == 0) pedigree->SetExtraFemaleCount(1);
      if (draw(3) == 0) pedigree->SetExtraMaleCount(1);
      family.pedigrees.Append(std::move(pedigree));
    }
    for (int step = 0; step < 25; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int n = family.persons.GetCount();
      const int t = 2 + draw(family.pedigrees.GetCount() - 1);
      const PedigreeRecord& pedigree = *family.pedigrees.GetAt(t);
      auto alone = TemplateAlone(family, t);
      const std::string before = ProjectFileText(*project);
      std::string outcome, outcome_alone;
      const int op = draw(10);
      if (op < 6) {  // the template editor's Add
        std::vector<int> people{-1};
        for (int p = 1; p <= n + pedigree.extra_females + pedigree.extra_males; ++p) people.push_back(p);
        const int parent = people[static_cast<std::size_t>(draw(static_cast<int>(people.size())))];
        const int child = people[static_cast<std::size_t>(draw(static_cast<int>(people.size())))];
        const bool direct = draw(6) == 0;
        std::string why, why_alone;
        const TemplateAddResult r =
            AddTemplateRelation(family.persons, family.pedigrees, t, parent, child, direct, true, &why, "F");
        const TemplateAddResult r_alone =
            AddTemplateRelation(alone->persons, alone->pedigrees, 2, parent, child, direct, true, &why_alone, "F");
        outcome = std::to_string(static_cast<int>(r)) + " " + why;
        outcome_alone = std::to_string(static_cast<int>(r_alone)) + " " + why_alone;
      } else if (op < 8) {  // the relationship list, between chosen persons
        const int preset = 1 + draw(4);
        const int first = draw(n + 2) - 1;
        const int second = draw(n + 2) - 1;
        std::string why, why_alone;
        outcome = ApplyRelationshipPreset(family.persons, family.pedigrees, t, preset, true, first, second, &why, "F");
        outcome_alone =
            ApplyRelationshipPreset(alone->persons, alone->pedigrees, 2, preset, true, first, second, &why_alone, "F");
        outcome += " " + why;
        outcome_alone += " " + why_alone;
      } else if (op < 9) {  // a relation keyword into the family's first template
        if (t != 2) continue;
        const char* keyword = kKeywords[draw(9)];
        const int sex = draw(3) - 1;
        int position = n + 1, position_alone = n + 1;
        const bool placed = ApplyRelationKeyword(keyword, position, *family.pedigrees.GetAt(2), family, sex);
        const bool placed_alone = ApplyRelationKeyword(keyword, position_alone, *alone->pedigrees.GetAt(2), *alone, sex);
        outcome = std::to_string(placed) + " " + std::to_string(position);
        outcome_alone = std::to_string(placed_alone) + " " + std::to_string(position_alone);
        // The sample the keyword placed joins, as the imports append it.
        for (ReferenceFamily* f : {&family, alone.get()})
          if (placed && f->persons.GetCount() < position)
            f->persons.Append(std::make_unique<PersonRecord>("S" + std::to_string(step), sex < 0 ? 0 : sex, false, 1, 0, -1));
      } else {  // the family editor's sex change: refused when some template alone refuses it
        const int p = 1 + draw(n);
        const int sex = 1 - family.persons.GetAt(p)->sex;
        bool some_refuses = false;
        for (int u = 2; u <= family.pedigrees.GetCount(); ++u) {
          auto one = TemplateAlone(family, u);
          FamilyEdit edit(*one);
          edit.SetMemberSex(p, sex);
          some_refuses = some_refuses || !edit.Apply().empty();
        }
        FamilyEdit edit(family);
        edit.SetMemberSex(p, sex);
        const bool refused = !edit.Apply().empty();
        EXPECT_EQ(refused, some_refuses);
        continue;
      }
      EXPECT_EQ(outcome, outcome_alone);
      EXPECT_EQ(MemberNames(family), MemberNames(*alone));
      EXPECT_EQ(Relations(*family.pedigrees.GetAt(t)), Relations(*alone->pedigrees.GetAt(2)));
      // The other templates are untouched but for new members moving their extra persons up.
      if (ProjectFileText(*project) != before) {
        const std::string difference = RoundTripDifference(*project);
        ASSERT_EQ(difference, "");
      }
      if (HasFailure()) return;
    }
    // Some of these families hold what no one pedigree could: the point of the test.
    std::vector<DescentLink> links;
    for (const RelationRecord& r : family.pedigrees.GetAt(1)->relations)
      if (r.direct == 0) links.push_back({r.parent, r.child});
    const int n = family.persons.GetCount();
    const PedigreeRecord& reference = *family.pedigrees.GetAt(1);
    auto sex = [&](int p) {
      if (p >= 1 && p <= n) return family.persons.GetAt(p)->sex != 0 ? 1 : 0;
      if (p > n && p <= n + reference.extra_females) return 0;
      return p > n ? 1 : -1;
    };
    if (FirstDescentProblem(links, sex)) ++accepted_where_union_breaks;
    EXPECT_EQ(ToldOnReading(*project), "");
    // The search builds every template it tries: none is passed by as one it cannot build.
    project->unidentified_persons.Append(wizard_test::Typed("U", 1, 1, 2));
    project->dvi_match_limit = 0.0;
    for (const std::string& problem : DviSearch(*project, ReadDviSearchSettings(*project), 1).problems)
      EXPECT_EQ(problem.find(" cannot be built"), std::string::npos) << problem;
  }
  EXPECT_GT(accepted_where_union_breaks, 5);
}

}  // namespace
