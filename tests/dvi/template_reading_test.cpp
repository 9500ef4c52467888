// Reading the families of a project file: a relation is read only under the keys the writer writes,
// and a template that no search can build (two fathers, two mothers, a third parent, a cycle, a direct
// reference of the missing person who is its relative, two direct references) does not close the
// project. It opens with a notice naming the template, its family and its line, saves back as it was
// read, is passed by in the search (the family's other templates and the other families are
// searched) and can be mended in the template editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/project/family_edit.h"
#include "core/project/template_rule.h"
#include "dvi/dvi_add_template_ped_dlg.h"
#include "dvi/dvi_search.h"
#include "dvi/dvi_search_settings.h"
#include "dvi_test_support.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "project_round_trip.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/headless/headless_host.h"
#include "wizard_test_support.h"

using namespace dvi_test;

namespace {

using Triples = std::vector<std::vector<int>>;

// Ten equifrequent alleles, no mutation; V 1/3 (male), W 7/8. Family "F": Father 1/2, Uncle (male),
// Mother, Aunt (female), its reference pedigree Father -> missing person and template "T" holding
// `relations`; family "G": Father 1/2 and Mother 3/4, parents of the missing person.
std::unique_ptr<ProjectData> TwoFamilies(const std::vector<Relation>& relations) {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V", 1, {{1, 1, 3}});
    AddUnidentified(*project, "W", 0, {{1, 7, 8}});
    AddFamily(*project, "F", {{"Father", 1, {{1, 1, 2}}}, {"Uncle", 1, {}}, {"Mother", 0, {}}, {"Aunt", 0, {}}},
              {{1, -1}}, {{"T", relations}});
    AddFamily(*project, "G", {{"Father", 1, {{1, 1, 2}}}, {"Mother", 0, {{1, 3, 4}}}}, {{1, -1}, {2, -1}},
              {{"Child", {{1, -1}, {2, -1}}}});
    project->dvi_match_limit = 0.0;
    project->SetMode(2);
    return project;
}

}  // namespace

TEST(DviFamilyReading, RelationKeysNoWriterWritesAreRefusedAtTheirLine) {
    const std::string plain = ProjectFileText(*TwoFamilies({{1, -1}, {3, -1}}));
    ASSERT_EQ(ReadingRefusal(plain), "");
    const int first = RelationLine(plain, "T", 0);
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        int line;           // relative to the first relation's line
        const char* found;  // the key quoted in the message
    };
    const Case cases[] = {
        {"a sibling key", "Parent= Father\nChild= Missing person", "Parent= Father\nSibling= Missing person", 1,
         "Sibling="},
        {"a mother key", "Parent= Father\nChild= Missing person", "Mother= Father\nChild= Missing person", 0,
         "Mother="},
        {"a key in another letter case", "Parent= Father\nChild= Missing person",
         "Parent= Father\nchild= Missing person", 1, "child="},
        {"the parent key twice", "Parent= Father\nChild= Missing person", "Parent= Father\nParent= Missing person", 1,
         "Parent="},
        {"a key without its sign", "Parent= Mother\nChild= Missing person", "Parent= Mother\nChild Missing person", 3,
         "Child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = plain;
        const std::size_t at = text.find(c.from, text.find("Name= T\n"));
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        const std::string expected = std::string(c.line % 2 == 1 ? "the key Child= or DirectRef=" : "the key Parent=");
        const std::string message = "Malformed project file F.gnr, line " + std::to_string(first + c.line) +
                                    ": expected " + expected + ", found \"" + c.found + "\"";
        // File > Open says so and leaves the project as it was.
        ui::headless::HeadlessHost host;
        host.script().message(message);
        std::istringstream in(text);
        auto held = TwoFamilies({{1, -1}});
        bool dvi = false;
        EXPECT_EQ(ReadProjectFile(in, dvi, *held, "F.gnr"), -1);
        EXPECT_EQ(held->reference_families.GetCount(), 2);
        EXPECT_EQ(wizard_test::Relations(*held->reference_families.GetAt(1)->pedigrees.GetAt(2)), (Triples{{1, -1, 0}}));
        EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
        host.Finish();
    }
    // The keys the writer writes read, a direct reference among them.
    std::string direct = plain;
    const std::size_t at = direct.find("Parent= Mother\nChild= Missing person", direct.find("Name= T\n"));
    ASSERT_NE(at, std::string::npos);
    direct.replace(at, 36, "Parent= Mother\nDirectRef= Missing person");
    EXPECT_EQ(ReadingRefusal(direct), "");
}

namespace {

struct Unbuildable {
    const char* what;
    std::vector<Relation> relations;  // of template "T" (1 Father, 2 Uncle, 3 Mother, 4 Aunt, -1 missing)
    std::size_t mark;                 // the relation told
    const char* why;                  // as the reader and the search tell it
};

const Unbuildable kUnbuildable[] = {
    {"two fathers", {{1, -1}, {2, -1}}, 1,
     "the relation \"Uncle\" -> \"Missing person\" is refused: the child has another father"},
    {"two mothers", {{3, -1}, {4, -1}}, 1,
     "the relation \"Aunt\" -> \"Missing person\" is refused: the child has another mother"},
    {"a third parent", {{-1, 4}, {1, 4}, {3, 4}}, 2,
     "the relation \"Mother\" -> \"Aunt\" is refused: the child has two parents already"},
    {"a cycle", {{1, -1}, {-1, 2}, {2, 1}}, 2,
     "the relation \"Uncle\" -> \"Father\" is refused: the child is an ancestor of the parent"},
    // The search builds the template's reference with the direct reference in the missing person's
    // place.
    {"a direct reference that is the missing person's father", {{2, -1}, {2, -1, 1}}, 0,
     "the relation \"Uncle\" -> \"Missing person\" is refused: the parent and the child are one person once the "
     "direct reference \"Uncle\" stands in the missing person's place"},
    {"a direct reference that is the mother of the missing person's father", {{4, 1}, {1, -1}, {4, -1, 1}}, 1,
     "the relation \"Father\" -> \"Missing person\" is refused: the child is an ancestor of the parent once the "
     "direct reference \"Aunt\" stands in the missing person's place"},
    {"two direct references", {{2, -1, 1}, {4, -1, 1}}, 1,
     "more than one member is marked as a direct reference of the missing person"},
};

// The notice reading tells of template "T" of family "F" in `text`.
std::string Notice(const std::string& text, const Unbuildable& c) {
    return std::string(project_file::kUnbuildableTemplatesNotice) + "\nF.gnr, line " +
           std::to_string(RelationLine(text, "T", c.mark)) + ": Family \"F\", pedigree \"T\" cannot be built (" +
           c.why + ")";
}

// The project `text` holds, opened as File > Open opens it, expecting `notice`.
std::unique_ptr<ProjectData> Opened(const std::string& text, const std::string& notice) {
    ui::headless::HeadlessHost host;
    host.script().message(notice);
    std::istringstream in(text);
    auto loaded = std::make_unique<ProjectData>();
    bool dvi = false;
    EXPECT_EQ(ReadProjectFile(in, dvi, *loaded, "F.gnr"), 1);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
    host.Finish();
    loaded->dvi_match_limit = 0.0;
    return loaded;
}

}  // namespace

TEST(UnbuildableTemplates, OpenWithTheirNoticeSaveAsReadAndArePassedByInTheSearch) {
    for (const Unbuildable& c : kUnbuildable) {
        SCOPED_TRACE(c.what);
        const std::string text = ProjectFileText(*TwoFamilies(c.relations));
        const auto loaded = Opened(text, Notice(text, c));
        ASSERT_EQ(loaded->reference_families.GetCount(), 2);
        std::vector<std::vector<int>> expected;
        for (const Relation& r : c.relations) expected.push_back({r.parent, r.child, r.direct});
        EXPECT_EQ(wizard_test::Relations(*loaded->reference_families.GetAt(1)->pedigrees.GetAt(2)), expected);
        // Saved, the file is the one read, byte for byte.
        EXPECT_EQ(ProjectFileText(*loaded), text);

        // The search says why F's only template is passed by and searches G: V 1/3 as the child of 1/2
        // and 3/4 has probability 1/4 against 2 x 0.1 x 0.1 unrelated, LR 12.5; W shares nothing, LR 0.
        const DviSearchOutcome outcome = DviSearch(*loaded, ReadDviSearchSettings(*loaded), 2);
        EXPECT_EQ(outcome.problems, (std::vector<std::string>{"Family \"F\", pedigree \"T\" cannot be built (" +
                                                              std::string(c.why) +
                                                              "): it weighs nothing in the posteriors and is passed "
                                                              "by."}));
        ASSERT_EQ(outcome.records.size(), 2u);
        for (const auto& record : outcome.records) {
            EXPECT_EQ(record->name, "G");
            EXPECT_NEAR(record->lr, record->match_name == "V" ? 12.5 : 0.0, 1e-9) << record->match_name;
        }
    }
}

// Such a template beside a sound one weighs nothing: the sound template is searched, and its records
// are those of the family without the other template, LRs and posteriors to the bit. V 1/3 as the
// child of Father 1/2 and Mother 3/4 has probability 1/4 against 2 x 0.1 x 0.1 unrelated, LR 12.5, and
// with no match weighing 1 (two victims, two unidentified persons) and W's LR 0 the posterior is
// 12.5 / 13.5.
TEST(UnbuildableTemplates, BesideASoundTemplateTheSoundOneIsSearchedAsAlone) {
    auto family_project = [](const std::vector<Relation>* unbuildable) {
        auto project = MakeDviProject({{"S1", Equifrequent(10)}});
        AddUnidentified(*project, "V", 1, {{1, 1, 3}});
        AddUnidentified(*project, "W", 0, {{1, 7, 8}});
        std::vector<std::pair<std::string, std::vector<Relation>>> templates;
        if (unbuildable != nullptr) templates.push_back({"T", *unbuildable});
        templates.push_back({"Sound", {{1, -1}, {3, -1}}});
        AddFamily(*project, "F",
                  {{"Father", 1, {{1, 1, 2}}}, {"Uncle", 1, {}}, {"Mother", 0, {{1, 3, 4}}}, {"Aunt", 0, {}}},
                  {{1, -1}, {3, -1}}, templates);
        project->dvi_match_limit = 0.0;
        project->SetMode(2);
        return project;
    };
    const auto alone = family_project(nullptr);
    const DviSearchOutcome expected = DviSearch(*alone, ReadDviSearchSettings(*alone), 1);
    EXPECT_TRUE(expected.problems.empty());
    ASSERT_EQ(expected.records.size(), 2u);
    EXPECT_NEAR(expected.records[0]->lr, 12.5, 1e-9);
    EXPECT_NEAR(expected.records[0]->posterior, 12.5 / 13.5, 1e-12);
    EXPECT_EQ(expected.records[1]->lr, 0.0);
    for (const Unbuildable& c : kUnbuildable) {
        SCOPED_TRACE(c.what);
        const std::string text = ProjectFileText(*family_project(&c.relations));
        const auto loaded = Opened(text, Notice(text, c));
        DviSearchControl control;
        const DviSearchOutcome outcome = DviSearch(*loaded, ReadDviSearchSettings(*loaded), 2, &control);
        EXPECT_EQ(outcome.problems,
                  (std::vector<std::string>{"Family \"F\", pedigree \"T\" cannot be built (" + std::string(c.why) +
                                            "): it weighs nothing in the posteriors and is passed by."}));
        // The progress counts the passed-by template's hypotheses as done: the bar ends full.
        EXPECT_EQ(control.hypotheses_done.load(), CountDviHypotheses(*loaded));
        ASSERT_EQ(outcome.records.size(), expected.records.size());
        for (std::size_t r = 0; r < outcome.records.size(); ++r) {
            const PedigreeRecord& got = *outcome.records[r];
            const PedigreeRecord& want = *expected.records[r];
            EXPECT_EQ(got.hypothesis_name, "Sound");
            EXPECT_EQ(got.template_position, 3);
            EXPECT_EQ(got.match_name, want.match_name);
            EXPECT_EQ(got.lr, want.lr);
            EXPECT_EQ(got.posterior, want.posterior);
            EXPECT_EQ(got.system_lrs, want.system_lrs);
        }
    }
}

// A member marked as a child (a mark the project file has no place for: it lives only in the session)
// is never a parent: the family edit refuses such a relation in the search's words and changes
// nothing, and a template that holds one is passed by, the family's sound template searched as if
// alone (LR 12.5 and posterior 12.5 / 13.5 as above).
TEST(UnbuildableTemplates, AParentMarkedAsAChildIsRefusedByTheEditAndPassedByInTheSearch) {
    auto family_project = [](bool with_unbuildable) {
        auto project = MakeDviProject({{"S1", Equifrequent(10)}});
        AddUnidentified(*project, "V", 1, {{1, 1, 3}});
        AddUnidentified(*project, "W", 0, {{1, 7, 8}});
        std::vector<std::pair<std::string, std::vector<Relation>>> templates;
        if (with_unbuildable) templates.push_back({"T", {{1, -1}, {2, 4}}});
        templates.push_back({"Sound", {{1, -1}, {3, -1}}});
        AddFamily(*project, "F",
                  {{"Father", 1, {{1, 1, 2}}}, {"Uncle", 1, {}}, {"Mother", 0, {{1, 3, 4}}}, {"Aunt", 0, {}}},
                  {{1, -1}, {3, -1}}, templates);
        project->reference_families.GetAt(1)->persons.GetAt(2)->is_child = true;  // Uncle
        project->dvi_match_limit = 0.0;
        project->SetMode(2);
        return project;
    };
    const std::string why = "the relation \"Uncle\" -> \"Aunt\" is refused: the parent is marked as a child";

    const auto alone = family_project(false);
    ReferenceFamily& family = *alone->reference_families.GetAt(1);
    {
        FamilyEdit edit(family);
        edit.AddRelation(2, 2, 4, false);
        EXPECT_EQ(edit.Apply(), TemplateCannotBeBuilt("F", "Sound", why));
    }
    EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(2)), (Triples{{1, -1, 0}, {3, -1, 0}}));
    const DviSearchOutcome expected = DviSearch(*alone, ReadDviSearchSettings(*alone), 1);
    EXPECT_TRUE(expected.problems.empty());
    ASSERT_EQ(expected.records.size(), 2u);
    EXPECT_NEAR(expected.records[0]->lr, 12.5, 1e-9);
    EXPECT_NEAR(expected.records[0]->posterior, 12.5 / 13.5, 1e-12);

    const auto both = family_project(true);
    const DviSearchOutcome outcome = DviSearch(*both, ReadDviSearchSettings(*both), 2);
    EXPECT_EQ(outcome.problems, (std::vector<std::string>{"Family \"F\", pedigree \"T\" cannot be built (" + why +
                                                          "): it weighs nothing in the posteriors and is passed by."}));
    ASSERT_EQ(outcome.records.size(), expected.records.size());
    for (std::size_t r = 0; r < outcome.records.size(); ++r) {
        EXPECT_EQ(outcome.records[r]->hypothesis_name, "Sound");
        EXPECT_EQ(outcome.records[r]->match_name, expected.records[r]->match_name);
        EXPECT_EQ(outcome.records[r]->lr, expected.records[r]->lr);
        EXPECT_EQ(outcome.records[r]->posterior, expected.records[r]->posterior);
    }
}

// The template editor mends such a template: removing the relation told leaves a template the
// search builds, and the project then saves and reopens telling nothing.
TEST(UnbuildableTemplates, TheTemplateEditorMendsThem) {
    for (const Unbuildable& c : kUnbuildable) {
        SCOPED_TRACE(c.what);
        const std::string text = ProjectFileText(*TwoFamilies(c.relations));
        const auto loaded = Opened(text, Notice(text, c));
        ReferenceFamily& family = *loaded->reference_families.GetAt(1);
        {
            ui::headless::HeadlessHost host;
            host.script().dialog("Edit template pedigree", [&](ui::headless::Driver& d) {
                d.row_click(res::IDC_TEMPLATE_RELATIONS, static_cast<int>(c.mark));
                d.click(res::IDC_TEMPLATE_REMOVE);
                d.click(res::IDC_TEMPLATE_CLOSE);
            });
            CDVIAddTemplatePedDlg editor;
            CDVIAddTemplatePedDlg::RunForPedigree(true, &family.persons, 2, &family.pedigrees, &editor);
            EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
            host.Finish();
        }
        std::vector<std::vector<int>> expected;
        for (std::size_t r = 0; r < c.relations.size(); ++r)
            if (r != c.mark) expected.push_back({c.relations[r].parent, c.relations[r].child, c.relations[r].direct});
        EXPECT_EQ(wizard_test::Relations(*family.pedigrees.GetAt(2)), expected);
        const DviSearchOutcome outcome = DviSearch(*loaded, ReadDviSearchSettings(*loaded), 1);
        EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
        EXPECT_TRUE(std::any_of(outcome.records.begin(), outcome.records.end(),
                                [](const auto& record) { return record->name == "F"; }));
        EXPECT_EQ(RoundTripDifference(*loaded), "");
    }
}

namespace {

std::string FuzzSeed(const std::string& name) {
    std::ifstream file(std::string(GENARIUM_FIXTURES) + "/../../fuzz/corpus/project_file_reader_fuzz/" + name);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// The fuzz seeds of both kinds: a relation under a key no writer writes is refused at its line; a
// template with a cycle opens with its notice and saves as it was read.
TEST(UnbuildableTemplates, TheFuzzSeedsReadAsTheReaderReadsThem) {
    EXPECT_EQ(ReadingRefusal(FuzzSeed("dvi_relation_key_no_writer_writes.gnr")),
              "Malformed project file, line 185: expected the key Child= or DirectRef=, found \"Sibling=\"");
    const std::string text = FuzzSeed("dvi_unbuildable_template.gnr");
    const std::string notice = std::string(project_file::kUnbuildableTemplatesNotice) +
                               "\nF.gnr, line 195: Family \"Smith family\", pedigree \"Sibling of the missing person\" "
                               "cannot be built (the relation \"Mother Smith\" -> \"Father Smith\" is refused: the child "
                               "is an ancestor of the parent)";
    const auto loaded = Opened(text, notice);
    ASSERT_EQ(loaded->reference_families.GetCount(), 2);
    EXPECT_EQ(wizard_test::Relations(*loaded->reference_families.GetAt(1)->pedigrees.GetAt(2)),
              (Triples{{1, -1, 0}, {-1, 2, 0}, {2, 1, 0}}));
    EXPECT_EQ(RoundTripDifference(*loaded), "");
}
