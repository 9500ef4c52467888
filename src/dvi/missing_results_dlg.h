#pragma once
// CMissingResultsDlg ("DVI module - Results"): the third page of the DVI wizard. Lists the DVI
// match list and offers the DVI search, the quick scan, sorting, the match limit, removal, the
// result columns, the DNA comparison of a match, match confirmation, the DVI report and the
// export of the list.
//
// The search and the quick scan run on worker threads behind a progress window with Cancel; a
// cancelled run leaves the match list as it was.

#include <string>
#include <vector>

#include "case/display_dlg.h"
#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
class CalculationParametersHolder;
struct PedigreeRecord;

class CMissingResultsDlg : public ui::Dialog, public ResultColumnsOwner {
public:
    static constexpr int kClosed = 5;

    explicit CMissingResultsDlg(ui::Window* parent = nullptr);

    // Stores what the window works on, sets the wizard result 0 and runs the window modally.
    int RunForProject(ProjectData* project, CalculationParametersHolder* parameters, ui::Window* parent = nullptr);
    // 0 Close, -1 Previous.
    int GetWizardResult() const { return wizard_result_; }
    void SetWizardResult(int value) { wizard_result_ = value; }

    // Worker threads of the search (0: one per processor).
    void SetThreadCount(int threads) { threads_ = threads; }

    // Rebuilds the rows from the DVI match list.
    void FillMatchList();
    // Inserts result column 1 Prior, 2 Posterior, 3 LR, 4 Systems used, 5 Pedigree at its place;
    // refills unless no_refill.
    void InsertResultColumn(int type, bool no_refill = false);
    // The search itself (after the save question); false when it did not run to its end.
    bool RunDviSearch();
    // The quick scan with the project's blind-search settings; false when cancelled.
    bool RunQuickScan();

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    void OnSearch();
    void OnQuickScan();
    void OnSort();
    void OnApplyThreshold();
    void OnDisplay();
    void OnViewMatch();
    void OnConfirmMatch();
    void OnRemove();
    void OnCreateReport();
    void OnExportList();
    void OnCloseButton();
    void OnPrevious();

    // ResultColumnsOwner
    ui::ListView ResultList() override;
    void RefillResultList() override { FillMatchList(); }
    void InsertOwnResultColumn(int kind) override { InsertResultColumn(kind); }

private:
    // True when the record (null: every record of the list) still holds the values a search would
    // give now. Otherwise says so, offers a new search of the kind that made the list, and is false.
    bool EnsureCurrent(const PedigreeRecord* record);
    // Asks "Save project before search?" and saves; false when the search must not run.
    bool SaveBeforeSearch();
    void InsertColumns();
    // "Number of matches: n", with a note when the list is out of date.
    void ShowMatchCount();
    // The record of the selected row, or null.
    PedigreeRecord* SelectedRecord(int* row = nullptr);

    ProjectData* project_ = nullptr;
    CalculationParametersHolder* parameters_ = nullptr;
    int wizard_result_ = 0;
    int threads_ = 0;
    std::vector<std::string> quick_scan_relations_;
};

// Told when a match list's data or settings changed since the search that made it.
inline constexpr const char* kStaleDviMatches =
    "The data or settings these matches were computed from have changed since the search (unidentified "
    "persons, families, typings, frequency database, theta or mutation); their values are no longer current.\n"
    "Run a new search now?";

// After the match count while the list is stale.
inline constexpr const char* kStaleDviCount = " (out of date: the data or settings changed since the search)";

// The exported match list: a header line, then one tab-separated line per record.
std::string ComposeDviMatchList(const ItemList<PedigreeRecord>& matches);
