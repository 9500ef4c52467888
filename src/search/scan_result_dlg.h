#pragma once
// CScanResultDlg ("Blind search"): starts blind searches over a data set, lists the matches and
// offers view, merge, remove, sort, export and the two reports.
//
// The opener hands in the data set, the search engine, the match list, the database list, the
// project and its parameter holder (RunForDataSet). The application keeps one window for the
// program's life over the project's blind-match list; other openers (database creation's data
// check, familial searching, DVI) build one per opening over a list of their own.
//
// A match list belongs to the data set it was made from (BlindMatchList's stamp and recipe):
// when the window opens, and before it follows a match's positions, a list made from another data
// set, or from this one before it changed (or with a database edited since), is emptied with a
// notice, so that no position is ever followed into persons it does not name.
//
// Long scans run on worker threads behind a progress window with Cancel; a cancelled search
// leaves the previous matches as they were.

#include <string>
#include <vector>

#include "core/project/blind_match_list.h"
#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
class CalculationParametersHolder;
struct FrequencyDatabase;
struct PedigreeRecord;
struct PersonRecord;
struct kinship_engine;

class CScanResultDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;
    // The list view shows at most this many rows (the first matches of the list); the count line
    // says how many the list holds.
    static constexpr int kMaxShownRows = 5000;

    explicit CScanResultDlg(ui::Window* parent = nullptr);

    // Stores what the window works on and runs it modally; the result (always 5) is not read.
    int RunForDataSet(ItemList<PersonRecord>* data_set, kinship_engine* engine, BlindMatchList* matches,
                      ItemList<FrequencyDatabase>* databases, ProjectData* project,
                      CalculationParametersHolder* parameters, ui::Window* parent = nullptr);

    // Worker threads of a search (0: one per processor).
    void SetThreadCount(int threads) { threads_ = threads; }

    // Empties the search engine, then scans the data set with the project's settings and refills
    // the list; a cancelled scan changes nothing.
    void PrepareAlleleVectors();
    // The scan itself; false when it was cancelled.
    bool ScanDataSet();
    void FillMatchList();
    // Asks for the keys when the show-sort-dialog flag is set (else sorts by LR), drops the matches
    // below the project's threshold and sorts the rest, ties kept in list order.
    void SortMatches();

    // The match as a pedigree record with its per-marker values recomputed (for the comparison
    // window and the reports). False when the position names no match.
    bool DescribeMatchRecord(int index, PedigreeRecord& record) const;

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void OnNewSearch();
    void OnViewMatch();
    void OnMergeSamples();
    void OnRemove();
    void OnRemoveAll();
    void OnSort();
    void OnExportList();
    void OnCreateSummary();
    void OnReportMatch();
    void OnCloseButton();

    BlindMatchList* GetMatchList() const { return matches_; }
    ItemList<PersonRecord>* GetDataSet() const { return data_set_; }
    ProjectData* GetProject() const { return project_; }

private:
    // Empties a list that no longer belongs to the data set (or database), with a notice; true when
    // the list may be followed.
    bool EnsureCurrent();
    // Names of the data set's persons, by 0-based position.
    std::vector<std::string> PersonNames() const;

    ItemList<PersonRecord>* data_set_ = nullptr;
    kinship_engine* engine_ = nullptr;
    BlindMatchList* matches_ = nullptr;
    ItemList<FrequencyDatabase>* databases_ = nullptr;
    ProjectData* project_ = nullptr;
    CalculationParametersHolder* parameters_ = nullptr;
    bool show_sort_dialog_ = true;
    int threads_ = 0;
};
