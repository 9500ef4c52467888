// A DVI template may hold extra persons: untyped relatives who are neither members nor the missing
// person (a shared mother of the missing person and a sister, say). Saved and reopened, the project
// holds them as it did, relations to them included, and a search gives the likelihoods it gave
// before; a file that names an extra person of a pedigree that has none is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/project/family_edit.h"
#include "dvi/dvi_add_template_ped_dlg.h"
#include "dvi/dvi_search.h"
#include "dvi/dvi_search_settings.h"
#include "dvi/family_edits.h"
#include "dvi/template_edits.h"
#include "dvi_test_support.h"
#include "io/imports/import_temp_file.h"
#include "io/imports/import_test_support.h"
#include "io/imports/reference_family_table.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "project_round_trip.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"
#include "wizard_test_support.h"

using namespace dvi_test;

namespace {

// Ten equifrequent alleles, no mutation. V 1/3 (male), W 7/8; family F: Sister 1/2, and a member
// named like an extra person, untyped, Sister's child (a leaf that changes no likelihood). Templates
// (members 1, 2, then each template's extra persons from 3):
//   2 "Maternal half sibling": extra female 1 mother of Sister and of the missing person;
//   3 "Paternal half sibling": extra male 1 father of both;
//   4 "Full sibling": extra female 1 and extra male 1 parents of both.
std::unique_ptr<ProjectData> ExtraPersonProject() {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V", 1, {{1, 1, 3}});
    AddUnidentified(*project, "W", 0, {{1, 7, 8}});
    ReferenceFamily& f = AddFamily(*project, "F", {{"Sister", 0, {{1, 1, 2}}}, {"Extra Female 1", 1, {}}}, {{1, 2}},
                                   {{"Maternal half sibling", {{3, 1}, {3, -1}, {1, 2}}},
                                    {"Paternal half sibling", {{3, 1}, {3, -1}}},
                                    {"Full sibling", {{3, 1}, {3, -1}, {4, 1}, {4, -1}}}});
    f.pedigrees.GetAt(2)->SetExtraFemaleCount(1);
    f.pedigrees.GetAt(3)->SetExtraMaleCount(1);
    f.pedigrees.GetAt(4)->SetExtraFemaleCount(1);
    f.pedigrees.GetAt(4)->SetExtraMaleCount(1);
    project->dvi_match_limit = 0.0;
    project->SetMode(2);
    return project;
}

// The project read back from its file as File > Open reads it.
std::unique_ptr<ProjectData> Reopened(const ProjectData& project) {
    ui::headless::HeadlessHost host;
    std::istringstream in(ProjectFileText(project));
    auto loaded = std::make_unique<ProjectData>();
    bool dvi = false;
    EXPECT_EQ(ReadProjectFile(in, dvi, *loaded), 1);
    host.Finish();
    loaded->dvi_match_limit = project.dvi_match_limit;
    return loaded;
}

struct Listed {
    std::string pedigree, person;
    double lr, ln_likelihood;
};

std::vector<Listed> Search(const ProjectData& project) {
    const DviSearchOutcome outcome = DviSearch(project, ReadDviSearchSettings(project), 1);
    EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
    std::vector<Listed> rows;
    for (const auto& r : outcome.records) rows.push_back({r->hypothesis_name, r->match_name, r->lr, r->ln_likelihood});
    return rows;
}

}  // namespace

TEST(TemplateExtraPersons, SaveAndReopenKeepsThemAndTheSearchLikelihoods) {
    const auto project = ExtraPersonProject();
    EXPECT_EQ(RoundTripDifference(*project), "");

    const std::string text = ProjectFileText(*project);
    EXPECT_NE(text.find("Name= Full sibling\nnExtraFemales= 1\nnExtraMales= 1\nnRelations= 4\n"
                        "Parent= Extra Female 1\nChild= Sister\nParent= Extra Female 1\nChild= Missing person\n"
                        "Parent= Extra Male 1\nChild= Sister\nParent= Extra Male 1\nChild= Missing person\n"),
              std::string::npos)
        << text;
    // The member named like an extra person is protected where the pedigree has extra persons.
    EXPECT_NE(text.find("Parent= Sister\nChild= \x1b" "Extra Female 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name= Reference pedigree\nnRelations= 1\nParent= Sister\nChild= Extra Female 1\n"),
              std::string::npos)
        << text;

    const auto loaded = Reopened(*project);
    const ReferenceFamily& before = *project->reference_families.GetAt(1);
    const ReferenceFamily& after = *loaded->reference_families.GetAt(1);
    ASSERT_EQ(after.pedigrees.GetCount(), before.pedigrees.GetCount());
    for (int p = 1; p <= before.pedigrees.GetCount(); ++p) {
        SCOPED_TRACE(p);
        const PedigreeRecord& a = *before.pedigrees.GetAt(p);
        const PedigreeRecord& b = *after.pedigrees.GetAt(p);
        EXPECT_EQ(b.extra_females, a.extra_females);
        EXPECT_EQ(b.extra_males, a.extra_males);
        EXPECT_EQ(b.extra_female_persons.GetCount(), a.extra_female_persons.GetCount());
        EXPECT_EQ(b.extra_male_persons.GetCount(), a.extra_male_persons.GetCount());
        EXPECT_EQ(wizard_test::Relations(b), wizard_test::Relations(a));
    }

    // By hand, sister 1/2 and V 1/3, p = 0.1: one allele shared by descent makes V's genotype
    // 1/2 x 0.1 against 2 x 0.1 x 0.1 unrelated, a factor 2.5. Half siblings share one allele with
    // probability 1/2: LR 1/2 + 1/2 x 2.5 = 1.75; full siblings with 1/2 (two alleles, 1/4, cannot
    // be: V is not 1/2): LR 1/4 + 1/2 x 2.5 = 1.5. W shares no allele: 1/2 and 1/4.
    const std::vector<Listed> want = {{"Maternal half sibling", "V", 1.75, 0}, {"Paternal half sibling", "V", 1.75, 0},
                                      {"Full sibling", "V", 1.5, 0},           {"Maternal half sibling", "W", 0.5, 0},
                                      {"Paternal half sibling", "W", 0.5, 0},  {"Full sibling", "W", 0.25, 0}};
    const std::vector<Listed> first = Search(*project);
    const std::vector<Listed> second = Search(*loaded);
    ASSERT_EQ(first.size(), want.size());
    ASSERT_EQ(second.size(), want.size());
    for (const Listed& w : want) {
        SCOPED_TRACE(w.pedigree + " " + w.person);
        int found = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i].pedigree != w.pedigree || first[i].person != w.person) continue;
            ++found;
            EXPECT_NEAR(first[i].lr, w.lr, 1e-9);
            EXPECT_EQ(second[i].pedigree, first[i].pedigree);
            EXPECT_EQ(second[i].person, first[i].person);
            // The file holds frequencies to ten digits: the test's 1/10, a bit above 0.1, reads back as 0.1.
            EXPECT_NEAR(second[i].lr, first[i].lr, 1e-12);
            EXPECT_NEAR(second[i].ln_likelihood, first[i].ln_likelihood, 1e-12);
        }
        EXPECT_EQ(found, 1);
    }
}

// The template editor copies a template's links into the reference pedigree, extra persons' links
// included: the reference gains the extra persons they name (one "Extra Male 1" for both templates)
// and they come back at the same positions.
TEST(TemplateExtraPersons, EditorMadeLinksOfTheReferencePedigreeComeBackWhereTheyWere) {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V", 1, {{1, 1, 3}});
    ReferenceFamily& f = AddFamily(*project, "F", {{"Sister", 0, {{1, 1, 2}}}}, {}, {{"Half", {}}, {"Full", {}}});
    f.pedigrees.GetAt(2)->SetExtraMaleCount(1);
    f.pedigrees.GetAt(3)->SetExtraFemaleCount(1);
    f.pedigrees.GetAt(3)->SetExtraMaleCount(1);
    for (int child : {1, kMissingPerson}) {
        EXPECT_EQ(AddTemplateRelation(f.persons, f.pedigrees, 2, 2, child, false), TemplateAddResult::kAdded);
        EXPECT_EQ(AddTemplateRelation(f.persons, f.pedigrees, 3, 2, child, false), TemplateAddResult::kAdded);
        EXPECT_EQ(AddTemplateRelation(f.persons, f.pedigrees, 3, 3, child, false), TemplateAddResult::kAdded);
    }
    project->SetMode(2);
    ASSERT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(1)),
              (std::vector<std::vector<int>>{{3, 1, 0}, {2, 1, 0}, {3, -1, 0}, {2, -1, 0}}));
    EXPECT_EQ(f.pedigrees.GetAt(1)->extra_females, 1);
    EXPECT_EQ(f.pedigrees.GetAt(1)->extra_males, 1);
    EXPECT_EQ(RoundTripDifference(*project), "");
    const auto loaded = Reopened(*project);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(wizard_test::Relations(*loaded->reference_families.GetAt(1)->pedigrees.GetAt(p)),
                  wizard_test::Relations(*f.pedigrees.GetAt(p)));
}

// Templates made in the editor with extra persons are searched: the reference pedigree gains
// extra persons of its own, one per name the templates use, instead of links that name no one.
TEST(TemplateExtraPersons, EditorMadeTemplatesAreSearchedAgainstTheirExtraPersons) {
    // Alleles a, b, c, d (1..4) with 0.2, 0.3, 0.1, 0.4; V a/b, the member H a/c.
    auto project = MakeDviProject({{"S1", {{"a", 0.2}, {"b", 0.3}, {"c", 0.1}, {"d", 0.4}}}});
    AddUnidentified(*project, "V", 1, {{1, 1, 2}});
    ReferenceFamily& f =
        AddFamily(*project, "F", {{"H", 0, {{1, 1, 3}}}}, {}, {{"Paternal half sibling", {}}, {"Full sibling", {}}});
    f.pedigrees.GetAt(2)->SetExtraMaleCount(1);
    f.pedigrees.GetAt(3)->SetExtraFemaleCount(1);
    f.pedigrees.GetAt(3)->SetExtraMaleCount(1);
    project->dvi_match_limit = 0.0;
    project->SetMode(2);

    ui::headless::HeadlessHost host;
    const auto edit = [&](int position, std::function<void(ui::headless::Driver&)> drive) {
        host.script().dialog("Edit template pedigree", std::move(drive));
        CDVIAddTemplatePedDlg editor;
        CDVIAddTemplatePedDlg::RunForPedigree(true, &f.persons, position, &f.pedigrees, &editor);
        EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
    };
    const auto add = [](ui::headless::Driver& d, int parent_entry, int child_entry) {
        d.select(res::IDC_TEMPLATE_PARENT, parent_entry);
        d.select(res::IDC_TEMPLATE_CHILD, child_entry);
        d.click(res::IDC_TEMPLATE_ADD);
    };
    // Entries: 0 the prompt, 1 the missing person, 2 H, then the template's extra persons.
    edit(2, [&](ui::headless::Driver& d) {
        add(d, 3, 2);  // Extra Male 1 father of H
        add(d, 3, 1);  // and of the missing person
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    edit(3, [&](ui::headless::Driver& d) {
        add(d, 4, 2);  // Extra Male 1 father of H and of the missing person, as in the other template
        add(d, 4, 1);
        add(d, 3, 2);  // Extra Female 1 their mother
        add(d, 3, 1);
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    // One extra male for both templates' "Extra Male 1", moved after the extra female that came later.
    const PedigreeRecord& reference = *f.pedigrees.GetAt(1);
    EXPECT_EQ(reference.extra_females, 1);
    EXPECT_EQ(reference.extra_males, 1);
    EXPECT_EQ(wizard_test::Relations(reference),
              (std::vector<std::vector<int>>{{3, 1, 0}, {3, -1, 0}, {2, 1, 0}, {2, -1, 0}}));
    edit(1, [&](ui::headless::Driver& d) {
        EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 1, 0), "Extra Male 1");
        EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 1, 1), "Virtual person");
        EXPECT_EQ(d.cell(res::IDC_TEMPLATE_RELATIONS, 2, 0), "Extra Female 1");
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    host.Finish();

    // By hand: with one allele of H shared by descent, V's genotype has probability p_b/2 (H passes
    // a, half the time, and V's other allele is b) against 2 p_a p_b unrelated, a factor
    // 1/(4 p_a) = 1.25 (c cannot be shared). Half siblings share one allele with probability 1/2:
    // LR 1/2 + 1/2 x 1.25 = 1.125. Full siblings share one with 1/2 and two with 1/4 (impossible):
    // LR 1/4 + 1/2 x 1.25 = 0.875.
    const std::vector<Listed> want = {{"Paternal half sibling", "V", 1.125, 0}, {"Full sibling", "V", 0.875, 0}};
    EXPECT_EQ(RoundTripDifference(*project), "");
    const auto loaded = Reopened(*project);
    for (const ProjectData* searched : {project.get(), loaded.get()}) {
        const std::vector<Listed> rows = Search(*searched);
        ASSERT_EQ(rows.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(rows[i].pedigree, want[i].pedigree);
            EXPECT_NEAR(rows[i].lr, want[i].lr, 1e-9);
        }
    }
    const PedigreeRecord& reopened = *loaded->reference_families.GetAt(1)->pedigrees.GetAt(1);
    EXPECT_EQ(reopened.extra_females, 1);
    EXPECT_EQ(reopened.extra_males, 1);
    EXPECT_EQ(wizard_test::Relations(reopened), wizard_test::Relations(reference));

    // Removing a link from one template keeps the reference's copy while the other template, which
    // names the same extra male at another position, still holds it.
    ui::headless::HeadlessHost remover;
    remover.script().dialog("Edit template pedigree", [&](ui::headless::Driver& d) {
        d.row_click(res::IDC_TEMPLATE_RELATIONS, 0);  // Extra Male 1 -> H
        remover.script()
            .message("Relation also exists in pedigree: Full sibling\nRemove relation in the indicated pedigree as well?")
            .answer(ui::IDNO);
        d.click(res::IDC_TEMPLATE_REMOVE);
        d.click(res::IDC_TEMPLATE_CLOSE);
    });
    {
        CDVIAddTemplatePedDlg editor;
        CDVIAddTemplatePedDlg::RunForPedigree(true, &f.persons, 2, &f.pedigrees, &editor);
    }
    EXPECT_TRUE(remover.script().empty()) << remover.script().Leftover();
    remover.Finish();
    EXPECT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(2)), (std::vector<std::vector<int>>{{2, -1, 0}}));
    EXPECT_EQ(wizard_test::Relations(reference),
              (std::vector<std::vector<int>>{{3, 1, 0}, {3, -1, 0}, {2, 1, 0}, {2, -1, 0}}));
}

// A member added to a family takes the number its pedigrees gave their first extra person: the
// extra persons move up and stay who they were, in the templates and in the reference pedigree.
TEST(TemplateExtraPersons, MembersAddedLaterLeaveTheExtraPersonsWhoTheyWere) {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V", 1, {{1, 1, 3}});
    AddUnidentified(*project, "W", 0, {{1, 7, 8}});
    ReferenceFamily& f = AddFamily(*project, "F", {{"Sister", 0, {{1, 1, 2}}}}, {}, {{"Paternal", {}}, {"Maternal", {}}});
    f.pedigrees.GetAt(2)->SetExtraMaleCount(1);
    for (int child : {1, kMissingPerson})
        ASSERT_EQ(AddTemplateRelation(f.persons, f.pedigrees, 2, 2, child, false), TemplateAddResult::kAdded);
    // The "Half-siblings" preset on the other template adds the member "Parent", a mother.
    EXPECT_EQ(ApplyRelationshipPreset(f.persons, f.pedigrees, 3, 4), "Half siblings");
    ASSERT_EQ(f.persons.GetCount(), 2);
    using Triples = std::vector<std::vector<int>>;
    EXPECT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(2)), (Triples{{3, 1, 0}, {3, -1, 0}}));
    EXPECT_EQ(FamilyPositionName(f.persons, *f.pedigrees.GetAt(2), 3, false), "Extra Male 1");
    EXPECT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(1)), (Triples{{3, 1, 0}, {3, -1, 0}, {2, -1, 0}, {2, 1, 0}}));
    project->dvi_match_limit = 0.0;
    project->SetMode(2);
    // Both half siblings of Sister 1/2: V 1/3 shares allele 1 (LR 1/2 + 1/2 x 2.5 by hand, as above),
    // W none (1/2).
    const std::vector<Listed> rows = Search(*project);
    ASSERT_EQ(rows.size(), 4u);
    for (const Listed& row : rows) EXPECT_NEAR(row.lr, row.person == "V" ? 1.75 : 0.5, 1e-9) << row.pedigree;
    // A sample moved into the family joins its members likewise.
    EXPECT_EQ(MoveSamplesToFamily(*project, {1}, 1), 1);
    EXPECT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(2)), (Triples{{4, 1, 0}, {4, -1, 0}}));
    EXPECT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(1)), (Triples{{4, 1, 0}, {4, -1, 0}, {2, -1, 0}, {2, 1, 0}}));
}

// Members imported into the family take the numbers the pedigrees gave their extra persons: the extra
// persons move up, as when a member is added in a window, and a relation keyword does not place a
// sample in a template drawn with extra persons (it is told). V keeps LR 1.75 (by hand, as above): the
// new member is no relative of anyone in the template.
TEST(TemplateExtraPersons, MembersImportedLeaveTheExtraPersonsWhoTheyWere) {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V", 1, {{1, 1, 3}});
    ReferenceFamily& f = AddFamily(*project, "F", {{"Sister", 0, {{1, 1, 2}}}}, {}, {{"Paternal", {}}});
    f.pedigrees.GetAt(2)->SetExtraMaleCount(1);
    for (int child : {1, kMissingPerson})
        ASSERT_EQ(AddTemplateRelation(f.persons, f.pedigrees, 2, 2, child, false), TemplateAddResult::kAdded);
    project->dvi_match_limit = 0.0;
    project->SetMode(2);
    using Triples = std::vector<std::vector<int>>;
    import_test::ScriptedQuestions q;
    TempFile table("Family id\t[Relation]\tSample id\tS1 1\tS1 2\n"
                                "F\t\tN\t5\t6\n"
                                "F\t[Sister]\tS\t1\t4\n",
                                "relations.txt");
    ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, table.path(), q));
    ASSERT_EQ(f.persons.GetCount(), 3);
    EXPECT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(2)), (Triples{{4, 1, 0}, {4, -1, 0}}));
    EXPECT_EQ(FamilyPositionName(f.persons, *f.pedigrees.GetAt(2), 4, false), "Extra Male 1");
    EXPECT_EQ(wizard_test::Relations(*f.pedigrees.GetAt(1)), (Triples{{4, 1, 0}, {4, -1, 0}}));
    ASSERT_FALSE(q.told.empty());
    EXPECT_NE(q.told.back().find("\"[Sister]\" of \"S\" is not understood or cannot be placed"), std::string::npos)
        << q.told.back();
    const std::vector<Listed> rows = Search(*project);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].lr, 1.75, 1e-9);
    EXPECT_EQ(RoundTripDifference(*project), "");
}

namespace {

// The text of a DVI project whose template "T" holds `relations` (family positions: 1 Father,
// 2 Uncle, 3 Mother, then the template's extra persons; -1 the missing person), and the line of
// relation `mark` (0-based) in it.
std::string TemplateFile(const std::vector<Relation>& relations, int females, int males, std::size_t mark, int& line) {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V", 1, {{1, 1, 3}});
    ReferenceFamily& f = AddFamily(*project, "F", {{"Father", 1, {{1, 1, 2}}}, {"Uncle", 1, {}}, {"Mother", 0, {}}},
                                   {}, {{"T", relations}});
    f.pedigrees.GetAt(2)->SetExtraFemaleCount(females);
    f.pedigrees.GetAt(2)->SetExtraMaleCount(males);
    project->SetMode(2);
    const std::string text = ProjectFileText(*project);
    line = RelationLine(text, "T", mark);
    return text;
}

}  // namespace

TEST(TemplateExtraPersons, TemplatesNoPedigreeCanHoldAreToldWithTheirLineAndKept) {
    struct Case {
        const char* what;
        std::vector<Relation> relations;
        int females, males;
        std::size_t mark;     // the relation refused
        const char* link;     // its persons, as the notice names them
        const char* reason;   // empty: the file reads telling nothing
    };
    const Case cases[] = {
        {"two member fathers", {{1, -1}, {2, -1}}, 0, 0, 1, "\"Uncle\" -> \"Missing person\"",
         "the child has another father"},
        {"a member and an extra mother", {{3, -1}, {4, -1}}, 1, 0, 1, "\"Extra Female 1\" -> \"Missing person\"",
         "the child has another mother"},
        {"two extra fathers", {{4, 1}, {5, 1}}, 0, 2, 1, "\"Extra Male 2\" -> \"Father\"", "the child has another father"},
        {"a cycle of three", {{1, -1}, {-1, 3}, {3, 1}}, 0, 0, 2, "\"Mother\" -> \"Father\"",
         "the child is an ancestor of the parent"},
        {"a cycle through an extra person", {{4, 1}, {1, -1}, {-1, 4}}, 1, 0, 2,
         "\"Missing person\" -> \"Extra Female 1\"", "the child is an ancestor of the parent"},
        {"a third parent beside the missing person", {{-1, 2}, {1, 2}, {3, 2}}, 0, 0, 2, "\"Mother\" -> \"Uncle\"",
         "the child has two parents already"},
        {"father and mother", {{1, -1}, {3, -1}}, 0, 0, 0, "", ""},
        {"the missing person beside a father", {{1, 3}, {-1, 3}}, 0, 0, 0, "", ""},
        {"a direct match beside a father", {{1, -1}, {2, -1, 1}}, 0, 0, 0, "", ""},
        {"grandfather and father", {{1, 2}, {2, -1}}, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int line = 0;
        const std::string text = TemplateFile(c.relations, c.females, c.males, c.mark, line);
        std::string told;
        EXPECT_EQ(ReadingRefusal(text, &told), "");
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(told, "");
            continue;
        }
        const std::string notice = std::string(project_file::kUnbuildableTemplatesNotice) + "\nline " +
                                   std::to_string(line) + ": Family \"F\", pedigree \"T\" cannot be built (the relation " +
                                   c.link + " is refused: " + c.reason + ")";
        EXPECT_EQ(told, notice);
        // File > Open tells it and keeps the template as the file holds it.
        ui::headless::HeadlessHost host;
        host.script().message(notice);
        std::istringstream in(text);
        ProjectData loaded;
        bool dvi = false;
        EXPECT_EQ(ReadProjectFile(in, dvi, loaded), 1);
        host.Finish();
        ASSERT_EQ(loaded.reference_families.GetCount(), 1);
        const PedigreeRecord& kept = *loaded.reference_families.GetAt(1)->pedigrees.GetAt(2);
        std::vector<std::vector<int>> relations;
        for (const Relation& r : c.relations) relations.push_back({r.parent, r.child, r.direct});
        EXPECT_EQ(wizard_test::Relations(kept), relations);
        EXPECT_EQ(ProjectFileText(loaded), text);
    }
}

TEST(TemplateExtraPersons, ExtraPersonsTheFileDoesNotDeclareAreRefused) {
    int line = 0;
    const std::string plain = TemplateFile({{1, -1}}, 0, 0, 0, line);
    ASSERT_EQ(ReadingRefusal(plain), "");
    struct Case {
        const char* what;
        std::string from, to;
    };
    const Case cases[] = {
        // No numbers of extra persons: older files name none.
        {"an extra person undeclared", "Parent= Father\nChild= Missing", "Parent= Extra Male 1\nChild= Missing"},
        {"an extra female past the number", "nRelations= 1\nParent= Father",
         "nExtraFemales= 1\nnExtraMales= 0\nnRelations= 1\nParent= Extra Female 2"},
        {"numbers in the wrong order", "nRelations= 1\n", "nExtraMales= 0\nnExtraFemales= 0\nnRelations= 1\n"},
        {"a number not standing alone", "nRelations= 1\n", "nExtraFemales= 1x\nnExtraMales= 0\nnRelations= 1\n"},
        {"a negative number", "nRelations= 1\n", "nExtraFemales= -1\nnExtraMales= 0\nnRelations= 1\n"},
        {"too many", "nRelations= 1\n", "nExtraFemales= 1001\nnExtraMales= 0\nnRelations= 1\n"},
        {"a number missing", "nRelations= 1\n", "nExtraFemales= 1\nnRelations= 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = plain;
        const std::size_t at = text.rfind(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        EXPECT_NE(ReadingRefusal(text).find("Malformed project file, line "), std::string::npos) << ReadingRefusal(text);
    }
}

// The fuzz seed that holds extra persons (a member named like one among them) is a file the program
// reads whole and writes back as it reads it.
TEST(TemplateExtraPersons, TheFuzzSeedReadsAndSavesAsItReads) {
    std::ifstream file(std::string(GENARIUM_FIXTURES) +
                       "/../../fuzz/corpus/project_file_reader_fuzz/dvi_extra_persons.gnr");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(ReadingRefusal(text.str()), "");
    ui::headless::HeadlessHost host;
    std::istringstream in(text.str());
    ProjectData loaded;
    bool dvi = false;
    ASSERT_EQ(ReadProjectFile(in, dvi, loaded), 1);
    host.Finish();
    const ReferenceFamily& family = *loaded.reference_families.GetAt(1);
    ASSERT_EQ(family.pedigrees.GetCount(), 3);
    // Positions: 1 Sister Smith, 2 the member "Extra Male 1", then each pedigree's extra persons.
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(1)),
              (std::vector<std::vector<int>>{{3, 1, 0}, {3, -1, 0}, {1, 2, 0}}));
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(2)),
              (std::vector<std::vector<int>>{{3, 1, 0}, {3, -1, 0}, {1, 2, 0}}));
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(3)),
              (std::vector<std::vector<int>>{{3, 1, 0}, {4, 1, 0}, {3, -1, 0}, {4, -1, 0}}));
    EXPECT_EQ(family.pedigrees.GetAt(3)->extra_females, 1);
    EXPECT_EQ(family.pedigrees.GetAt(3)->extra_males, 2);
    EXPECT_EQ(RoundTripDifference(loaded), "");
}
