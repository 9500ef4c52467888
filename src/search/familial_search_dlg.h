#pragma once
// CDatabaseSearchDlg ("Database search - Perform search"): the third page of the familial-searching
// wizard. It runs the search (familial_search.h), lists the matches, and offers sorting, subset
// selection, a side-by-side view of a match, removal, the summary report and the match list.
//
// The application keeps one page for the program's life; RunPage takes copies of the project's
// relationship names, scale-versus code and LR threshold each time it opens, so a changed option
// takes effect after "<- Previous" and "Next ->" through the options page.
//
// The match list is the project's: searches, sorts, subsets and removals change the project's
// matches. A list whose positions no longer name the persons of the database and the profiles
// (or that was scored over another frequency database) is emptied with a notice when the page
// opens, so no position is ever followed into the wrong person.
//
// The search runs on worker threads behind a progress window with Cancel; a cancelled search
// keeps the previous matches.

#include <string>
#include <vector>

#include "core/project/familial_match_list.h"
#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
struct ImportOptions;
struct PedigreeRecord;
struct PersonRecord;
struct kinship_engine;

class CDatabaseSearchDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;
    // The list view shows at most this many rows (the first matches); the count line says how
    // many the list holds.
    static constexpr int kMaxShownRows = 5000;

    explicit CDatabaseSearchDlg(ui::Window* parent = nullptr);

    // Copies what the page works on from the project, sets WizardResult 0 and runs the page.
    int RunPage(ProjectData* project, ImportOptions* import_options, ui::Window* parent = nullptr);
    // 0 while open, -1 after "<- Previous".
    int WizardResult() const { return wizard_result_; }
    // Worker threads of a search (0: one per processor).
    void SetThreadCount(int threads) { threads_ = threads; }

    // Readies the engine and the profiles, searches and refills the list; a cancelled search
    // changes nothing.
    void OnSearch();
    // The search itself; false when it was cancelled.
    bool SearchDatabase();
    void FillMatchList();
    // Keeps the matches at or above the project's LR threshold, sorted by LR (largest first, ties
    // in list order).
    void SortMatches();
    // The match at a 0-based position as a record with its per-marker values recomputed.
    bool DescribeMatchRecord(int index, PedigreeRecord& record) const;

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void OnSort();
    void OnSubset();
    void OnDisplay();
    void OnViewMatch();
    void OnReportMatch();
    void OnRemove();
    void OnSaveSummary();
    void OnExportList();
    void OnPrevious();
    void OnCloseButton();

private:
    // Empties a list that no longer names the current persons or database, with a notice; true
    // when the list may be followed.
    bool EnsureCurrent();
    // The settings a search would run with now: the page's copies and the project's parameters.
    FamilialSearchSettings CurrentSettings() const;

    ProjectData* project_ = nullptr;
    ImportOptions* import_options_ = nullptr;
    ItemList<PersonRecord>* database_ = nullptr;
    ItemList<PersonRecord>* profiles_ = nullptr;
    FamilialMatchList* matches_ = nullptr;
    kinship_engine* engine_ = nullptr;
    std::vector<std::string> relation_names_;
    int versus_code_ = 1;
    double threshold_ = 1.0;
    int wizard_result_ = 0;
    int threads_ = 0;
};

// The progress line of a search: "Searching profile R: 1200 database elements processed".
std::string FamilialProgressText(const std::string& profile, long long done);
