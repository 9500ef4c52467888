// Blind search as a user works it: the results window, New search, Sort, View, Remove, Export,
// Merge samples and the two reports, against values worked out by hand.

#include <gtest/gtest.h>

#include <filesystem>

#include "case/compare_dna_dlg.h"
#include "core/project/case_edits.h"
#include "core/engine/engine.h"
#include "file_test_support.h"
#include "resources/report_templates.h"
#include "resources/search_templates.h"
#include "search/blind_scan.h"
#include "search/match_order.h"
#include "search/merge_samples_dlg.h"
#include "search/scan_new_search_dlg.h"
#include "search/scan_result_dlg.h"
#include "search/search_checks.h"
#include "search/sort_matches_dlg.h"
#include "search_test_support.h"
#include "ui/headless/headless_host.h"

using namespace res;
using namespace search_test;
using test_files::ReadFile;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

namespace {

std::filesystem::path TempPath(const std::string& name) { return test_files::FreshTempPath("genarium_search_" + name); }

// New search with the given rows of the relation list chosen (all six when empty) and threshold.
void ChooseSearch(Driver& d, std::vector<int> rows, const std::string& threshold, int versus_id = IDC_NEW_SEARCH_UNRELATED) {
    if (rows.empty()) rows = {0, 1, 2, 3, 4, 5};
    d.row_click(IDC_NEW_SEARCH_RELATIONS, rows[0]);
    for (size_t k = 1; k < rows.size(); ++k) d.extend_click(IDC_NEW_SEARCH_RELATIONS, rows[k]);
    d.type(IDC_NEW_SEARCH_THRESHOLD, threshold);
    d.click(versus_id);
    d.click(IDC_NEW_SEARCH_SEARCH);
}

std::vector<std::vector<std::string>> Rows(Driver& d) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < d.row_count(IDC_SCAN_MATCHES); ++r)
        rows.push_back({d.cell(IDC_SCAN_MATCHES, r, 0), d.cell(IDC_SCAN_MATCHES, r, 1), d.cell(IDC_SCAN_MATCHES, r, 2),
                        d.cell(IDC_SCAN_MATCHES, r, 3)});
    return rows;
}

void RunWindow(ProjectData& project, CScanResultDlg& window) {
    window.RunForDataSet(&project.persons, project.GetEngine(1), &project.blind_search_matches, &project.databases,
                         &project, project.GetParametersHolder());
}

// Runs the hand case's search of all six relationships at threshold 1 through the windows.
void SearchHandCase(HeadlessHost& host, ProjectData& project, CScanResultDlg& window) {
    host.script()
        .dialog("Blind search", [](Driver& d) { d.click(IDC_SCAN_NEW_SEARCH); d.click(IDC_SCAN_CLOSE); })
        .dialog("New search", [](Driver& d) { ChooseSearch(d, {}, "1"); });
    RunWindow(project, window);
}

const std::vector<std::vector<std::string>> kHandRows = {{"P1", "P2", "Siblings", "13.5"},
                                                         {"P1", "P2", "Parent-Child", "12.5"},
                                                         {"P1", "P2", "Half-siblings", "5.25"},
                                                         {"P1", "P2", "Cousins", "2.75"},
                                                         {"P1", "P2", "2nd Cousins", "1.3671875"}};

}  // namespace

TEST(ScanWindows, NewSearchOfTheHandCaseListsFiveMatchesSortedByLr) {
    HeadlessHost host;
    auto project = HandCase();
    CScanResultDlg window;
    window.SetThreadCount(2);
    host.script()
        .dialog("Blind search",
                [](Driver& d) {
                    EXPECT_EQ(d.column_titles(IDC_SCAN_MATCHES),
                              (std::vector<std::string>{"Person 1", "Person 2", "Relationship", "LR"}));
                    d.click(IDC_SCAN_NEW_SEARCH);
                    EXPECT_EQ(Rows(d), kHandRows);
                    EXPECT_EQ(d.text(IDC_SCAN_COUNT), "5 matches");
                    d.click(IDC_SCAN_CLOSE);
                })
        .dialog("New search", [](Driver& d) { ChooseSearch(d, {}, "1"); });
    RunWindow(*project, window);
    EXPECT_EQ(project->relation_names, (std::vector<std::string>{"Parent-Child", "Siblings", "Half-siblings",
                                                                  "Direct-match", "Cousins", "2nd Cousins"}));
    EXPECT_EQ(project->blind_search_matches.GetCount(), 5);
    EXPECT_TRUE(host.transcript().Contains("window", "Generating pedigrees for data set"));
    host.Finish();
}

TEST(ScanWindows, NewSearchCancelAfterAClickInTheListChangesNothing) {
    HeadlessHost host;
    auto project = HandCase();
    project->GetParameters()->typing_error = 0.01;
    unsigned char started = 7;
    host.script().dialog("New search", [](Driver& d) {
        d.row_click(IDC_NEW_SEARCH_RELATIONS, 3);  // Direct-match: the fields open with the stored values
        EXPECT_EQ(d.text(IDC_NEW_SEARCH_ERROR), "0.01");
        d.type(IDC_NEW_SEARCH_ERROR, "0.3");
        d.type(IDC_NEW_SEARCH_THETA, "0.2");
        d.row_click(IDC_NEW_SEARCH_RELATIONS, 0);  // Direct-match deselected: the fields close
        EXPECT_EQ(d.text(IDC_NEW_SEARCH_ERROR), "");
        d.click(IDC_NEW_SEARCH_CANCEL);
    });
    CScanNewSearchDlg dialog(&started, project.get());
    dialog.DoModal();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(project->GetParameters()->typing_error, 0.01);
    EXPECT_EQ(project->GetParameters()->theta, 0.0);
    EXPECT_TRUE(project->relation_names.empty());
    host.Finish();
}

TEST(ScanWindows, NewSearchChecksEveryFieldBeforeStoringAndMarksResultsStale) {
    HeadlessHost host;
    auto project = HandCase();
    project->pedigrees.Append(std::make_unique<PedigreeRecord>("Computed"));
    project->pedigrees.GetAt(1)->lr = 3.0;
    unsigned char started = 0;
    host.script()
        .dialog("New search",
                [](Driver& d) {
                    d.row_click(IDC_NEW_SEARCH_RELATIONS, 3);
                    d.type(IDC_NEW_SEARCH_THETA, "0.05");
                    d.type(IDC_NEW_SEARCH_ERROR, "");
                    d.click(IDC_NEW_SEARCH_SEARCH);  // typing error empty: refused, theta not stored
                    d.type(IDC_NEW_SEARCH_ERROR, "0.02");
                    d.type(IDC_NEW_SEARCH_THRESHOLD, "abc");
                    d.click(IDC_NEW_SEARCH_SEARCH);  // threshold not a number: refused
                    d.type(IDC_NEW_SEARCH_THRESHOLD, "-1");
                    d.click(IDC_NEW_SEARCH_SIBLINGS);
                    d.click(IDC_NEW_SEARCH_SEARCH);
                })
        .message("Typing error must be a double between 0.0 and 1.0")
        .answer(ui::IDOK)
        .message("Match threshold must be a number")
        .answer(ui::IDOK);
    CScanNewSearchDlg dialog(&started, project.get());
    // Between the two refusals nothing was stored.
    dialog.DoModal();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(project->GetParameters()->theta, 0.05);
    EXPECT_EQ(project->GetParameters()->typing_error, 0.02);
    EXPECT_EQ(project->lr_threshold, 1.0);  // "-1" keeps it
    EXPECT_EQ(project->versus_code, 4);
    EXPECT_EQ(project->relation_names, (std::vector<std::string>{"Direct-match"}));
    EXPECT_EQ(project->pedigrees.GetAt(1)->lr, -1.0);
    EXPECT_TRUE(project->IsModified());
    host.Finish();
}

TEST(ScanWindows, SortDialogCancelAndKeys) {
    for (bool cancel : {true, false}) {
        HeadlessHost host;
        int primary = 1, secondary = 0;
        unsigned char done = 0;
        host.script().dialog("Sort", [cancel](Driver& d) {
            EXPECT_EQ(d.items(IDC_SORT_PRIMARY),
                      (std::vector<std::string>{"Primary sort key", "LR", "Person 1", "Person 2", "Relationship"}));
            EXPECT_EQ(d.selection(IDC_SORT_PRIMARY), 1);
            d.select(IDC_SORT_PRIMARY, 2);
            d.select(IDC_SORT_SECONDARY, 1);
            d.click(cancel ? IDC_SORT_CANCEL : IDC_SORT_SORT);
        });
        CSortMatchesDlg dialog;
        dialog.primary = &primary, dialog.secondary = &secondary, dialog.done = &done;
        EXPECT_EQ(dialog.DoModal(), 5);
        EXPECT_EQ(done, cancel ? 0 : 1);
        EXPECT_EQ(primary, cancel ? 1 : 2);
        EXPECT_EQ(secondary, cancel ? 0 : 1);
        host.Finish();
    }
    HeadlessHost host;
    int primary = 1, secondary = 0;
    unsigned char done = 0;
    host.script()
        .dialog("Sort",
                [](Driver& d) {
                    EXPECT_EQ(d.items(IDC_SORT_SECONDARY)[2], "Family id");
                    d.select(IDC_SORT_PRIMARY, 0);
                    d.click(IDC_SORT_SORT);
                    EXPECT_FALSE(d.ended());
                    d.escape();
                })
        .message("Please select a first condition")
        .expect_caption("Error");
    CSortMatchesDlg dialog;
    dialog.primary = &primary, dialog.secondary = &secondary, dialog.done = &done, dialog.mode = 1;
    dialog.DoModal();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(primary, 1);
    host.Finish();
}

TEST(MatchOrder, LrTiesKeepListOrderAndNamesSortNumbersFirst) {
    auto make = [](double lr, unsigned p1, unsigned p2, BlindRelationship r) {
        BlindMatch m;
        m.lr = lr, m.person1 = p1, m.person2 = p2;
        m.SetRelationship(r);
        return m;
    };
    const std::vector<std::string> names = {"B", "A", "C", "10", "9"};
    std::vector<BlindMatch> matches = {make(2, 1, 2, BlindRelationship::Siblings), make(5, 2, 3, BlindRelationship::Cousins),
                                       make(2, 3, 4, BlindRelationship::Siblings), make(0.5, 4, 5, BlindRelationship::Siblings),
                                       make(2, 1, 3, BlindRelationship::Cousins)};
    std::vector<BlindMatch> by_lr = matches;
    SortBlindMatches(by_lr, names, 1.0, kSortLr, kSortNone);
    ASSERT_EQ(by_lr.size(), 4u);  // 0.5 is below the threshold
    EXPECT_EQ(by_lr[0].lr, 5);
    EXPECT_EQ(by_lr[1].person1, 1u);  // ties in list order
    EXPECT_EQ(by_lr[1].person2, 2u);
    EXPECT_EQ(by_lr[2].person1, 3u);
    EXPECT_EQ(by_lr[3].person2, 3u);

    std::vector<BlindMatch> by_name = {make(1, 1, 2, BlindRelationship::Siblings), make(1, 2, 3, BlindRelationship::Siblings),
                                       make(1, 3, 4, BlindRelationship::Siblings), make(1, 5, 1, BlindRelationship::Siblings),
                                       make(1, 4, 1, BlindRelationship::Siblings)};
    SortBlindMatches(by_name, names, 1.0, kSortPerson1, kSortNone);
    std::vector<std::string> order;
    for (const BlindMatch& m : by_name) order.push_back(names[m.person1 - 1]);
    EXPECT_EQ(order, (std::vector<std::string>{"9", "10", "A", "B", "C"}));
}

TEST(ScanWindows, ViewMatchShowsTheRecomputedValuesAndRemoveTakesTheSelectedRows) {
    HeadlessHost host;
    auto project = HandCase();
    CScanResultDlg window;
    SearchHandCase(host, *project, window);
    host.script()
        .dialog("Blind search",
                [](Driver& d) {
                    d.click(IDC_SCAN_VIEW);  // nothing selected
                    d.double_click(IDC_SCAN_MATCHES, 1);
                    d.row_click(IDC_SCAN_MATCHES, 0);
                    d.extend_click(IDC_SCAN_MATCHES, 2);
                    d.extend_click(IDC_SCAN_MATCHES, 4);
                    d.click(IDC_SCAN_REMOVE);
                    EXPECT_EQ(Rows(d), (std::vector<std::vector<std::string>>{kHandRows[1], kHandRows[3]}));
                    d.click(IDC_SCAN_REMOVE_ALL);
                    EXPECT_EQ(d.row_count(IDC_SCAN_MATCHES), 0);
                    d.click(IDC_SCAN_REMOVE);
                    d.click(IDC_SCAN_CLOSE);
                })
        .message("Select a match to view")
        .expect_caption("Error");
    host.script()
        .dialog("Compare DNA",
                [](Driver& d) {
                    EXPECT_EQ(d.as<CCompareDNADlg>().GetTotalText(), "Total LR: 12.5");
                    d.close();
                })
        .message("Select match to remove")
        .expect_caption("Error");
    RunWindow(*project, window);
    host.Finish();
}

TEST(ScanWindows, MatchesOfAChangedDataSetAreDroppedWithANotice) {
    HeadlessHost host;
    auto project = HandCase();
    CScanResultDlg window;
    SearchHandCase(host, *project, window);
    ASSERT_EQ(project->blind_search_matches.GetCount(), 5);
    ASSERT_EQ(RemoveCasePerson(*project, 1), 0);
    host.script()
        .message("The data set or the frequency database has changed since the last blind search; its matches were "
                 "removed. Run a new search to find the matches of the current data.")
        .answer(ui::IDOK);
    host.script()
        .dialog("Blind search", [](Driver& d) {
            EXPECT_EQ(d.row_count(IDC_SCAN_MATCHES), 0);
            d.click(IDC_SCAN_VIEW);
            d.click(IDC_SCAN_MERGE);
            d.click(IDC_SCAN_REPORT);  // an empty list: nothing happens
            d.click(IDC_SCAN_CLOSE);
        })
        .message("Select a match to view")
        .answer(ui::IDOK)
        .message("Select a direct match")
        .answer(ui::IDOK);
    RunWindow(*project, window);
    EXPECT_TRUE(project->blind_search_matches.IsEmpty());
    host.Finish();
}

TEST(ScanWindows, CancelledSearchKeepsThePreviousMatches) {
    HeadlessHost host;
    auto project = RandomProject(8, 10, 4);
    for (int k = 0; k < 3; ++k) AddPerson(*project, "X" + std::to_string(k), 1, {{1, 1, 2}, {2, 1, 1}});
    AddRandomPersons(*project, project->persons, 3000, 9);
    CScanResultDlg window;
    window.SetThreadCount(1);
    const std::vector<BlindMatch> before = {BlindMatch{}};
    const BlindSearchRecipe recipe = CurrentRecipe(*project, 1, 8);
    project->blind_search_matches.Assign(before, StampBlindSearch(*project, project->persons, recipe), recipe);
    host.on_take_input = [](ui::Dialog& progress) { progress.user_click(ui::IDCANCEL); };
    host.script()
        .dialog("Blind search", [](Driver& d) { d.click(IDC_SCAN_NEW_SEARCH); d.click(IDC_SCAN_CLOSE); })
        .dialog("New search", [](Driver& d) { ChooseSearch(d, {}, "0"); });
    RunWindow(*project, window);
    EXPECT_EQ(project->blind_search_matches.GetCount(), 1);
    host.Finish();
}

TEST(ScanWindows, ExportListAndSummaryAtThreeScopes) {
    HeadlessHost host;
    auto project = HandCase();
    project->SetName("Case");
    CScanResultDlg window;
    SearchHandCase(host, *project, window);
    const auto list = TempPath("list.txt");
    const auto summary = TempPath("summary.rtf");
    host.script().dialog("Blind search", [](Driver& d) { d.click(IDC_SCAN_EXPORT); d.click(IDC_SCAN_CLOSE); });
    host.script().file().choose(list.string());
    for (int scope = 1; scope <= 3; ++scope) {
        host.script()
            .dialog("Blind search", [](Driver& d) { d.click(IDC_SCAN_SUMMARY); d.click(IDC_SCAN_CLOSE); })
            .dialog("Create report", [scope](Driver& d) {
                d.select(IDC_DVI_REPORT_SCOPE, scope);
                d.click(IDC_DVI_REPORT_OPEN);  // not opened
                d.click(IDC_DVI_REPORT_SAVE);
            });
        host.script().file().choose(TempPath("summary" + std::to_string(scope) + ".rtf").string());
    }
    RunWindow(*project, window);
    for (int scope = 1; scope <= 3; ++scope) RunWindow(*project, window);
    EXPECT_EQ(ReadFile(list),
              "Person 1\tPerson 2\tRelationship\tLR\n"
              "P1\tP2\tSiblings\t13.5\n"
              "P1\tP2\tParent-Child\t12.5\n"
              "P1\tP2\tHalf-siblings\t5.25\n"
              "P1\tP2\tCousins\t2.75\n"
              "P1\tP2\t2nd Cousins\t1.36719\n");
    const std::string rule = "*" + std::string(70, '-') + "\n";
    const std::string head = rule + "| DNA PROBABILITY COMPUTATIONS REPORT\n"
                             "| Generated by the Blind search module of Genarium, version 3.1.9.2\n"
                             "| Date: <date>\n" + rule +
                             "| Project name: Blind search\n| Database: Search db\n" + rule + "\n\n" + rule +
                             "| List of persons\n" + rule;
    const std::string matches = rule + "\n" + rule + "| Match list (Divided into matches)\n" + rule +
                                "| Person 1            Person 2            Relationship    LR\n"
                                "| --------            --------            ------------    --\n"
                                "| P1                  P2                  Siblings        13.5               \n"
                                "| P1                  P2                  Parent-Child    12.5               \n"
                                "| P1                  P2                  Half-siblings   5.25               \n"
                                "| P1                  P2                  Cousins         2.75               \n"
                                "| P1                  P2                  2nd Cousins     1.36719            \n" +
                                rule;
    std::string by_person = "\n" + rule + "| Match list (Divided into persons)\n" + rule;
    const char* others[3][5] = {{"P2", "P2", "P2", "P2", "P2"}, {"P1", "P1", "P1", "P1", "P1"}, {}};
    const char* rels[] = {"Siblings        ", "Parent-Child    ", "Half-siblings   ", "Cousins         ", "2nd Cousins     "};
    const char* lrs[] = {"13.5               ", "12.5               ", "5.25               ", "2.75               ",
                         "1.36719            "};
    for (int p = 0; p < 3; ++p) {
        by_person += "| Person: P" + std::to_string(p + 1) + "\n| \n| Match with            Relationship    LR\n"
                     "| ----------            ------------    --\n";
        for (int k = 0; p < 2 && k < 5; ++k)
            by_person += std::string("| ") + others[p][k] + std::string(20, ' ') + rels[k] + lrs[k] + "\n";
        by_person += "| --------------------------------------\n";
    }
    by_person += rule;
    auto mask_date = [](std::string text) {
        const size_t at = text.find("| Date: ");
        if (at != std::string::npos) text.replace(at, text.find('\n', at) - at, "| Date: <date>");
        return text;
    };
    for (int scope = 1; scope <= 3; ++scope) {
        SCOPED_TRACE(scope);
        const std::string text =
            mask_date(ReadFile(TempPath("summary" + std::to_string(scope) + ".rtf")));
        ASSERT_EQ(text.substr(0, head.size()), head);
        const size_t at = text.find(matches);
        ASSERT_NE(at, std::string::npos);
        const std::string tail = text.substr(at + matches.size());
        if (scope == 1) {
            EXPECT_EQ(tail, "");
        } else if (scope == 2) {
            EXPECT_EQ(tail, by_person);
        } else {
            EXPECT_NE(tail.find("General settings"), std::string::npos);
        }
    }
    EXPECT_EQ(host.transcript().Count("shell"), 0);
    host.Finish();
}

TEST(ScanWindows, ExportListFailureIsReported) {
    HeadlessHost host;
    auto project = HandCase();
    CScanResultDlg window;
    SearchHandCase(host, *project, window);
    host.script().dialog("Blind search", [](Driver& d) { d.click(IDC_SCAN_EXPORT); d.click(IDC_SCAN_CLOSE); });
    host.script().file().choose("/nonexistent-dir/list.txt");
    host.script()
        .message("Failure to open to file, check if file exists and is open elsewhere.\n" +
                 test_files::NoFolderReason("/nonexistent-dir", "list.txt"))
        .answer(ui::IDOK);
    RunWindow(*project, window);
    host.Finish();
}

TEST(ScanWindows, ReportMatchOfTheParentChildMatch) {
    HeadlessHost host;
    auto project = HandCase();
    CScanResultDlg window;
    SearchHandCase(host, *project, window);
    const auto lr_file = TempPath("P1_P2LR.txt");
    const auto report = TempPath("P1_P2report.rtf");
    const auto table = TempPath("P1_P2.csv");
    auto report_step = [&](int type_index, int format_index) {
        host.script()
            .dialog("Blind search", [](Driver& d) { d.row_click(IDC_SCAN_MATCHES, 1); d.click(IDC_SCAN_REPORT); d.click(IDC_SCAN_CLOSE); })
            .dialog("Export results", [=](Driver& d) {
                d.select(IDC_REPORT_TYPE, type_index);
                if (format_index >= 0) d.select(IDC_REPORT_FORMAT, format_index);
                d.select(IDC_REPORT_CONTENTS, 2);
                d.click(IDC_REPORT_OPEN);
                d.click(IDC_REPORT_SAVE);
            });
    };
    report_step(3, -1);
    host.script().file().choose(lr_file.string());
    host.script().file().choose(report.string());
    RunWindow(*project, window);
    EXPECT_EQ(ReadFile(lr_file), "      12.5");
    const std::string text = ReadFile(report);
    EXPECT_NE(text.find("| Posterior probability: 0.9259259259\n"), std::string::npos) << text;
    EXPECT_NE(text.find("| Pedigree: Parent-Child\n"), std::string::npos);
    EXPECT_NE(text.find("| P1                        P2\n"), std::string::npos);  // person 1 the parent
    EXPECT_NE(text.find("| Likelihood ratio versus Unrelated: 12.5\n"), std::string::npos);
    EXPECT_EQ(host.transcript().Count("shell"), 0);
    host.Finish();
    (void)table;
}

TEST(ScanWindows, ReportMatchStatesNoRelationOfTheOpenCase) {
    // The case knows P1 as the parent of P3; the report of the pair P1, P2 has no fixed relation,
    // and its unrelated pedigree no relation at all.
    HeadlessHost host;
    auto project = HandCase();
    ASSERT_EQ(AddKnownRelation(*project, 1, 3), 0);
    CScanResultDlg window;
    SearchHandCase(host, *project, window);
    const auto report = TempPath("P1_P2relations.rtf");
    host.script()
        .dialog("Blind search", [](Driver& d) { d.row_click(IDC_SCAN_MATCHES, 1); d.click(IDC_SCAN_REPORT); d.click(IDC_SCAN_CLOSE); })
        .dialog("Export results", [](Driver& d) {
            d.select(IDC_REPORT_TYPE, 2);
            d.select(IDC_REPORT_CONTENTS, 2);
            d.click(IDC_REPORT_OPEN);
            d.click(IDC_REPORT_SAVE);
        });
    host.script().file().choose(report.string());
    RunWindow(*project, window);
    const std::string text = ReadFile(report);
    ASSERT_NE(text.find("| Pedigree: Unrelated\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Fixed relations"), std::string::npos) << text;
    EXPECT_EQ(text.find("P3"), std::string::npos) << text;
    EXPECT_NE(text.find("| List of fixed relations\n"), std::string::npos) << text;
    const std::string unrelated = text.substr(text.find("| Pedigree: Unrelated\n"));
    EXPECT_EQ(unrelated.find("| Pedigree relations\n| ------------------\n| No relations\n"), 24u) << unrelated;
    std::filesystem::remove(report);
    host.Finish();
}

TEST(ScanWindows, ZeroFrequencyAndThetaOneAreRefusedBeforeAnyScan) {
    // Allele 4 of M1 at frequency 0: the engine refuses the system, and so does the search, before
    // it scans (the pair tables would hold 0/0). A typed theta of 1 is refused where typed.
    HeadlessHost host;
    auto project = HandCase();
    EXPECT_EQ(CheckSearchDatabase(*project), "");
    project->GetActiveSystems()->GetAt(1)->alleles.GetAt(4)->frequency = 0.0;
    const std::string refusal =
        "Allele system M1 cannot be entered into the search engine: allele 4 has frequency 0. Nothing was searched.";
    EXPECT_EQ(CheckSearchDatabase(*project), refusal);
    CScanResultDlg window;
    host.script()
        .dialog("Blind search", [](Driver& d) {
            d.click(IDC_SCAN_NEW_SEARCH);
            EXPECT_EQ(d.row_count(IDC_SCAN_MATCHES), 0);
            d.click(IDC_SCAN_CLOSE);
        })
        .dialog("New search",
                [](Driver& d) {
                    d.type(IDC_NEW_SEARCH_THETA, "1");
                    ChooseSearch(d, {}, "1");
                    EXPECT_FALSE(d.ended());
                    d.type(IDC_NEW_SEARCH_THETA, "0");
                    d.click(IDC_NEW_SEARCH_SEARCH);
                })
        .message(kThetaBelowOneMessage)
        .answer(ui::IDOK)
        .message(refusal)
        .expect_caption("Error")
        .answer(ui::IDOK);
    RunWindow(*project, window);
    EXPECT_EQ(project->GetParameters()->theta, 0.0);
    EXPECT_TRUE(project->blind_search_matches.IsEmpty());
    host.Finish();
}

TEST(MergeSamples, SharedMarkersAndMismatchesAreCounted) {
    std::vector<std::pair<std::string, AlleleTable>> systems;
    for (int m = 1; m <= 11; ++m) systems.push_back({"S" + std::to_string(m), {{"1", 0.5}, {"2", 0.3}, {"3", 0.2}}});
    auto project = MakeProject(systems);
    std::vector<std::vector<int>> a, b;
    for (int m = 1; m <= 10; ++m) {
        a.push_back({m, 1, 2});
        b.push_back({m, 2, 1});  // the same two alleles in the other order
    }
    a.push_back({11, 3, 3});  // typed in one only
    AddPerson(*project, "A", 1, a);
    AddPerson(*project, "B", 1, b);
    const SharedMarkerCount count = CountSharedMarkers(*project->persons.GetAt(1), *project->persons.GetAt(2), 11);
    EXPECT_EQ(count.shared, 10);
    EXPECT_EQ(count.mismatches, 0);
    ASSERT_EQ(SetCaseGenotype(*project, 2, 1, 1, 1), 0);  // homozygous 1/1 against 1/2: a mismatch
    EXPECT_EQ(CountSharedMarkers(*project->persons.GetAt(1), *project->persons.GetAt(2), 11).mismatches, 1);

    HeadlessHost host;
    ASSERT_EQ(SetCaseGenotype(*project, 2, 1, 2, 1), 0);
    CScanResultDlg window;
    host.script()
        .dialog("Blind search", [](Driver& d) { d.click(IDC_SCAN_NEW_SEARCH); d.row_click(IDC_SCAN_MATCHES, 0); d.click(IDC_SCAN_MERGE); d.click(IDC_SCAN_CLOSE); })
        .dialog("New search", [](Driver& d) { ChooseSearch(d, {3}, "1"); })
        .dialog("Merge samples", [](Driver& d) {
            EXPECT_EQ(d.text(IDC_MERGE_INFO),
                      "By merging the samples, the one(s) not selected in the Use profile from list will be removed and "
                      "replaced by the selected sample.\tThere is a total of 10 markers with data for both samples and "
                      "0 mismatches");
            d.type(IDC_MERGE_NAME, "");
            d.click(IDC_MERGE_MERGE);
            EXPECT_FALSE(d.ended());
            d.click(IDC_MERGE_CANCEL);
        })
        .message("Please specify a new name")
        .answer(ui::IDOK);
    RunWindow(*project, window);
    EXPECT_EQ(project->persons.GetCount(), 2);
    EXPECT_EQ(project->blind_search_matches.GetCount(), 1);
    host.Finish();
}

// Merging a case person leaves the case as if it had been built without the removed person: the
// engine's persons and likelihoods, the relations, the remaining matches and their positions.
TEST(MergeSamples, MergingACasePersonKeepsTheCaseEngineInStep) {
    auto build = [](bool with_twin) {
        auto project = HandCase();
        if (with_twin) AddPerson(*project, "P1 again", 1, {{1, 1, 2}, {2, 1, 1}});
        AddPerson(*project, "P4", 0, {{1, 2, 4}, {2, 2, 3}});
        EXPECT_EQ(AddKnownRelation(*project, 1, project->persons.GetCount()), 0);
        return project;
    };
    auto merged = build(true);
    auto plain = build(false);
    HeadlessHost host;
    CScanResultDlg window;
    std::vector<std::vector<std::string>> before;
    host.script()
        .dialog("Blind search",
                [&](Driver& d) {
                    d.click(IDC_SCAN_NEW_SEARCH);
                    before = Rows(d);
                    int direct = -1;
                    for (int r = 0; r < d.row_count(IDC_SCAN_MATCHES); ++r)
                        if (d.cell(IDC_SCAN_MATCHES, r, 2) == "Direct-match") direct = r;
                    ASSERT_GE(direct, 0);
                    d.row_click(IDC_SCAN_MATCHES, direct);
                    d.click(IDC_SCAN_MERGE);
                    // Every match of the removed "P1 again" is gone; the others stay as they were.
                    std::vector<std::vector<std::string>> expected;
                    for (const auto& row : before)
                        if (row[0] != "P1 again" && row[1] != "P1 again") expected.push_back(row);
                    EXPECT_EQ(Rows(d), expected);
                    d.click(IDC_SCAN_CLOSE);
                })
        .dialog("New search", [](Driver& d) { ChooseSearch(d, {}, "0.5"); })
        .dialog("Merge samples", [](Driver& d) {
            d.select(IDC_MERGE_PROFILE, 0);  // keep P1's profile and name
            d.click(IDC_MERGE_MERGE);
        });
    RunWindow(*merged, window);
    ASSERT_EQ(merged->persons.GetCount(), plain->persons.GetCount());
    for (int i = 1; i <= plain->persons.GetCount(); ++i) EXPECT_EQ(merged->persons.GetAt(i)->name, plain->persons.GetAt(i)->name);
    EXPECT_EQ(merged->GetEngine(0)->person_count, plain->GetEngine(0)->person_count);
    ASSERT_EQ(merged->known_relations.GetCount(), 1);
    EXPECT_EQ(merged->known_relations.GetAt(1)->child, plain->known_relations.GetAt(1)->child);
    // Two pedigrees: the known relation alone, and one more with P2 a child of P1.
    for (ProjectData* project : {merged.get(), plain.get()}) {
        ASSERT_EQ(AddCasePedigree(*project, "H1", 0, 0), 0);
        ASSERT_EQ(AddCasePedigree(*project, "H2", 0, 0), 0);
        ASSERT_EQ(AddPedigreeRelation(*project, 2, 0, 1, false), 0);  // 0-based
    }
    EXPECT_EQ(Likelihoods(*merged), Likelihoods(*plain));
    for (const BlindMatch& m : merged->blind_search_matches.Matches()) {
        EXPECT_LT(m.person1, m.person2);
        EXPECT_LE(m.person2, 4u);
    }
    EXPECT_TRUE(merged->IsModified());
    host.Finish();
}

TEST(ScanWindows, ReportMatchCodesEightAndNineWriteTheMatchLrTable) {
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        HeadlessHost host;
        auto project = HandCase();
        CScanResultDlg window;
        SearchHandCase(host, *project, window);
        const auto table = TempPath(tab ? "P1_P2.txt" : "P1_P2.csv");
        host.script()
            .dialog("Blind search", [](Driver& d) { d.row_click(IDC_SCAN_MATCHES, 1); d.click(IDC_SCAN_REPORT); d.click(IDC_SCAN_CLOSE); })
            .dialog("Export results", [tab](Driver& d) {
                d.select(IDC_REPORT_TYPE, 2);             // "Only report"
                d.select(IDC_REPORT_FORMAT, tab ? 3 : 2);  // "Tab file" (9), "Csv file" (8)
                d.click(IDC_REPORT_OPEN);
                d.click(IDC_REPORT_SAVE);
            });
        host.script().file().choose(table.string());
        RunWindow(*project, window);
        const char s = tab ? '\t' : ';';
        std::string expected = "Output generated by Genarium, version 3.1.9.2\n";
        if (!tab) expected += "Parent-Child vs Unrelated;\n";
        expected += std::string("Marker") + s + "LR\nM1" + s + "2.5\nM2" + s + "5\nTotal LR" + s + "12.5\nDatabase" + s +
                    "Search db\n";
        EXPECT_EQ(ReadFile(table), expected);
        host.Finish();
    }
}

TEST(ScanWindows, ASearchThatWouldCompareNothingSaysWhyAndKeepsTheList) {
    // No relationship chosen: the settings are stored, nothing runs, and the window says so. Two
    // persons typed at different markers only: no pair has a marker to compare; before the check
    // the search ended in an empty list without a word.
    HeadlessHost host;
    auto project = MakeProject({{"M1", {{"1", 0.5}, {"2", 0.5}}}, {"M2", {{"1", 0.5}, {"2", 0.5}}}});
    AddPerson(*project, "P1", 1, {{1, 1, 2}});
    AddPerson(*project, "P2", 0, {{2, 1, 1}});
    EXPECT_EQ(CheckBlindScanData(*project, project->persons),
              "No two persons of the data set are typed at a common allele system of the active frequency "
              "database, so no pair can be compared. Nothing was searched.");
    CScanResultDlg window;
    host.script()
        .dialog("Blind search",
                [](Driver& d) {
                    d.click(IDC_SCAN_NEW_SEARCH);
                    d.click(IDC_SCAN_NEW_SEARCH);
                    d.click(IDC_SCAN_CLOSE);
                })
        .dialog("New search",
                [](Driver& d) {
                    d.type(IDC_NEW_SEARCH_THRESHOLD, "2");
                    d.click(IDC_NEW_SEARCH_SEARCH);
                })
        .message(kNoRelationshipSelected)
        .answer(ui::IDOK)
        .dialog("New search", [](Driver& d) { ChooseSearch(d, {}, "1"); })
        .message("No two persons of the data set are typed at a common allele system of the active frequency "
                 "database, so no pair can be compared. Nothing was searched.")
        .expect_caption("Notification")
        .answer(ui::IDOK);
    RunWindow(*project, window);
    EXPECT_TRUE(project->blind_search_matches.IsEmpty());
    host.Finish();

    // One person, none, and a second person typed at M1: the checks name each case, and a pair
    // typed at one marker is searched.
    ItemList<PersonRecord> one;
    auto lone = std::make_unique<PersonRecord>("Q1", 1, false, 1, -1, -1);
    lone->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
    one.Append(std::move(lone));
    EXPECT_EQ(CheckBlindScanData(*project, one),
              "The data set holds one person only, so there is no pair to compare. Nothing was searched.");
    EXPECT_EQ(CheckBlindScanData(*project, ItemList<PersonRecord>()),
              "The data set holds no person, so there is no pair to compare. Nothing was searched.");
    AddPerson(*project, "P3", 0, {{1, 1, 1}});
    EXPECT_EQ(CheckBlindScanData(*project, project->persons), "");
}
