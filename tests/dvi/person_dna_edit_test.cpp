// Edit DNA on a DVI page that lists persons: nothing selected, no database, and the DNA entry
// dialog for the selected person, which marks the project modified.

#include <gtest/gtest.h>

#include "core/project/import_options.h"
#include "dvi/older_dvi_person_pages.h"
#include "older_dvi_test_support.h"
#include "resources/older_dvi_templates.h"
#include "ui/headless/headless_host.h"

using namespace res;
using namespace older_dvi_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

TEST(PersonDnaEdit, AsksForASelectionThenOpensTheEntryForTheSelectedPerson) {
    HeadlessHost host;
    auto project = TenAlleleProject();
    AddPerson(project->dvi_reference_persons, "Mother", 0, {{1, 1, 2}});
    project->modified = false;
    CDVIAddRefDlg page;
    ImportOptions options;
    host.script().dialog("DVI - Reference persons", [&](Driver& d) {
        host.script().message("Add/Select person first").expect_caption("Error").answer(ui::IDOK);
        d.click(IDC_OLD_PERSONS_EDIT_DNA);
        EXPECT_FALSE(project->modified);
        d.row_click(IDC_OLD_PERSONS_LIST, 0);
        host.script().dialog("Add/Edit DNA data", [](Driver& dna) { dna.close(); });
        d.click(IDC_OLD_PERSONS_EDIT_DNA);
        EXPECT_TRUE(project->modified);
        d.click(IDC_OLD_PERSONS_CLOSE);
    });
    page.RunPage(*project, &options);
    host.Finish();
}

TEST(PersonDnaEdit, WithoutADatabaseAsksForAnAlleleSystem) {
    HeadlessHost host;
    auto project = TenAlleleProject();
    AddPerson(project->dvi_reference_persons, "Mother", 0, {});
    project->databases.RemoveAll();
    project->modified = false;
    CDVIAddRefDlg page;
    ImportOptions options;
    host.script().dialog("DVI - Reference persons", [&](Driver& d) {
        d.row_click(IDC_OLD_PERSONS_LIST, 0);
        host.script().message("Add Allele System").expect_caption("Error").answer(ui::IDOK);
        d.click(IDC_OLD_PERSONS_EDIT_DNA);
        EXPECT_FALSE(project->modified);
        d.click(IDC_OLD_PERSONS_CLOSE);
    });
    page.RunPage(*project, &options);
    host.Finish();
}
