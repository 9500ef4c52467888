/*
 * Drives the R export dialog headlessly. Each test queues the dialog's clicks, the file chooser's
 * answers and the messages that must appear, in the order the dialog raises them, then runs
 * DoModal and calls Finish. A written script is compared with a fixture, and its folder is counted
 * to show that no temporary file is left beside it. Export failures from extra persons, an
 * unwritable target or a name holding a NUL must keep the dialog open and leave earlier files and
 * the folder as they were.
 */
#include "app/r_export_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "file_test_support.h"
#include "io/reports/report_case.h"
#include "resources/report_templates.h"
#include "ui/headless/headless_host.h"

using ui::headless::Driver;
using ui::headless::HeadlessHost;
using namespace res;

namespace {

// All six option boxes start unticked, so one click on each ticks every part of the export.
void TickEverything(Driver& d) {
    for (int id : {IDC_R_PERSONS, IDC_R_PEDIGREES, IDC_R_PLOT, IDC_R_DATABASE, IDC_R_CASE_DNA, IDC_R_RESULTS})
        d.click(id);
}

}  // namespace

TEST(CRExportDlg, WritesTheScriptAndCloses) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const std::string path = TestOutputFolder("CRExportDlg.Writes") + "/Trio case.R";
    // The lambda runs once the dialog is open. Its Export click takes the path queued for the file
    // chooser next.
    host.script().dialog("Export to R-Genarium", [](Driver& d) {
        EXPECT_EQ(d.text(IDC_R_GROUP), "Options");
        for (int id : {IDC_R_PERSONS, IDC_R_PEDIGREES, IDC_R_PLOT, IDC_R_DATABASE, IDC_R_CASE_DNA, IDC_R_RESULTS})
            EXPECT_EQ(d.checked(id), 0);
        TickEverything(d);
        d.click(IDC_R_EXPORT);
    });
    host.script().file().choose(path);
    CRExportDlg dialog;
    dialog.SetProject(project.get());
    EXPECT_EQ(dialog.DoModal(), 5);
    host.Finish();
    EXPECT_EQ(ReadWholeFile(path), ReadFixture("trio_script.R"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file beside it
    EXPECT_TRUE(host.transcript().Contains("file", path));
}

TEST(CRExportDlg, ProposesTheProjectNameAndCancelKeepsTheDialogOpen) {
    HeadlessHost host;
    auto project = MakeReportCase();
    host.script().dialog("Export to R-Genarium", [](Driver& d) {
        // The chooser is cancelled, so this Export writes nothing and the dialog stays open until
        // Close.
        d.click(IDC_R_EXPORT);
        EXPECT_FALSE(d.ended());
        d.click(IDC_R_CLOSE);
    });
    host.script().file().cancel();
    CRExportDlg dialog;
    dialog.SetProject(project.get());
    EXPECT_EQ(dialog.DoModal(), 5);
    host.Finish();
    bool proposed = false;
    // The project's name must appear as the chooser's proposed name in a file entry of the
    // transcript.
    for (const auto& entry : host.transcript().Entries())
        if (entry.kind == "file" && entry.detail.find("proposed Trio case") != std::string::npos) proposed = true;
    EXPECT_TRUE(proposed);
}

TEST(CRExportDlg, ExtraPersonsLeaveNoFileBehind) {
    HeadlessHost host;
    auto project = MakeReportCase();
    // Pedigree 3 gets one unnamed extra female, which the export refuses with the error queued
    // below.
    project->pedigrees.GetAt(3)->SetExtraFemaleCount(1);
    project->pedigrees.GetAt(3)->extra_females = 1;
    const std::string folder = TestOutputFolder("CRExportDlg.ExtraPersons");
    const std::string fresh = folder + "/new.R";
    const std::string existing = folder + "/old.R";
    { std::ofstream(existing) << "# an earlier script\n"; }
    host.script().dialog("Export to R-Genarium", [](Driver& d) {
        TickEverything(d);
        // Two exports: the first to a fresh name, the second over an existing file after Yes at
        // the replace question. Both end in the same error.
        d.click(IDC_R_EXPORT);
        d.click(IDC_R_EXPORT);
        EXPECT_FALSE(d.ended());
        d.click(IDC_R_CLOSE);
    });
    host.script().file().choose(fresh);
    host.script().message("Cannot handle pedigree with unnamed extra persons yet, aborting").expect_caption("Error");
    host.script().file().choose(existing);
    host.script().message("old.R already exists.\nDo you want to replace it?").answer(ui::IDYES);
    host.script().message("Cannot handle pedigree with unnamed extra persons yet, aborting").expect_caption("Error");
    CRExportDlg dialog;
    dialog.SetProject(project.get());
    EXPECT_EQ(dialog.DoModal(), 5);
    host.Finish();
    // The refusal comes before writing: no new file exists, and the old one keeps its earlier
    // text.
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(ReadWholeFile(existing), "# an earlier script\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
              1);  // the old script alone: no temporary file left
}

TEST(CRExportDlg, UnwritableFileIsReported) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const std::string folder = TestOutputFolder("CRExportDlg.Unwritable");
    host.script().dialog("Export to R-Genarium", [](Driver& d) {
        d.click(IDC_R_DATABASE);
        d.click(IDC_R_EXPORT);
        d.click(IDC_R_EXPORT);
        EXPECT_FALSE(d.ended());
        d.click(IDC_R_CLOSE);
    });
    // A file in a folder that does not exist cannot be opened. The message appends the reason that
    // the test support builds for that folder.
    host.script().file().choose(folder + "/missing/x.R");
    host.script()
        .message("Failure to open to file, check if file exists and is open elsewhere.\n" +
                 test_files::NoFolderReason(folder + "/missing", "x.R"))
        .expect_caption("Genarium");
    // A folder cannot be replaced by the script (the save dialog asks first, as for any name in use).
    host.script().file().choose(folder);
    host.script().message(std::filesystem::path(folder).filename().string() + " already exists.\nDo you want to replace it?")
        .answer(ui::IDYES);
    host.script().message("Failure to open to file, check if file exists and is open elsewhere.\n" +
                          test_files::FolderInPlaceReason(folder));
    CRExportDlg dialog;
    dialog.SetProject(project.get());
    EXPECT_EQ(dialog.DoModal(), 5);
    host.Finish();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A name no R text can hold stops the export before anything is written; the dialog stays open.
TEST(CRExportDlg, NameHoldingNulIsRefusedBeforeWriting) {
    HeadlessHost host;
    auto project = MakeReportCase();
    // The length 14 keeps the NUL: seven letters, the NUL, then six letters.
    project->persons.GetAt(3)->name.assign("Alleged\0father", 14);
    const std::string folder = TestOutputFolder("CRExportDlg.Nul");
    host.script().dialog("Export to R-Genarium", [](Driver& d) {
        TickEverything(d);
        d.click(IDC_R_EXPORT);
        EXPECT_FALSE(d.ended());
        d.click(IDC_R_CLOSE);
    });
    host.script().file().choose(folder + "/case.R");
    host.script()
        .message("Cannot export the person \"Alleged\\x00father\": an R text cannot hold its NUL character (\\x00).")
        .expect_caption("Error");
    CRExportDlg dialog;
    dialog.SetProject(project.get());
    EXPECT_EQ(dialog.DoModal(), 5);
    host.Finish();
    // The name is refused before any file is created, so the folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
