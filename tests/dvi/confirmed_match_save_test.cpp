// A confirmed DVI placement is saved: what Confirm match changed (the victim in the family, in the
// tested template in the missing person's place, the template marked confirmed) reopens from the
// project file as it was, and a search of the reopened project passes the confirmed templates by as
// the search before the save did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvi/missing_results_dlg.h"
#include "file_test_support.h"
#include "io/project_file/project_file_writer.h"
#include "project_reopen.h"
#include "project_round_trip.h"
#include "project_snapshot.h"
#include "resources/dvi_results_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

using namespace res;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

namespace {

std::string ExamplePath() { return std::string(GENARIUM_FIXTURES) + "/../../examples/dvi.gnr"; }

// Search with the quick search off and the given limit typed into the limit dialog (no save).
void Search(HeadlessHost& host, Driver& d, const std::string& limit) {
    host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit", [limit](Driver& m) {
        m.type(IDC_MATCH_LIMIT, limit);
        m.click(IDC_MATCH_UPDATE);
    });
    d.click(IDC_DVI_SEARCH);
}

// The 0-based row of the family's record for the person, or -1.
int RowOf(Driver& d, const std::string& family, const std::string& person) {
    for (int r = 0; r < d.row_count(IDC_DVI_MATCHES); ++r)
        if (d.cell(IDC_DVI_MATCHES, r, 0) == family && d.cell(IDC_DVI_MATCHES, r, 1) == person) return r;
    return -1;
}

// The families listed by a search, once each, in list order.
std::vector<std::string> ListedFamilies(Driver& d) {
    std::vector<std::string> families;
    for (int r = 0; r < d.row_count(IDC_DVI_MATCHES); ++r) {
        const std::string family = d.cell(IDC_DVI_MATCHES, r, 0);
        if (families.empty() || families.back() != family) families.push_back(family);
    }
    return families;
}

struct Confirmation {
    const char* family;
    const char* person;
    int action;         // 1 "Add person to family", 2 "Add person/relation to family"
    int member;         // 0 "Select person..." (a new member), else the member merged into
    bool overwrites;    // the member has typings: the overwrite question is answered Yes
};

// Andersen: a new member placed in the template; Berg: merged into the toothbrush, the missing
// person's own direct reference, in the template; Costa: added to the family only.
const Confirmation kConfirmations[] = {
    {"Family Andersen", "PM-02", 2, 0, false},
    {"Family Berg", "PM-04", 2, 2, true},
    {"Family Costa", "PM-05", 1, 0, false},
};

void Confirm(HeadlessHost& host, Driver& d, const Confirmation& c) {
    const int row = RowOf(d, c.family, c.person);
    ASSERT_GE(row, 0) << c.family << " " << c.person;
    d.row_click(IDC_DVI_MATCHES, row);
    host.script().dialog("Confirm match", [&c](Driver& m) {
        m.select(IDC_CONFIRM_ACTION, c.action);
        m.select(IDC_CONFIRM_PERSON, c.member);
        m.click(IDC_CONFIRM_CONFIRM);
    });
    if (c.overwrites) host.script().message("Existing DNA data will be overwritten, continue?").answer(ui::IDYES);
    d.click(IDC_DVI_CONFIRM);
}

// What the window lists after a search with the quick search off and limit 0 (every hypothesis).
std::vector<std::string> FamiliesSearched(ProjectData& project) {
    HeadlessHost host;
    project.quick_search = false;
    std::vector<std::string> families;
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, d, "0");
        families = ListedFamilies(d);
        d.click(IDC_DVI_CLOSE);
    });
    window.SetThreadCount(2);
    window.RunForProject(&project, project.GetParametersHolder());
    host.Finish();
    return families;
}

}  // namespace

TEST(ConfirmedMatchSave, WhatAConfirmationChangedReopensAsItWas) {
    HeadlessHost host;
    auto project = project_reopen::Open(ExamplePath());
    ASSERT_TRUE(project);
    project->quick_search = false;
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // A confirmation leaves the other records out of date: each is made from a new search.
        for (const Confirmation& c : kConfirmations) {
            Search(host, d, "1");
            Confirm(host, d, c);
        }
        d.click(IDC_DVI_CLOSE);
    });
    window.SetThreadCount(2);
    window.RunForProject(project.get(), project->GetParametersHolder());
    host.Finish();

    // What the confirmations did, as Confirm match is to do it.
    const ReferenceFamily& andersen = *project->reference_families.GetAt(1);
    ASSERT_EQ(andersen.persons.GetCount(), 4);
    EXPECT_EQ(andersen.persons.GetAt(4)->name, "PM-02");
    EXPECT_TRUE(andersen.pedigrees.GetAt(2)->confirmed_template);
    EXPECT_FALSE(andersen.pedigrees.GetAt(1)->confirmed_template);
    const ReferenceFamily& berg = *project->reference_families.GetAt(2);
    EXPECT_EQ(berg.persons.GetAt(2)->name, "PM-04");
    EXPECT_TRUE(berg.pedigrees.GetAt(2)->confirmed_template);
    const ReferenceFamily& costa = *project->reference_families.GetAt(3);
    EXPECT_EQ(costa.persons.GetAt(costa.persons.GetCount())->name, "PM-05");
    EXPECT_FALSE(costa.pedigrees.GetAt(2)->confirmed_template);
    EXPECT_EQ(project->unidentified_persons.GetCount(), 3);

    // The file holds it all: written, read back and written again, the texts agree.
    EXPECT_EQ(RoundTripDifference(*project), "");
    const std::string path = test_files::FreshTempPath("confirmed.gnr").string();
    ASSERT_EQ(WriteProjectFile(*project, path), 0);
    const std::string text = test_files::ReadFile(path);
    EXPECT_NE(text.find("[Confirmed templates]\nnTemplates= 2\nTemplate= 1 2\nTemplate= 2 2\n"), std::string::npos);
    EXPECT_NE(text.find("Name= Missing son\nnRelations= 4\nParent= Father\nChild= PM-02\nParent= Mother\nChild= PM-02\n"),
              std::string::npos);

    // The whole project reopens as it was. The file holds neither the search's list nor where the
    // project was saved: those are set alike before the two are compared.
    auto reopened = project_reopen::Open(path);
    ASSERT_TRUE(reopened);
    project->dvi_matches.RemoveAll();
    for (ProjectData* p : {project.get(), reopened.get()}) {
        p->SetName("Reopened");
        p->SetFilePath(path);
        p->saved_under_name = true;
        p->modified = false;
    }
    reopened->quick_search = project->quick_search;
    EXPECT_EQ(SnapshotDifference(WholeProjectSnapshot(*reopened), WholeProjectSnapshot(*project)), "");

    // And it is searched as it was: the settled templates of Andersen and Berg are passed by, Costa's,
    // whose victim was only added to the family, is tried again with every unidentified person.
    const std::vector<std::string> before = FamiliesSearched(*project);
    EXPECT_EQ(before, (std::vector<std::string>{"Family Costa", "Family Dahl"}));
    EXPECT_EQ(FamiliesSearched(*reopened), before);
}

// The file's list of confirmed templates is read back only where it names a template: a family or
// pedigree number that names none is refused with its line.
TEST(ConfirmedMatchSave, AConfirmedTemplateThatNamesNoTemplateIsRefused) {
    HeadlessHost host;
    auto project = project_reopen::Open(ExamplePath());
    ASSERT_TRUE(project);
    project->reference_families.GetAt(1)->pedigrees.GetAt(2)->confirmed_template = true;
    const std::string text = ProjectFileText(*project);
    const std::string line = "Template= 1 2\n";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"Template= 5 2\n", "expected a family number from 1 to 4, found \"5\""},
        {"Template= 0 2\n", "expected a family number from 1 to 4, found \"0\""},
        {"Template= 1 1\n", "expected a template pedigree number from 2 to 2, found \"1\""},
        {"Template= 1 3\n", "expected a template pedigree number from 2 to 2, found \"3\""},
        {"Template= 1\n", "expected a template pedigree number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string edited = text;
        edited.replace(at, line.size(), c.line);
        project_file::ReaderDialogs quiet;
        quiet.ask_yes_no = [](const std::string&) { return true; };
        quiet.tell = [](const std::string&) {};
        project_file::Content content;
        const project_file::ParseResult parsed = project_file::ParseProjectFile(edited, quiet, content);
        EXPECT_EQ(parsed.code, -1);
        EXPECT_NE(parsed.message.find(c.expected), std::string::npos) << parsed.message;
    }
    host.Finish();
}
