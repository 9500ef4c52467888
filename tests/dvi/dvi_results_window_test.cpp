// The DVI results window as a user works it: Search with its save question and match limit,
// Apply threshold, Sort, Remove, View, Export list, Create report and Confirm match, and the
// quick scan, against values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/project/case_edits.h"
#include "dvi/confirm_match_dlg.h"
#include "dvi/dvi_quick_scan.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_report.h"
#include "dvi/dvi_search.h"
#include "dvi/match_dlg.h"
#include "dvi/missing_results_dlg.h"
#include "search/merge_samples_dlg.h"
#include "dvi_test_support.h"
#include "file_test_support.h"
#include "resources/case_templates.h"
#include "resources/dvi_results_templates.h"
#include "resources/pedigree_templates.h"
#include "resources/report_templates.h"
#include "resources/search_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

using namespace dvi_test;
using namespace res;
using test_files::ReadFile;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

namespace {

// Every temporary file name starts with genarium_dvi_. The replace question in the View test
// quotes that file name.
std::filesystem::path TempPath(const std::string& name) { return test_files::FreshTempPath("genarium_dvi_" + name); }

using Table = std::vector<std::vector<std::string>>;

// Family, person, prior, posterior, LR, systems used, pedigree of every row.
Table Rows(Driver& d) {
    // Reads the first seven columns of each row as shown. The tests compare whole rows against
    // kExampleRows.
    Table rows;
    for (int r = 0; r < d.row_count(IDC_DVI_MATCHES); ++r) {
        rows.emplace_back();
        for (int c = 0; c < 7; ++c) rows.back().push_back(d.cell(IDC_DVI_MATCHES, r, c));
    }
    return rows;
}

// Search (no save) with the given limit typed into the limit dialog.
void Search(HeadlessHost& host, const std::string& limit) {
    // Scripts the dialogs of the next search before the click that opens them: No to the save
    // question, then the limit dialog. The limit dialog must open on kind 0 and takes the given
    // limit. The caller must click IDC_DVI_SEARCH next, as the script is consumed in order.
    host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit", [limit](Driver& d) {
        EXPECT_EQ(d.selection(IDC_MATCH_KIND), 0);
        d.type(IDC_MATCH_LIMIT, limit);
        d.click(IDC_MATCH_UPDATE);
    });
}

// Two worker threads, then runs the window over the project. The scripted dialog callbacks drive
// it until one of them closes it.
void RunWindow(ProjectData& project, CMissingResultsDlg& window) {
    window.SetThreadCount(2);
    window.RunForProject(&project, project.GetParametersHolder());
}

const Table kExampleRows = {{"F1", "V1", "0.25", "0.588235", "5", "1", "Child"},
                            {"F1", "V2", "0.25", "0.294118", "2.5", "1", "Child"},
                            {"F2", "V2", "0.25", "0.925926", "12.5", "1", "Child"}};

}  // namespace

TEST(DviResultsWindow, SearchListsTheExampleWithItsPriorsAndPosteriors) {
    HeadlessHost host;
    auto project = ExampleProject();
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        EXPECT_EQ(d.column_titles(IDC_DVI_MATCHES),
                  (std::vector<std::string>{"Family id", "Unidentified person", "Prior", "Posterior", "LR",
                                            "Systems used", "Pedigree"}));
        // Before any search the count reads 0.
        EXPECT_EQ(d.text(IDC_DVI_COUNT), "Number of matches: 0");
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        // Limit 1 keeps three of the six hypotheses; the other three fall below it.
        EXPECT_EQ(Rows(d), kExampleRows);
        EXPECT_EQ(d.text(IDC_DVI_COUNT), "Number of matches: 3");
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // Close ends the window with result 0, where Previous gives -1.
    EXPECT_EQ(window.GetWizardResult(), 0);
    // The limit typed into the dialog is stored in the project.
    EXPECT_EQ(project->dvi_match_limit, 1.0);
    EXPECT_TRUE(host.transcript().Contains("window", "Generating pedigrees..."));
    host.Finish();
}

TEST(DviResultsWindow, OpeningSetsTheCaseSizeAndDisplaySwitchesColumns) {
    HeadlessHost host;
    auto project = ExampleProject();
    // A case size unlike the three victims, so the reset on opening can be seen.
    project->dvi_case_size = 40;
    // Removed first, so the check at the end shows that the window wrote no such file.
    std::filesystem::remove("debugGenarium.txt");
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        // The Display dialog is scripted before its button is clicked.
        host.script().dialog("Display", [](Driver& s) {
            s.click(IDC_DISPLAY_FOURTH);  // "Systems used" off
            s.click(IDC_DISPLAY_PRIOR);   // "Prior" off
            s.click(IDC_DISPLAY_PRIOR);   // and on again, in its place
            s.close();
        });
        d.click(IDC_DVI_DISPLAY);
        // Systems used is gone. Prior, turned off and on again, is back in its own column rather
        // than moved to the end.
        EXPECT_EQ(d.column_titles(IDC_DVI_MATCHES),
                  (std::vector<std::string>{"Family id", "Unidentified person", "Prior", "Posterior", "LR", "Pedigree"}));
        // Row 2 is F2's V2. With one column fewer the pedigree name moves from column 6 to 5,
        // while the prior stays at 2.
        EXPECT_EQ(d.cell(IDC_DVI_MATCHES, 2, 2), "0.25");
        EXPECT_EQ(d.cell(IDC_DVI_MATCHES, 2, 5), "Child");
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // The window set the case size to the number of unidentified persons, 3.
    EXPECT_EQ(project->dvi_case_size, 3);
    // Turning the fourth column off is kept in display_likelihood as 0.
    EXPECT_EQ(project->GetParameters()->display_likelihood, 0);
    EXPECT_FALSE(std::filesystem::exists("debugGenarium.txt"));
    host.Finish();
}

TEST(DviResultsWindow, LimitDialogCancelKeepsTheLimitAndTheList) {
    HeadlessHost host;
    auto project = ExampleProject();
    // A stored limit of 3 and a placeholder record stand for an earlier search.
    project->dvi_match_limit = 3.0;
    project->dvi_matches.Append(std::make_unique<PedigreeRecord>("Earlier", 1));
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // Cancel: nothing runs, the earlier list and the stored limit stay.
        host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit", [](Driver& m) {
            // The dialog opens with the stored limit.
            EXPECT_EQ(m.text(IDC_MATCH_LIMIT), "3");
            m.type(IDC_MATCH_LIMIT, "-1");
            m.click(IDC_MATCH_UPDATE);  // a negative limit is refused
            m.click(IDC_MATCH_CANCEL);
        });
        host.script().message("The match limit must be a number that is not negative.").answer(ui::IDOK);
        d.click(IDC_DVI_SEARCH);
        // Cancel leaves the placeholder as the only row: no search ran.
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 1);
        EXPECT_EQ(d.cell(IDC_DVI_MATCHES, 0, 0), "Earlier");
        // Escape: the stored limit 3 is used.
        host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit",
                                                                                     [](Driver& m) { m.escape(); });
        d.click(IDC_DVI_SEARCH);
        // With limit 3 on the LR, F1's V2 (LR 2.5) drops out and the LRs 5 and 12.5 stay.
        EXPECT_EQ(Rows(d), (Table{kExampleRows[0], kExampleRows[2]}));
        // Text that is no number (in whole or in part) is refused; a limit of 0 keeps the kind
        // and lists every hypothesis.
        host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit", [&](Driver& m) {
            m.select(IDC_MATCH_KIND, 1);
            // Both a wholly non-numeric text and one with a numeric start are refused. Each
            // refusal leaves the dialog open for the next text.
            for (const char* bad : {"abc", "2x"}) {
                m.type(IDC_MATCH_LIMIT, bad);
                host.script().message("The match limit must be a number that is not negative.").expect_caption("Error");
                m.click(IDC_MATCH_UPDATE);
                EXPECT_FALSE(m.ended());
            }
            m.type(IDC_MATCH_LIMIT, "0");
            m.click(IDC_MATCH_UPDATE);
        });
        d.click(IDC_DVI_SEARCH);
        // Limit 0 lists all six hypotheses: three victims against F1 and F2, each family with its
        // one template.
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 6);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // The last limit taken, 0, is what the project keeps after the window closes.
    EXPECT_EQ(project->dvi_match_limit, 0.0);
    EXPECT_EQ(project->dvi_limit_kind, 0);
    host.Finish();
}

TEST(DviResultsWindow, SaveBeforeSearchCancelledOrFailedSearchesNothing) {
    HeadlessHost host;
    auto project = ExampleProject();
    case_test::UseProgramDirectMatchSettings(*project);
    project->SetMode(2);  // as the DVI wizard sets it: the file then holds the DVI data
    // A placeholder that must survive both failed attempts.
    project->dvi_matches.Append(std::make_unique<PedigreeRecord>("Earlier", 1));
    // A file in a folder that does not exist, so saving must fail.
    const std::string bad = (TempPath("no_such_folder") / "case.txt").string();
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // Yes to saving, then Cancel in the file dialog: nothing is saved and no search runs.
        host.script().message("Save project before search?").answer(ui::IDYES).file().cancel();
        d.click(IDC_DVI_SEARCH);
        // Yes and a path that cannot be written. The error names the path and the reason, and says
        // that nothing was searched.
        host.script().message("Save project before search?").answer(ui::IDYES).file().choose(bad);
        host.script()
            .message("The project could not be saved to " + bad + "\n" +
                     test_files::NoFolderReason(TempPath("no_such_folder").string(), "case.txt") +
                     "\nNothing was searched.")
            .expect_caption("Error")
            .answer(ui::IDOK);
        d.click(IDC_DVI_SEARCH);
        // The placeholder is still the only row.
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 1);
        d.click(IDC_DVI_PREVIOUS);
    });
    RunWindow(*project, window);
    // -1 records that the window was left by Previous.
    EXPECT_EQ(window.GetWizardResult(), -1);
    // Neither attempt left the project saved under a name.
    EXPECT_FALSE(project->saved_under_name);
    host.Finish();
}

TEST(DviResultsWindow, ThresholdSortRemoveAndExport) {
    HeadlessHost host;
    auto project = ExampleProject();
    const auto list_path = TempPath("list.txt");
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        // Posterior 0.5: V2 of F1 (0.294118) goes whatever its LR.
        host.script().dialog("Set match limit", [](Driver& m) {
            // The limit dialog also serves Apply threshold. Here kind 1 is selected with 0.5.
            m.type(IDC_MATCH_LIMIT, "0.5");
            m.select(IDC_MATCH_KIND, 1);
            m.click(IDC_MATCH_UPDATE);
        });
        d.click(IDC_DVI_THRESHOLD);
        EXPECT_EQ(Rows(d), (Table{kExampleRows[0], kExampleRows[2]}));
        host.script().dialog("Sort", [](Driver& s) {
            // Item 0 is a caption, so LR is item 1. Sorting by it puts 12.5 above 5.
            EXPECT_EQ(s.items(IDC_SORT_PRIMARY),
                      (std::vector<std::string>{"Primary sort key", "LR", "Family id", "Unidentified id", "Posterior"}));
            s.select(IDC_SORT_PRIMARY, 1);
            s.click(IDC_SORT_SORT);
        });
        d.click(IDC_DVI_SORT);
        EXPECT_EQ(Rows(d), (Table{kExampleRows[2], kExampleRows[0]}));
        // The export writes to list_path, chosen in the file dialog.
        host.script().file().choose(list_path.string());
        d.click(IDC_DVI_EXPORT);
        // Remove with no row selected is refused with an error and removes nothing.
        host.script().message("No pedigrees to remove").expect_caption("Error").answer(ui::IDOK);
        d.click(IDC_DVI_REMOVE);
        // After the sort, row 0 is F2's V2. Removing it leaves F1's V1 alone.
        d.row_click(IDC_DVI_MATCHES, 0);
        d.click(IDC_DVI_REMOVE);
        EXPECT_EQ(Rows(d), (Table{kExampleRows[0]}));
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // The file holds the list as it was at export: after the sort, before the removal, tab
    // separated. Its header says Overlapping systems where the window shows Systems used.
    EXPECT_EQ(ReadFile(list_path),
              "Family id\tUnidentified person\tPrior\tPosterior\tLR\tOverlapping systems\tPedigree\n"
              "F2\tV2\t0.25\t0.925926\t12.5\t1\tChild\n"
              "F1\tV1\t0.25\t0.588235\t5\t1\tChild\n");
    std::filesystem::remove(list_path);
    host.Finish();
}

// View match > Save proposes a name of its own and, given the name of the list just exported, asks
// before it replaces it: No keeps the list.
TEST(DviResultsWindow, ViewMatchSaveAsksBeforeReplacingTheListJustExported) {
    HeadlessHost host;
    auto project = ExampleProject();
    const auto list_path = TempPath("exported_list.txt");
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        host.script().file().choose(list_path.string());
        d.click(IDC_DVI_EXPORT);
        // The exported list is kept to compare later. It must start with the export's header.
        const std::string list = ReadFile(list_path);
        ASSERT_EQ(list.rfind("Family id\t", 0), 0u);
        // The replace question quotes only the file name, not its folder.
        const std::string question = "genarium_dvi_exported_list.txt already exists.\nDo you want to replace it?";
        // In Compare DNA the first Save picks the exported list and answers No to the replace
        // question. That reopens the file dialog, which is cancelled, so the list is untouched.
        // The second Save answers Yes and overwrites it.
        host.script().dialog("Compare DNA", [&](Driver& c) {
            host.script()
                .file().choose(list_path.string())
                .message(question).expect_caption("Confirm Save As").answer(ui::IDNO)
                .file().cancel();
            c.click(IDC_COMPARE_SAVE);
            EXPECT_EQ(ReadFile(list_path), list);
            host.script().file().choose(list_path.string()).message(question).answer(ui::IDYES);
            c.click(IDC_COMPARE_SAVE);
            c.close();
        });
        // View on row 2 opens Compare DNA for F2's V2, which runs the callbacks scripted above.
        d.row_click(IDC_DVI_MATCHES, 2);
        d.click(IDC_DVI_VIEW);
        EXPECT_NE(ReadFile(list_path), list);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    int proposals = 0;
    for (const auto& entry : host.transcript().Entries())
        if (entry.kind == "file" && entry.detail == "save, proposed dna_comparison") ++proposals;
    // Three save proposals named dna_comparison: one for the first Save, one for the file dialog
    // reopened after No, and one for the second Save.
    EXPECT_EQ(proposals, 3);
    host.Finish();
}

TEST(DviResultsWindow, SortByFamilyIdTriesNumbersThenBytes) {
    HeadlessHost host;
    auto project = ExampleProject();
    // Four records with family names only; no search runs.
    for (const char* name : {"9", "10", "B", "A"}) project->dvi_matches.Append(std::make_unique<PedigreeRecord>(name, 1));
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        host.script().dialog("Sort", [](Driver& s) {
            // Item 2 of the primary key list is Family id.
            s.select(IDC_SORT_PRIMARY, 2);
            s.click(IDC_SORT_SORT);
        });
        d.click(IDC_DVI_SORT);
        std::vector<std::string> names;
        for (int r = 0; r < d.row_count(IDC_DVI_MATCHES); ++r) names.push_back(d.cell(IDC_DVI_MATCHES, r, 0));
        // "10" is not above 9 as a number, but "10" < "9" byte by byte puts it first.
        EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "A", "B"}));
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    host.Finish();
}

TEST(DviResultsWindow, ViewShowsTheUnidentifiedPersonAndTheFamily) {
    HeadlessHost host;
    auto project = ExampleProject();
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // View with no row selected is refused with an error.
        host.script().message("Select a match to view").expect_caption("Error").answer(ui::IDOK);
        d.click(IDC_DVI_VIEW);
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        host.script().dialog("Compare DNA", [](Driver& c) {
            EXPECT_EQ(c.column_titles(IDC_COMPARE_LIST),
                      (std::vector<std::string>{"System", "LR", "V2", "Father", "Mother"}));
            c.close();
        });
        // A double-click on a row opens the same view as the View button.
        d.double_click(IDC_DVI_MATCHES, 2);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    host.Finish();
}

TEST(DviResultsWindow, ConfirmMovesThePersonAndLaterRecordsFollowTheirPersons) {
    HeadlessHost host;
    auto project = ExampleProject();
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        // Confirm with no row selected is refused.
        host.script().message("Select a match to confirm").answer(ui::IDOK);
        d.click(IDC_DVI_CONFIRM);
        d.row_click(IDC_DVI_MATCHES, 0);  // F1, V1
        // The person list is disabled until an action is chosen. Action 1 adds V1 to F1 as a new
        // member.
        host.script().dialog("Confirm match", [](Driver& c) {
            EXPECT_EQ(c.text(IDC_CONFIRM_TEXT), "PM-file: V1\nAM-file: F1\nPedigree: Child");
            EXPECT_FALSE(c.enabled(IDC_CONFIRM_PERSON));
            c.click(IDC_CONFIRM_CONFIRM);  // no action chosen
            c.select(IDC_CONFIRM_ACTION, 1);  // add V1 to the family as a new member
            EXPECT_TRUE(c.enabled(IDC_CONFIRM_PERSON));
            c.click(IDC_CONFIRM_CONFIRM);
        });
        // The refusal raised by the first Confirm click in the dialog, made before any action was
        // chosen.
        host.script().message("Please select action before confirming match").answer(ui::IDOK);
        d.click(IDC_DVI_CONFIRM);
        // V1's record is gone; V2 (now person 1) keeps its rows, but their values were weighed
        // against V1 and three victims: View says so and offers a new search.
        EXPECT_EQ(Rows(d), (Table{kExampleRows[1], kExampleRows[2]}));
        // With V1 removed, V2 moved from position 2 to 1, and each remaining record was renumbered
        // with it.
        for (const PedigreeRecord& r : project->dvi_matches) EXPECT_EQ(r.unidentified_position, 1);
        // View of a stale record offers a new search; No keeps the rows as they were.
        host.script().message(kStaleDviMatches).expect_caption("Notification").answer(ui::IDNO);
        d.row_click(IDC_DVI_MATCHES, 0);
        d.click(IDC_DVI_VIEW);
        EXPECT_EQ(Rows(d), (Table{kExampleRows[1], kExampleRows[2]}));
        // Yes searches again: two victims (prior 1/3); F1 has V1 as an unrelated member, V2 keeps
        // LR 2.5 with posterior 2.5 / (1 + 2.5), F2's V2 12.5 / (1 + 12.5).
        host.script().message(kStaleDviMatches).answer(ui::IDYES);
        Search(host, "1");
        d.click(IDC_DVI_VIEW);
        EXPECT_EQ(Rows(d), (Table{{"F1", "V2", "0.33333", "0.714286", "2.5", "1", "Child"},
                                  {"F2", "V2", "0.33333", "0.925926", "12.5", "1", "Child"}}));
        host.script().dialog("Compare DNA", [](Driver& c) {
            // V1 is now one of F1's members, listed after the mother.
            EXPECT_EQ(c.column_titles(IDC_COMPARE_LIST), (std::vector<std::string>{"System", "LR", "V2", "Mother", "V1"}));
            c.close();
        });
        d.row_click(IDC_DVI_MATCHES, 0);
        d.click(IDC_DVI_VIEW);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // Two victims remain, and V1 is F1's second member with its typing. V1 was added, not merged,
    // so the template stays unconfirmed and its link still names the missing person as -1.
    ASSERT_EQ(project->unidentified_persons.GetCount(), 2);
    EXPECT_EQ(project->unidentified_persons.GetAt(1)->name, "V2");
    const ReferenceFamily* f1 = project->reference_families.GetAt(1);
    ASSERT_EQ(f1->persons.GetCount(), 2);
    EXPECT_EQ(f1->persons.GetAt(2)->name, "V1");
    ASSERT_EQ(f1->persons.GetAt(2)->dna.GetCount(), 1);
    EXPECT_EQ(f1->persons.GetAt(2)->dna.GetAt(1)->allele1, 1);
    EXPECT_FALSE(f1->pedigrees.GetAt(2)->confirmed_template);
    EXPECT_EQ(f1->pedigrees.GetAt(2)->relations.GetAt(1)->child, -1);
    host.Finish();
}

TEST(DviResultsWindow, ConfirmMergeRefusesOtherSexAndAsksBeforeOverwriting) {
    HeadlessHost host;
    auto project = ExampleProject();
    ReferenceFamily* f1 = project->reference_families.GetAt(1);
    // A typed brother becomes F1's second member.
    auto brother = std::make_unique<PersonRecord>("Brother", 1, false, 1, -1, 1970);
    brother->dna.Append(std::make_unique<DnaObservation>(1, 1, 7));
    f1->persons.Append(std::move(brother));
    // The template gets an extra female (number 3), the mother's mother, and a direct link: the
    // brother is a sample of the missing person.
    PedigreeRecord* tested = f1->pedigrees.GetAt(2);
    tested->SetExtraFemaleCount(1);
    tested->relations.Append(std::make_unique<RelationRecord>(RelationRecord{3, 1, 0}));
    tested->relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 1}));
    // Limit 0 keeps every hypothesis, so record 1 exists whatever its LR.
    project->dvi_match_limit = 0.0;
    DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    for (auto& r : outcome.records) project->dvi_matches.Append(std::move(r));
    // The count is kept to show that the refused confirmations removed no record.
    const int before = project->dvi_matches.GetCount();
    host.script()
        .dialog("Confirm match",
                [](Driver& c) {
                    c.select(IDC_CONFIRM_ACTION, 1);
                    c.select(IDC_CONFIRM_PERSON, 1);  // the mother: V1 is male
                    c.click(IDC_CONFIRM_CONFIRM);
                    // The brother has DNA, so merging asks before overwriting; No abandons the
                    // merge.
                    c.select(IDC_CONFIRM_PERSON, 2);  // the brother has DNA
                    c.click(IDC_CONFIRM_CONFIRM);
                    c.click(IDC_CONFIRM_CANCEL);
                })
        .message("Genders do not match between PM- and AM-person")
        .answer(ui::IDOK)
        .message("Existing DNA data will be overwritten, continue?")
        .expect_caption("Notification")
        .answer(ui::IDNO);
    CConfirmMatchDlg dialog;
    dialog.RunForMatch(1, project.get(), &project->dvi_matches);
    // Refused and declined confirmations change nothing: the same records, three victims, the
    // brother in place.
    EXPECT_EQ(project->dvi_matches.GetCount(), before);
    EXPECT_EQ(project->unidentified_persons.GetCount(), 3);
    EXPECT_EQ(f1->persons.GetAt(2)->name, "Brother");

    // A new member in the missing person's place: the extra female moves from number 3 to 4 so
    // that 3 names the new member; the direct link keeps its flag; the reference pedigree gathers the
    // template's links anew (the missing person's link, which no template holds now, goes).
    host.script().dialog("Confirm match", [](Driver& c) {
        c.select(IDC_CONFIRM_ACTION, 2);
        c.click(IDC_CONFIRM_CONFIRM);
    });
    // A second dialog on record 1, which the checks below show is F1 against V1.
    CConfirmMatchDlg again;
    again.RunForMatch(1, project.get(), &project->dvi_matches);
    ASSERT_EQ(f1->persons.GetCount(), 3);
    EXPECT_EQ(f1->persons.GetAt(3)->name, "V1");
    EXPECT_TRUE(tested->confirmed_template);
    auto relation = [&](int k) { return *tested->relations.GetAt(k); };
    // The mother now links to V1 (member 3), and the extra female is now 4 as the mother's parent.
    // The brother's direct link now points to V1 and keeps its flag 1.
    EXPECT_EQ((std::vector<int>{relation(1).parent, relation(1).child, relation(1).direct}), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ((std::vector<int>{relation(2).parent, relation(2).child, relation(2).direct}), (std::vector<int>{4, 1, 0}));
    EXPECT_EQ((std::vector<int>{relation(3).parent, relation(3).child, relation(3).direct}), (std::vector<int>{2, 3, 1}));
    // The reference pedigree now holds the same three relations in the same order, and the extra
    // female.
    const PedigreeRecord& reference = *f1->pedigrees.GetAt(1);
    ASSERT_EQ(reference.relations.GetCount(), 3);
    for (int k = 1; k <= 3; ++k) {
        const RelationRecord& r = *reference.relations.GetAt(k);
        EXPECT_EQ((std::vector<int>{r.parent, r.child, r.direct}),
                  (std::vector<int>{relation(k).parent, relation(k).child, relation(k).direct}));
    }
    EXPECT_EQ(reference.extra_females, 1);
    // No record of V1, nor of the settled template, is left; the others name persons 1 and 2 but
    // are no longer current: F1 has a new member, and every posterior was weighed against V1.
    for (const PedigreeRecord& r : project->dvi_matches) {
        EXPECT_NE(r.match_name, "V1");
        EXPECT_FALSE(r.family_position == 1 && r.template_position == 2);
        EXPECT_LE(r.unidentified_position, 2);
        EXPECT_FALSE(DviRecordIsCurrent(*project, r));
    }
    host.Finish();
}

TEST(DviResultsWindow, ConfirmReportWritesTheMatchsTwoPedigrees) {
    HeadlessHost host;
    auto project = ExampleProject();
    // A search with the example's own limit, run without a window.
    DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    for (auto& r : outcome.records) project->dvi_matches.Append(std::move(r));
    const auto lr_path = TempPath("F1LR.txt");
    const auto table_path = TempPath("F1.csv");
    host.script().dialog("Confirm match", [&](Driver& c) {
        // Report type 1, the LR file, is written to lr_path by the file dialog that follows.
        host.script().dialog("Export results", [](Driver& r) {
            r.select(IDC_REPORT_TYPE, 1);  // LR file
            r.click(IDC_REPORT_SAVE);
        });
        host.script().file().choose(lr_path.string());
        c.click(IDC_CONFIRM_REPORT);
        // Report type 2 in format 2, written to table_path.
        host.script().dialog("Export results", [](Driver& r) {
            r.select(IDC_REPORT_TYPE, 2);
            r.select(IDC_REPORT_FORMAT, 2);  // the LR table, ';'
            r.click(IDC_REPORT_OPEN);
            r.click(IDC_REPORT_SAVE);
        });
        host.script().file().choose(table_path.string());
        c.click(IDC_CONFIRM_REPORT);
        c.click(IDC_CONFIRM_CANCEL);
    });
    CConfirmMatchDlg dialog;
    ItemList<PedigreeRecord> pedigrees;
    ItemList<PersonRecord> persons;
    dialog.RunForMatch(1, project.get(), &project->dvi_matches);
    // Fills the two pedigrees the report is written from (1 reference, 2 tested) and their
    // persons.
    dialog.BuildReportCase(pedigrees, persons);
    // The writers' numbering: the mother (member 1) is 0, V1 stands at 1 in the tested copy.
    ASSERT_EQ(persons.GetCount(), 2);
    EXPECT_EQ(persons.GetAt(2)->name, "V1");
    // The reference copy keeps the missing person as -1. In the tested copy the link runs from the
    // mother (0) to V1 (1).
    EXPECT_EQ(pedigrees.GetAt(1)->relations.GetAt(1)->child, -1);
    EXPECT_EQ(pedigrees.GetAt(2)->relations.GetAt(1)->parent, 0);
    EXPECT_EQ(pedigrees.GetAt(2)->relations.GetAt(1)->child, 1);
    // The reference copy holds the search's reference likelihood (mother 0.02 x V1 0.01).
    EXPECT_NEAR(pedigrees.GetAt(1)->system_likelihoods[0], 0.0002, 1e-15);
    // The tested copy holds the child's likelihood, 0.5 x 0.1 x 0.02 = 0.001. Over the reference's
    // 0.0002 that gives LR 5.
    EXPECT_NEAR(pedigrees.GetAt(2)->system_likelihoods[0], 0.001, 1e-15);
    // The LR file must hold that LR of 5.
    EXPECT_NE(ReadFile(lr_path).find("5"), std::string::npos);
    EXPECT_FALSE(ReadFile(table_path).empty());
    std::filesystem::remove(lr_path);
    std::filesystem::remove(table_path);
    host.Finish();
}

// A system where the victim is not typed does not count in the search (LR 1): both pedigrees of the
// report hold the family's likelihood there, so that its row is 1 and the logs sum over the same
// systems. S1: mother 1/2, V1 1/1 (reference 0.02 x 0.01, child 0.5 x 0.1 x 0.02); S2 (4 alleles at
// 1/4): the mother 1/2 alone, 2 x 1/4 x 1/4 = 0.125.
TEST(DviResultsWindow, ConfirmReportGivesASystemThatDidNotCountTheSameLikelihoodInBothPedigrees) {
    HeadlessHost host;
    // S1 has ten alleles and S2 four, all equally frequent.
    auto project = MakeDviProject({{"S1", Equifrequent(10)}, {"S2", Equifrequent(4)}});
    // V1 is typed at S1 only.
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}, {2, 1, 2}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    // One victim and one template give one record.
    ASSERT_EQ(outcome.records.size(), 1u);
    for (auto& r : outcome.records) project->dvi_matches.Append(std::move(r));
    host.script().dialog("Confirm match", [](Driver& c) { c.click(IDC_CONFIRM_CANCEL); });
    CConfirmMatchDlg dialog;
    dialog.RunForMatch(1, project.get(), &project->dvi_matches);
    ItemList<PedigreeRecord> pedigrees;
    ItemList<PersonRecord> persons;
    dialog.BuildReportCase(pedigrees, persons);
    const PedigreeRecord& reference = *pedigrees.GetAt(1);
    const PedigreeRecord& tested = *pedigrees.GetAt(2);
    // S2 holds the same 0.125 in both pedigrees, so its per-system ratio is 1.
    const std::vector<double> want_reference{0.02 * 0.01, 0.125}, want_tested{0.02 * 0.5 * 0.1, 0.125};
    for (std::size_t s = 0; s < 2; ++s) {
        EXPECT_NEAR(reference.system_likelihoods[s], want_reference[s], 1e-15) << s;
        EXPECT_NEAR(tested.system_likelihoods[s], want_tested[s], 1e-15) << s;
    }
    // The logs sum over both systems, and S2 cancels in the ratio: 0.001 / 0.0002 = 5.
    EXPECT_NEAR(tested.ln_likelihood, std::log(0.001) + std::log(0.125), 1e-12);
    EXPECT_NEAR(reference.ln_likelihood, std::log(0.0002) + std::log(0.125), 1e-12);
    EXPECT_NEAR(tested.lr, 5.0, 1e-12);
    host.Finish();
}

TEST(DviResultsWindow, QuickScanKeepsPairsAboveTheThreshold) {
    HeadlessHost host;
    auto project = ExampleProject();
    project->dvi_matches.Append(std::make_unique<PedigreeRecord>("Earlier", 1));
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // Cancelling the relation dialog runs no scan.
        host.script().dialog("New search", [](Driver& s) { s.click(IDC_NEW_SEARCH_CANCEL); });
        d.click(IDC_DVI_QUICK_SCAN);  // cancelled: the list stays
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 1);
        host.script().dialog("New search", [](Driver& s) {
            // Both relations are selected, the second with an extending click, at threshold 1.
            s.row_click(IDC_NEW_SEARCH_RELATIONS, 0);      // Parent-Child
            s.extend_click(IDC_NEW_SEARCH_RELATIONS, 1);   // Siblings
            s.type(IDC_NEW_SEARCH_THRESHOLD, "1");
            s.click(IDC_NEW_SEARCH_SEARCH);
        });
        d.click(IDC_DVI_QUICK_SCAN);
        // 1/1 against 1/2: Parent-Child 1/(2 x 0.1) = 5, Siblings 0.25 + 0.5 x 5 = 2.75; two
        // heterozygotes sharing one allele: 1/(4 x 0.1) = 2.5 and 0.25 + 0.5 x 2.5 = 1.5.
        // n = 3: prior 0.25, posterior 0.25 LR / (0.25 LR + 0.75).
        EXPECT_EQ(Rows(d),
                  (Table{{"Mother (F1)", "V1 (Parent-Child)", "0.25", "0.625", "5", "1", "Parent-Child"},
                         {"Mother (F1)", "V1 (Siblings)", "0.25", "0.478261", "2.75", "1", "Siblings"},
                         {"Father (F2)", "V1 (Parent-Child)", "0.25", "0.625", "5", "1", "Parent-Child"},
                         {"Father (F2)", "V1 (Siblings)", "0.25", "0.478261", "2.75", "1", "Siblings"},
                         {"Mother (F1)", "V2 (Parent-Child)", "0.25", "0.454545", "2.5", "1", "Parent-Child"},
                         {"Mother (F1)", "V2 (Siblings)", "0.25", "0.333333", "1.5", "1", "Siblings"},
                         {"Father (F2)", "V2 (Parent-Child)", "0.25", "0.454545", "2.5", "1", "Parent-Child"},
                         {"Father (F2)", "V2 (Siblings)", "0.25", "0.333333", "1.5", "1", "Siblings"},
                         {"Mother (F2)", "V2 (Parent-Child)", "0.25", "0.454545", "2.5", "1", "Parent-Child"},
                         {"Mother (F2)", "V2 (Siblings)", "0.25", "0.333333", "1.5", "1", "Siblings"}}));
        // Confirm is refused for a quick-scan record.
        host.script().message("Cannot yet confirm a match for a quick scan match").answer(ui::IDOK);
        d.row_click(IDC_DVI_MATCHES, 0);
        d.click(IDC_DVI_CONFIRM);
        host.script().dialog("Compare DNA", [](Driver& c) {
            // The view of a pair shows only the two persons compared.
            EXPECT_EQ(c.column_titles(IDC_COMPARE_LIST).size(), 4u);  // system, V1, the mother, value
            c.close();
        });
        d.click(IDC_DVI_VIEW);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    host.Finish();
}

// The quick scan's threshold is strict, with the blind search's rule: an LR equal to it up to the
// rounding of the last bits is equal to it. V (3/3) and the family's mother (1/1) share no allele at
// S1 (0.1, 0.2, 0.3, 0.4), so as cousins their LR is k0 = 0.75 exactly, computed a unit in the last
// place above it: no record at threshold 0.75, one a millionth lower.
TEST(DviQuickScan, AnLrEqualToTheThresholdUpToRoundingIsNotAbove) {
    // One system with four alleles of unequal frequency.
    auto project = MakeDviProject({{"S1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}}});
    AddUnidentified(*project, "V", 1, {{1, 3, 3}});
    AddFamily(*project, "F", {{"Mother", 0, {{1, 1, 1}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    project->relation_names = {"Cousins"};
    project->lr_threshold = 0.75;
    // At 0.75 the computed LR counts as equal, so the strict test keeps nothing.
    EXPECT_TRUE(DviQuickScan(*project, 1).records.empty());
    // A millionth lower, the same LR is above the threshold.
    project->lr_threshold = 0.749999;
    const DviQuickScanOutcome outcome = DviQuickScan(*project, 1);
    ASSERT_EQ(outcome.records.size(), 1u);
    EXPECT_NEAR(outcome.records[0]->lr, 0.75, 1e-12);
}

TEST(DviQuickScan, ThreadsGiveTheSameRecordsInOrder) {
    auto project = ExampleProject();
    // Six relations at threshold 0, so every pair of every relation is compared.
    project->relation_names = {"Parent-Child", "Siblings", "Half-siblings", "Direct-match", "Cousins", "2nd Cousins"};
    project->lr_threshold = 0.0;
    const DviQuickScanOutcome one = DviQuickScan(*project, 1);
    ASSERT_FALSE(one.records.empty());
    // Three and eight threads must give the same records as one thread. They must come in the same
    // order and be equal bit for bit, per-system LRs included.
    for (int threads : {3, 8}) {
        SCOPED_TRACE(threads);
        const DviQuickScanOutcome three = DviQuickScan(*project, threads);
        ASSERT_EQ(three.records.size(), one.records.size());
        for (size_t i = 0; i < one.records.size(); ++i) {
            EXPECT_EQ(three.records[i]->name, one.records[i]->name);
            EXPECT_EQ(three.records[i]->match_name, one.records[i]->match_name);
            EXPECT_EQ(three.records[i]->lr, one.records[i]->lr);
            EXPECT_EQ(three.records[i]->system_lrs, one.records[i]->system_lrs);
        }
    }
}

TEST(DviResultsWindow, CancelInTheProgressWindowLeavesTheListAndStaleRecordsAreRefused) {
    HeadlessHost host;
    auto project = ExampleProject();
    project->dvi_matches.Append(std::make_unique<PedigreeRecord>("Earlier", 1));
    // While set, any window with a Cancel control has Cancel clicked when it takes input. That is
    // how the progress windows of the search and the scan are cancelled here.
    host.on_take_input = [](ui::Dialog& window) {
        if (window.FindControl(ui::IDCANCEL)) window.user_click(ui::IDCANCEL);
    };
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        // The cancelled search left the placeholder list.
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 1);
        host.script().dialog("New search", [](Driver& s) {
            s.row_click(IDC_NEW_SEARCH_RELATIONS, 0);
            s.click(IDC_NEW_SEARCH_SEARCH);
        });
        d.click(IDC_DVI_QUICK_SCAN);
        // The cancelled scan left it too.
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 1);
        EXPECT_EQ(d.cell(IDC_DVI_MATCHES, 0, 0), "Earlier");
        // The hook is removed, so the next search runs to the end.
        host.on_take_input = nullptr;
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        // The person a record names was renamed since: View and Confirm refuse it.
        project->unidentified_persons.GetAt(1)->name = "Renamed";
        d.row_click(IDC_DVI_MATCHES, 0);
        // One stale notice for View and one for Confirm, each answered No; neither goes ahead.
        host.script().message(kStaleDviMatches).answer(ui::IDNO).message(kStaleDviMatches).answer(ui::IDNO);
        d.click(IDC_DVI_VIEW);
        d.click(IDC_DVI_CONFIRM);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // No victim was moved out by Confirm.
    EXPECT_EQ(project->unidentified_persons.GetCount(), 3);
    host.Finish();
}

TEST(DviResultsWindow, ReportAndExportOfAStaleListOfferANewSearchAndWriteNothing) {
    HeadlessHost host;
    auto project = ExampleProject();
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, "1");
        d.click(IDC_DVI_SEARCH);
        EXPECT_EQ(d.text(IDC_DVI_COUNT), "Number of matches: 3");
        // Changing theta after the search makes every listed record stale.
        project->GetParameters()->theta = 0.03;
        // No report option dialog and no file dialog: the check comes first.
        host.script().message(kStaleDviMatches).answer(ui::IDNO).message(kStaleDviMatches).answer(ui::IDNO);
        d.click(IDC_DVI_REPORT);
        d.click(IDC_DVI_EXPORT);
        EXPECT_EQ(Rows(d), kExampleRows);
        // The count keeps the three rows and gains the stale marker.
        EXPECT_EQ(d.text(IDC_DVI_COUNT), std::string("Number of matches: 3") + kStaleDviCount);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    host.Finish();
}

TEST(DviResultsWindow, TheWindowNamesTheProject) {
    HeadlessHost host;
    auto project = ExampleProject();
    project->SetName("Flight 17");
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // The window's header names the project.
        EXPECT_EQ(d.text(IDC_DVI_PROJECT), "Project name is: Flight 17");
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    host.Finish();
}

TEST(DviResultsWindow, MergingTwoUnidentifiedPersonsKeepsEveryRecordOnItsPerson) {
    HeadlessHost host;
    auto project = ExampleProject();
    // U4 is typed as V2 is: a direct match of the blind search over the unidentified persons.
    AddUnidentified(*project, "V4", 1, {{1, 1, 3}});
    // A Parent-Child scan at threshold 1 fills the list before the merge.
    project->relation_names = {"Parent-Child"};
    project->lr_threshold = 1.0;
    DviQuickScanOutcome scan = DviQuickScan(*project, 1);
    for (auto& r : scan.records) project->dvi_matches.Append(std::move(r));
    // The match names of the records that point at unidentified person u, in list order.
    auto names_of = [&](int u) {
        std::vector<std::string> out;
        for (const PedigreeRecord& r : project->dvi_matches)
            if (r.unidentified_position == u) out.push_back(r.match_name);
        return out;
    };
    // Three pairs above 1 each for V2 and for V4: F1's mother, F2's father and F2's mother.
    ASSERT_EQ(names_of(2), (std::vector<std::string>{"V2 (Parent-Child)", "V2 (Parent-Child)", "V2 (Parent-Child)"}));
    ASSERT_EQ(names_of(4), (std::vector<std::string>{"V4 (Parent-Child)", "V4 (Parent-Child)", "V4 (Parent-Child)"}));

    // A direct-match pair of persons 2 and 4, stored with a stamp taken from the current
    // unidentified persons.
    BlindMatch match;
    match.person1 = 2;
    match.person2 = 4;
    match.lr = 1000.0;
    match.SetRelationship(BlindRelationship::DirectMatch);
    project->blind_search_matches.Assign({match}, StampBlindSearch(*project, project->unidentified_persons, {}), {});
    // Keep V4's profile under the name "V4": V2 goes.
    host.script().dialog("Merge samples", [](Driver& m) {
        m.select(IDC_MERGE_PROFILE, 1);
        m.type(IDC_MERGE_NAME, "V4");
        m.click(IDC_MERGE_MERGE);
    });
    // The dialog works on the first stored match and the project's unidentified persons.
    CMergeSamplesDlg merge;
    merge.matches = &project->blind_search_matches;
    merge.data_set = &project->unidentified_persons;
    merge.project = project.get();
    merge.match_position = 0;
    merge.DoModal();
    // V2 is gone and V3 moved to position 2.
    ASSERT_EQ(project->unidentified_persons.GetCount(), 3);
    EXPECT_EQ(project->unidentified_persons.GetAt(2)->name, "V3");
    // V2's records went with V2; V4's follow V4 to position 3; none names another person.
    for (const PedigreeRecord& r : project->dvi_matches) {
        // Each record's position must name a person whose name opens its match name, as in V4
        // (Parent-Child) at position 3.
        const PersonRecord* person = project->unidentified_persons.GetAt(r.unidentified_position);
        ASSERT_NE(person, nullptr);
        EXPECT_EQ(r.match_name.rfind(person->name + " (", 0), 0u) << r.match_name << " at " << r.unidentified_position;
    }
    EXPECT_TRUE(names_of(2).empty());  // V3 has no parent-child pair above 1
    // V4, now at position 3, keeps its three records.
    EXPECT_EQ(names_of(3).size(), 3u);

    // View: one victim fewer changes every prior, so the window offers a new scan instead of
    // showing a person's DNA under another's values.
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // The notice is answered No, so nothing is shown.
        host.script().message(kStaleDviMatches).answer(ui::IDNO);
        d.row_click(IDC_DVI_MATCHES, 0);
        d.click(IDC_DVI_VIEW);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    host.Finish();
}

TEST(DviResultsWindow, ConfirmingIntoTheDirectReferenceLeavesNoRelationOfAPersonToItself) {
    HeadlessHost host;
    auto project = ExampleProject();
    ReferenceFamily* f1 = project->reference_families.GetAt(1);
    auto brother = std::make_unique<PersonRecord>("Brother", 1, false, 1, -1, 1970);
    // The brother is typed at the first system.
    brother->dna.Append(std::make_unique<DnaObservation>(1, 1, 1));
    f1->persons.Append(std::move(brother));
    // The brother (member 2) is a sample of the missing person itself.
    PedigreeRecord* tested = f1->pedigrees.GetAt(2);
    tested->relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 1}));
    project->dvi_match_limit = 0.0;
    DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    for (auto& r : outcome.records) project->dvi_matches.Append(std::move(r));
    // The 1-based position of F1's record for V1, as RunForMatch takes it.
    int v1 = 0;
    for (const PedigreeRecord& r : project->dvi_matches) {
        ++v1;
        if (r.family_position == 1 && r.match_name == "V1") break;
    }
    host.script()
        .dialog("Confirm match",
                [](Driver& c) {
                    c.select(IDC_CONFIRM_ACTION, 2);
                    c.select(IDC_CONFIRM_PERSON, 2);  // V1 is the brother's sample
                    c.click(IDC_CONFIRM_CONFIRM);
                })
        .message("Existing DNA data will be overwritten, continue?")
        .answer(ui::IDYES);
    CConfirmMatchDlg dialog;
    dialog.RunForMatch(v1, project.get(), &project->dvi_matches);
    // V1 left the unidentified persons.
    ASSERT_EQ(project->unidentified_persons.GetCount(), 2);
    EXPECT_TRUE(tested->confirmed_template);
    // The mother's link to the missing person now names V1 (member 2); the direct link is gone.
    std::vector<std::vector<int>> relations;
    for (const RelationRecord& r : tested->relations) relations.push_back({r.parent, r.child, r.direct});
    // Putting member 2 in place of -1 would turn the direct link into a relation of member 2 to
    // itself. That relation must not remain.
    EXPECT_EQ(relations, (std::vector<std::vector<int>>{{1, 2, 0}}));
    host.Finish();
}

TEST(DviResultsWindow, ConfirmRefusesToMergeIntoAParentOfTheMissingPerson) {
    HeadlessHost host;
    auto project = ExampleProject();
    // A fourth victim, which the search weighs in F1.
    AddUnidentified(*project, "V4", 0, {{1, 1, 2}});
    project->dvi_match_limit = 0.0;
    DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    for (auto& r : outcome.records) project->dvi_matches.Append(std::move(r));
    // The 1-based position of F1's record for V4.
    int v4 = 0;
    for (const PedigreeRecord& r : project->dvi_matches) {
        ++v4;
        if (r.family_position == 1 && r.match_name == "V4") break;
    }
    const int records = project->dvi_matches.GetCount();
    host.script()
        .dialog("Confirm match",
                [](Driver& c) {
                    c.select(IDC_CONFIRM_ACTION, 2);
                    c.select(IDC_CONFIRM_PERSON, 1);  // the mother, the missing person's parent
                    c.click(IDC_CONFIRM_CONFIRM);
                    c.click(IDC_CONFIRM_CANCEL);
                })
        .message("This person is a parent or child of the missing person in the tested pedigree; merging the "
                 "unidentified person into it would make a person its own parent.")
        .answer(ui::IDOK);
    CConfirmMatchDlg dialog;
    dialog.RunForMatch(v4, project.get(), &project->dvi_matches);
    // The refusal changed nothing: four victims, the same records, the mother unrenamed, the
    // template link and flag as before.
    EXPECT_EQ(project->unidentified_persons.GetCount(), 4);
    EXPECT_EQ(project->dvi_matches.GetCount(), records);
    const ReferenceFamily* f1 = project->reference_families.GetAt(1);
    EXPECT_EQ(f1->persons.GetAt(1)->name, "Mother");
    EXPECT_EQ(f1->pedigrees.GetAt(2)->relations.GetAt(1)->child, -1);
    EXPECT_FALSE(f1->pedigrees.GetAt(2)->confirmed_template);
    host.Finish();
}

TEST(DviResultsWindow, ConfirmReportStatesTheFamilysRelationsNotTheCases) {
    // F3: the grandmother is the mother's mother in every pedigree, the missing person the
    // mother's child. The open case knows its second person as the parent of its first, which
    // mapped onto the report's persons would read "Mother -> Grandmother".
    HeadlessHost host;
    auto project = ExampleProject();
    // Two persons of the open case, with a known relation between them.
    case_test::AddPerson(*project, "CaseA", 1);
    case_test::AddPerson(*project, "CaseB", 0);
    // AddKnownRelation must return 0 for the relation to be in place.
    ASSERT_EQ(AddKnownRelation(*project, 2, 1), 0);
    // In F3 the grandmother is the mother's parent and the mother is the missing person's parent,
    // in the reference and the template alike.
    AddFamily(*project, "F3", {{"Grandmother", 0, {{1, 1, 3}}}, {"Mother", 0, {{1, 1, 2}}}}, {{1, 2}, {2, -1}},
              {{"Grandchild", {{1, 2}, {2, -1}}}});
    project->dvi_match_limit = 0.0;
    DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    // found is the 1-based position of F3's record for V1.
    int position = 0, found = 0;
    for (auto& r : outcome.records) {
        ++position;
        if (r->name == "F3" && r->match_name == "V1") found = position;
        project->dvi_matches.Append(std::move(r));
    }
    ASSERT_GT(found, 0);
    const auto report_path = TempPath("F3report.rtf");
    host.script().dialog("Confirm match", [&](Driver& c) {
        host.script().dialog("Export results", [](Driver& r) {
            // Report type 2 with contents option 2, saved to report_path.
            r.select(IDC_REPORT_TYPE, 2);
            r.select(IDC_REPORT_CONTENTS, 2);
            r.click(IDC_REPORT_OPEN);
            r.click(IDC_REPORT_SAVE);
        });
        host.script().file().choose(report_path.string());
        c.click(IDC_CONFIRM_REPORT);
        c.click(IDC_CONFIRM_CANCEL);
    });
    CConfirmMatchDlg dialog;
    dialog.RunForMatch(found, project.get(), &project->dvi_matches);
    const std::string text = ReadFile(report_path);
    // The fixed-relations table is cut from after its heading up to the next blank table line.
    const std::string fixed = "| Fixed relations\n| ---------------\n";
    const size_t at = text.find(fixed);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string table = text.substr(at + fixed.size(), text.find("| \n", at) - at - fixed.size());
    EXPECT_EQ(table, "| Parent                    Child\n| ------                    -----\n"
                     "| Grandmother               Mother\n");  // the family's one relation, nothing else
    // No person of the open case appears in the report.
    EXPECT_EQ(text.find("CaseA"), std::string::npos);
    std::filesystem::remove(report_path);
    host.Finish();
}

TEST(DviResultsWindow, QuickScanRefusesAZeroFrequencyBeforeScanning) {
    HeadlessHost host;
    auto project = ExampleProject();
    // Allele 10 of the first system gets frequency 0.
    project->GetActiveSystems()->GetAt(1)->alleles.GetAt(10)->frequency = 0.0;
    project->dvi_matches.Append(std::make_unique<PedigreeRecord>("Earlier", 1));
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        host.script()
            .dialog("New search",
                    [](Driver& s) {
                        s.row_click(IDC_NEW_SEARCH_RELATIONS, 0);
                        s.type(IDC_NEW_SEARCH_THRESHOLD, "1");
                        s.click(IDC_NEW_SEARCH_SEARCH);
                    })
            .message("Allele system S1 cannot be entered into the search engine: allele 10 has frequency 0. "
                     "Nothing was searched.")
            .expect_caption("Error")
            .answer(ui::IDOK);
        d.click(IDC_DVI_QUICK_SCAN);
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 1);  // the earlier list stays
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // The project keeps the placeholder as well.
    EXPECT_EQ(project->dvi_matches.GetCount(), 1);
    host.Finish();
}

TEST(DviResultsWindow, SearchNamesTheVictimsAndFamiliesWithoutATypedSystemFirst) {
    // V4 is typed nowhere, F3's only member is typed nowhere: the search says so before it runs,
    // and the numbers stay those of the search (V4's hypotheses count with LR 1).
    HeadlessHost host;
    auto project = ExampleProject();
    // V4 has no typing, and F3's only member has none; F3's template holds no relation.
    AddUnidentified(*project, "V4", 1, {});
    AddFamily(*project, "F3", {{"Aunt", 0, {}}}, {}, {{"Niece", {}}});
    const std::string expected =
        "These unidentified persons are typed at no allele system of the database; each of their hypotheses gets "
        "LR 1:\nV4\n\nThese families have no member typed at an allele system of the database; each of their "
        "hypotheses gets LR 1:\nF3";
    // The notice text is built before any search runs.
    EXPECT_EQ(UninformativeSearchText(*project), expected);
    DviSearchSettings settings = ReadDviSearchSettings(*project);
    // A direct search, whose values the window's search must reproduce.
    const DviSearchOutcome outcome = DviSearch(*project, settings, 1);
    // F3's template relates no one: it is passed by, and the search says so.
    const std::string passed_by = "Family \"F3\", pedigree \"Niece\" holds no relation, so it is passed by.";
    EXPECT_EQ(outcome.problems, (std::vector<std::string>{passed_by}));
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        Search(host, "1");
        // The notice comes before the search, and the list of passed-by hypotheses after it.
        host.script().message(expected).expect_caption("Notification").answer(ui::IDOK);
        host.script().message("Some hypotheses got no result:\n" + passed_by + "\n").answer(ui::IDOK);
        d.click(IDC_DVI_SEARCH);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    // The window's records carry the same posteriors as the direct search, in the same order.
    ASSERT_EQ(static_cast<size_t>(project->dvi_matches.GetCount()), outcome.records.size());
    int k = 0;
    for (const PedigreeRecord& r : project->dvi_matches) EXPECT_EQ(r.posterior, outcome.records[k++]->posterior);
    host.Finish();
}

TEST(DviResultsWindow, ASearchOrScanWithNothingToCompareSaysWhy) {
    // Families without a template, no unidentified person, nothing typed in common: each ended in
    // an empty list without a word; the window now says why nothing was searched.
    HeadlessHost host;
    // V1 is typed at S1 only and F1's mother at S2 only. F1 has no template.
    auto project = MakeDviProject({{"S1", Equifrequent(10)}, {"S2", Equifrequent(10)}});
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}});
    AddFamily(*project, "F1", {{"Mother", 0, {{2, 1, 2}}}}, {{1, -1}}, {});
    const std::string no_template =
        "No reference family holds a template pedigree to test (a pedigree after the reference pedigree that "
        "places the missing person among the members), so there is no hypothesis. Nothing was searched.";
    const std::string no_common =
        "No unidentified person and no member of a reference family are typed at a common allele system of the "
        "active frequency database, so no pair can be compared. Nothing was searched.";
    // With no template, a search has no hypothesis.
    EXPECT_EQ(NothingToSearchText(*project), no_template);
    // With no system typed in common, a scan has no pair.
    EXPECT_EQ(NothingToScanText(*project), no_common);
    project->dvi_matches.Append(std::make_unique<PedigreeRecord>("Earlier", 1));
    CMissingResultsDlg window;
    host.script().dialog("DVI module - Results", [&](Driver& d) {
        // Asked before the match limit: there is nothing to limit.
        host.script()
            .message("Save project before search?")
            .answer(ui::IDNO)
            .message(no_template)
            .expect_caption("Notification")
            .answer(ui::IDOK)
            .dialog("New search",
                    [](Driver& s) {
                        s.row_click(IDC_NEW_SEARCH_RELATIONS, 0);
                        s.type(IDC_NEW_SEARCH_THRESHOLD, "1");
                        s.click(IDC_NEW_SEARCH_SEARCH);
                    })
            .message(no_common)
            .expect_caption("Notification")
            .answer(ui::IDOK);
        // The search click meets the save question and then the no-template notice, with no limit
        // dialog. The scan click meets its relation dialog and then its own notice.
        d.click(IDC_DVI_SEARCH);
        EXPECT_EQ(d.row_count(IDC_DVI_MATCHES), 0);  // a search empties the list
        d.click(IDC_DVI_QUICK_SCAN);
        d.click(IDC_DVI_CLOSE);
    });
    RunWindow(*project, window);
    host.Finish();

    // With no victims at all, the missing-data text names the page where they are added.
    project->unidentified_persons.RemoveAll();
    EXPECT_EQ(MissingDviDataText(*project),
              "There is no unidentified person to search for. Nothing was searched. Add the unidentified persons on "
              "the page \"DVI module - Add unidentified person(s) (PM)\" (Tools > DVI module > Add Unidentified "
              "Persons).");
}
