/*
 * Drives the new-allele dialog through a scripted headless host and checks what it proposes, which
 * frequencies it refuses, when it asks about the minimum and how it ends; the last three tests
 * reach the same dialog through a project's database switch. Each test queues the dialog scripts
 * and message boxes it expects before the call that shows them, and the host takes them in that
 * order, so the queue order must match the order in which the code raises them. Every test calls
 * Finish on the host last.
 */
#include "case/new_allele_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/project_test_util.h"
#include "case/window_messages.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Strings = std::vector<std::string>;
using project_test::AlleleNames;
using project_test::TwoDatabases;

// Fixes the sample "S1", allele "17" and system "vWA" the dialog shows, so a test varies only the
// import options, the minimum frequency and N. The options are taken by value, and the static
// RunForAllele gets the address of that copy.
int RunDialog(CNewAlleleDlg& dlg, ImportOptions options, double minimum = 0.0, int n = 2500) {
    return CNewAlleleDlg::RunForAllele(n, &dlg, &options, minimum, "S1", "17", "vWA");
}

// With N = 2500 and options {1, 3}, three proposals follow the placeholder entry and the first is
// preselected. 5/N gives 5 / 2500 = 0.002, 1/N gives 1 / 2500 = 0.0004, and Scale fills in "0".
// Picking the placeholder leaves the field as it was.
TEST(NewAlleleDlg, ProposalsForN2500) {
    HeadlessHost host;
    host.script().dialog("New allele found", [](Driver& d) {
        EXPECT_EQ(d.items(IDC_NEW_ALLELE_PROPOSAL), (Strings{"Select Model...", "5/N", "1/N", "Scale"}));
        EXPECT_EQ(d.selection(IDC_NEW_ALLELE_PROPOSAL), 1);
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_FREQUENCY), "0.002");
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_NAME), "Name: 17");
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_SYSTEM), "System: vWA");
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_SAMPLE), "Sample id: S1");
        d.select(IDC_NEW_ALLELE_PROPOSAL, 2);
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_FREQUENCY), "0.0004");
        d.select(IDC_NEW_ALLELE_PROPOSAL, 3);
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_FREQUENCY), "0");
        d.select(IDC_NEW_ALLELE_PROPOSAL, 0);  // changes nothing
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_FREQUENCY), "0");
        d.select(IDC_NEW_ALLELE_PROPOSAL, 2);
        d.click(IDC_NEW_ALLELE_ADD);
    });
    CNewAlleleDlg dlg;
    // Add returns kAdd, and GetFrequency holds the last proposal picked (1/N), not the preselected
    // one.
    EXPECT_EQ(RunDialog(dlg, {1, 3}), CNewAlleleDlg::kAdd);
    EXPECT_DOUBLE_EQ(dlg.GetFrequency(), 0.0004);
    host.Finish();
}

// Options {0, 2} offer only two proposals and select none, so the field starts at "0.0" instead of
// a computed frequency.
TEST(NewAlleleDlg, NoPreselection) {
    HeadlessHost host;
    host.script().dialog("New allele found", [](Driver& d) {
        EXPECT_EQ(d.items(IDC_NEW_ALLELE_PROPOSAL), (Strings{"Select Model...", "5/N", "1/N"}));
        EXPECT_EQ(d.selection(IDC_NEW_ALLELE_PROPOSAL), 0);
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_FREQUENCY), "0.0");
        d.click(IDC_NEW_ALLELE_CANCEL);
    });
    CNewAlleleDlg dlg;
    EXPECT_EQ(RunDialog(dlg, {0, 2}), CNewAlleleDlg::kCancelled);
    host.Finish();
}

// The empty field gets its own message. The five numbers outside the open range (0, 1) each get
// "Incorrect frequency", and the five unparsable texts each get a "not a number" message. After
// every refusal the dialog stays open.
TEST(NewAlleleDlg, RefusedFrequencies) {
    HeadlessHost host;
    host.script().dialog("New allele found", [](Driver& d) {
        d.type(IDC_NEW_ALLELE_FREQUENCY, "");
        d.click(IDC_NEW_ALLELE_ADD);
        for (const char* text : {"0", "0.0", "1", "1.5", "-0.2", "abc", "nan", "inf", "1,2,3", "0.1x"}) {
            d.type(IDC_NEW_ALLELE_FREQUENCY, text);
            d.click(IDC_NEW_ALLELE_ADD);
            EXPECT_FALSE(d.ended()) << text;
        }
        // A comma is read as the decimal point, so "0,05" is accepted as 0.05. "1,2,3" is still
        // refused because it has a second separator.
        d.type(IDC_NEW_ALLELE_FREQUENCY, "0,05");
        d.click(IDC_NEW_ALLELE_ADD);
    });
    host.script().message("Please specify a frequency for the new allele").expect_caption("Error").answer(ui::IDOK);
    // This queues five answers for "0", "0.0", "1", "1.5" and "-0.2", in the order the loop above
    // types them.
    for (int i = 0; i < 5; ++i) host.script().message("Incorrect frequency").expect_caption("Error").answer(ui::IDOK);
    for (const char* text : {"abc", "nan", "inf", "1,2,3", "0.1x"})
        host.script().message(std::string("Frequency: \"") + text + "\" is not a number").expect_caption("Error");
    CNewAlleleDlg dlg;
    EXPECT_EQ(RunDialog(dlg, {1, 3}), CNewAlleleDlg::kAdd);
    EXPECT_DOUBLE_EQ(dlg.GetFrequency(), 0.05);
    host.Finish();
}

// With a minimum of 0.05, a frequency of 0.01 raises a yes/no question. No keeps the dialog open
// for another try, and Yes adds the allele at 0.01.
TEST(NewAlleleDlg, BelowTheMinimumAsks) {
    HeadlessHost host;
    host.script().dialog("New allele found", [](Driver& d) {
        d.type(IDC_NEW_ALLELE_FREQUENCY, "0.01");
        d.click(IDC_NEW_ALLELE_ADD);
        EXPECT_FALSE(d.ended());
        d.click(IDC_NEW_ALLELE_ADD);
    });
    const std::string question = "Frequency is below minimum allele frequency, add anyway?";
    host.script().message(question).expect_caption("Notification").answer(ui::IDNO);
    host.script().message(question).expect_caption("Notification").answer(ui::IDYES);
    CNewAlleleDlg dlg;
    EXPECT_EQ(RunDialog(dlg, {1, 3}, 0.05), CNewAlleleDlg::kAdd);
    EXPECT_DOUBLE_EQ(dlg.GetFrequency(), 0.01);
    host.Finish();
}

// Escape and the close box both end as kCancelled. The two scripted dialogs are taken in turn by
// the two runs.
TEST(NewAlleleDlg, EscapeAndCloseBoxCancel) {
    HeadlessHost host;
    host.script().dialog("New allele found", [](Driver& d) { d.escape(); });
    host.script().dialog("New allele found", [](Driver& d) { d.close(); });
    CNewAlleleDlg first;
    EXPECT_EQ(RunDialog(first, {1, 3}), CNewAlleleDlg::kCancelled);
    CNewAlleleDlg second;
    EXPECT_EQ(RunDialog(second, {1, 3}), CNewAlleleDlg::kCancelled);
    host.Finish();
}

// Enter acts as Add and accepts the preselected 5/N proposal, 5 / 2500 = 0.002, without any
// typing.
TEST(NewAlleleDlg, EnterPressesAdd) {
    HeadlessHost host;
    host.script().dialog("New allele found", [](Driver& d) { d.enter(); });
    CNewAlleleDlg dlg;
    EXPECT_EQ(RunDialog(dlg, {1, 3}), CNewAlleleDlg::kAdd);
    EXPECT_DOUBLE_EQ(dlg.GetFrequency(), 0.002);
    host.Finish();
}

// With N = 0 no proposal is filled in, even though options {1, 3} preselect one, so the field
// keeps "0.0".
TEST(NewAlleleDlg, WithoutADatabaseSizeNoProposalIsFilledIn) {
    HeadlessHost host;
    host.script().dialog("New allele found", [](Driver& d) {
        EXPECT_EQ(d.text(IDC_NEW_ALLELE_FREQUENCY), "0.0");
        d.click(IDC_NEW_ALLELE_CANCEL);
    });
    CNewAlleleDlg dlg;
    EXPECT_EQ(RunDialog(dlg, {1, 3}, 0.0, 0), CNewAlleleDlg::kCancelled);
    host.Finish();
}

// Only proposals 1 to 3 have names; 0 and any number past the last one give an empty string.
TEST(FrequencyProposalName, Names) {
    EXPECT_EQ(FrequencyProposalName(1), "5/N");
    EXPECT_EQ(FrequencyProposalName(2), "1/N");
    EXPECT_EQ(FrequencyProposalName(3), "Scale");
    EXPECT_EQ(FrequencyProposalName(0), "");
    EXPECT_EQ(FrequencyProposalName(4), "");
}

// The database switch asks through the dialog when the windows' messages are passed.
TEST(DatabaseSwitch, ThroughTheDialog) {
    // Switching to database 2 meets person 1's vWA allele 17, which that database lacks, so the
    // dialog asks for it. Typing "0,02" and pressing the button adds 17 to that system, and the
    // person keeps their single DNA entry.
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    host.script().dialog("New allele found", [](ui::headless::Driver& d) {
        EXPECT_EQ(d.text(1179), "Name: 17");
        EXPECT_EQ(d.text(1178), "System: VWA");
        EXPECT_EQ(d.text(1483), "Sample id: Anna");
        d.type(1158, "0,02");
        d.click(1155);
    });
    ASSERT_TRUE(t.project.SwitchDatabase(2, WindowMessages()));
    // Systems and databases are looked up with GetAt starting from 1, so GetAt(2) is the second
    // entry.
    EXPECT_EQ(AlleleNames(*t.project.databases.GetAt(2)->systems.GetAt(2)), (std::vector<std::string>{"14", "16", "17", "18"}));
    EXPECT_EQ(t.project.persons.GetAt(1)->dna.GetCount(), 1);
    host.Finish();
}

// The sample shows as the person lists show it: a Persian name with a non-joiner beside its twin
// without one shows that joiner's code, not the twin's look.
TEST(DatabaseSwitch, TheSampleShowsToldApartFromItsTwin) {
    // This test only checks how the sample line is shown and then cancels. The two names are set
    // on different persons so that both exist in the project at once.
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    const std::string with_joiner = "\xD8\xB9\xD9\x84\xDB\x8C\xE2\x80\x8C\xD8\xB1\xD8\xB6\xD8\xA7";
    const std::string without = "\xD8\xB9\xD9\x84\xDB\x8C\xD8\xB1\xD8\xB6\xD8\xA7";
    t.project.persons.GetAt(1)->name = with_joiner;  // holds vWA 17, which the second database lacks
    t.project.persons.GetAt(2)->name = without;
    host.script().dialog("New allele found", [](ui::headless::Driver& d) {
        // Right to left: between the isolate marks, after a left-to-right mark.
        EXPECT_EQ(d.text(1483), "Sample id: \xE2\x80\x8E\xE2\x81\xA8\xD8\xB9\xD9\x84\xDB\x8C\\u200C"
                                "\xD8\xB1\xD8\xB6\xD8\xA7\xE2\x81\xA9");
        d.escape();
    });
    ASSERT_TRUE(t.project.SwitchDatabase(2, WindowMessages()));
    host.Finish();
}

// Cancelling the question does not make the switch fail, since SwitchDatabase still returns true.
// The system keeps its 3 alleles because nothing is added.
TEST(DatabaseSwitch, EscapeOnTheDialogCancels) {
    ui::headless::HeadlessHost host;
    TwoDatabases t;
    host.script().dialog("New allele found", [](ui::headless::Driver& d) { d.escape(); });
    ASSERT_TRUE(t.project.SwitchDatabase(2, WindowMessages()));
    EXPECT_EQ(t.project.databases.GetAt(2)->systems.GetAt(2)->alleles.GetCount(), 3);
    host.Finish();
}

}  // namespace
