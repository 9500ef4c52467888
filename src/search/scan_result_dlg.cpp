#include "search/scan_result_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/project/message_name.h"
#include "search/search_checks.h"
#include "case/compare_dna_dlg.h"
#include "case/progress_dlg.h"
#include "core/engine/engine.h"
#include "core/project/decimal_text.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "io/reports/report_file.h"
#include "resources/search_templates.h"
#include "resources/shell_ids.h"
#include "search/blind_scan.h"
#include "search/blind_search_report.h"
#include "search/familial_search.h"
#include "search/match_order.h"
#include "search/merge_samples_dlg.h"
#include "search/scan_new_search_dlg.h"
#include "search/sort_matches_dlg.h"
#include "ui/services.h"

namespace {

// The 0-based person index whose pairs are being scanned when `done` pairs of n persons are done.
int PersonOfPairs(long long done, int n) {
    long long sum = 0;
    for (int i = 0; i < n - 1; ++i) {
        sum += n - 1 - i;
        if (sum > done) return i;
    }
    return n - 1;
}

}  // namespace

CScanResultDlg::CScanResultDlg(ui::Window* parent) : ui::Dialog(res::ScanResultTemplate(), parent) {}

int CScanResultDlg::RunForDataSet(ItemList<PersonRecord>* data_set, kinship_engine* engine, BlindMatchList* matches,
                                  ItemList<FrequencyDatabase>* databases, ProjectData* project,
                                  CalculationParametersHolder* parameters, ui::Window* parent) {
    data_set_ = data_set;
    engine_ = engine;
    matches_ = matches;
    databases_ = databases;
    project_ = project;
    parameters_ = parameters;
    if (parent) SetParent(parent);
    return DoModal();
}

bool CScanResultDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Blind search");
    SetDlgItemText(res::IDC_SCAN_LABEL, "This module performes a blind search on the imported data set");
    ui::ListView list = GetListView(res::IDC_SCAN_MATCHES);
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    list.InsertColumn(0, "Person 1", ui::Align::Left, 100);
    list.InsertColumn(1, "Person 2", ui::Align::Left, 100);
    list.InsertColumn(2, "Relationship", ui::Align::Left, 93);
    list.InsertColumn(3, "LR", ui::Align::Left, 102);
    list.SetExtendedStyle(true, true);
    show_sort_dialog_ = true;
    EnsureCurrent();
    FillMatchList();
    return true;
}

const ui::MessageMap& CScanResultDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_SCAN_NEW_SEARCH, ui::Notify::Click, &CScanResultDlg::OnNewSearch},
        {res::IDC_SCAN_VIEW, ui::Notify::Click, &CScanResultDlg::OnViewMatch},
        {res::IDC_SCAN_MATCHES, ui::Notify::DoubleClick, &CScanResultDlg::OnViewMatch},
        {res::IDC_SCAN_MERGE, ui::Notify::Click, &CScanResultDlg::OnMergeSamples},
        {res::IDC_SCAN_REMOVE, ui::Notify::Click, &CScanResultDlg::OnRemove},
        {res::IDC_SCAN_REMOVE_ALL, ui::Notify::Click, &CScanResultDlg::OnRemoveAll},
        {res::IDC_SCAN_SORT, ui::Notify::Click, &CScanResultDlg::OnSort},
        {res::IDC_SCAN_EXPORT, ui::Notify::Click, &CScanResultDlg::OnExportList},
        {res::IDC_SCAN_SUMMARY, ui::Notify::Click, &CScanResultDlg::OnCreateSummary},
        {res::IDC_SCAN_REPORT, ui::Notify::Click, &CScanResultDlg::OnReportMatch},
        {res::IDC_SCAN_CLOSE, ui::Notify::Click, &CScanResultDlg::OnCloseButton},
    };
    return map;
}

bool CScanResultDlg::EnsureCurrent() {
    if (matches_ == nullptr || data_set_ == nullptr) return false;
    if (matches_->IsEmpty()) return true;
    if (project_ != nullptr && matches_->IsCurrentFor(*project_, *data_set_)) return true;
    matches_->RemoveAll();
    MessageBox("The data set or the frequency database has changed since the last blind search; its matches "
               "were removed. Run a new search to find the matches of the current data.",
               "Notification");
    if (IsOpen()) FillMatchList();
    return false;
}

std::vector<std::string> CScanResultDlg::PersonNames() const {
    std::vector<std::string> names;
    if (data_set_)
        for (const PersonRecord& person : *data_set_) names.push_back(person.name);
    return names;
}

void CScanResultDlg::FillMatchList() {
    ui::ListView list = GetListView(res::IDC_SCAN_MATCHES);
    list.DeleteAllItems();
    if (matches_ == nullptr) return;
    const std::vector<std::string> names = MessageNameList(PersonNames());
    auto name = [&names](std::uint32_t position) {
        return position >= 1 && position <= names.size() ? names[position - 1] : std::string();
    };
    const int shown = std::min(matches_->GetCount(), kMaxShownRows);
    for (int row = 0; row < shown; ++row) {
        const BlindMatch& match = matches_->Matches()[static_cast<size_t>(row)];
        list.InsertItem(row, name(match.person1));
        list.SetItemText(row, 1, name(match.person2));
        list.SetItemText(row, 2, BlindRelationshipName(match.Relationship()));
        list.SetItemText(row, 3, LrText(match.Lr(), match.KeptLog(), 8));
    }
    const int count = matches_->GetCount();
    std::string text = FormatInt(count) + (count == 1 ? " match" : " matches");
    if (shown < count) text = "The list holds " + text + "; it shows the first " + FormatInt(shown) + ".";
    SetDlgItemText(res::IDC_SCAN_COUNT, text);
}

// ---- New search ----

void CScanResultDlg::OnNewSearch() {
    if (project_ == nullptr) return;
    unsigned char started = 0;
    {
        CScanNewSearchDlg options(&started, project_, this);
        options.DoModal();
    }
    if (started != 1) return;
    // A search that would compare nothing says why and leaves the list as it was.
    const std::string nothing = data_set_ ? CheckBlindScanData(*project_, *data_set_) : std::string();
    if (!nothing.empty()) {
        MessageBox(nothing, "Notification");
        return;
    }
    const std::string refused = CheckSearchDatabase(*project_);
    if (!refused.empty()) {
        MessageBox(refused, "Error");
        return;
    }
    show_sort_dialog_ = false;
    PrepareAlleleVectors();
    SortMatches();
}

void CScanResultDlg::PrepareAlleleVectors() {
    GetListView(res::IDC_SCAN_MATCHES).DeleteAllItems();
    // The search engine is shared by the tools, each of which enters its own persons: blind
    // search leaves it without pedigrees and persons (its allele systems stay).
    EmptySearchEngine(engine_);
    if (project_ == nullptr || project_->databases.IsEmpty()) {
        FillMatchList();
        return;
    }
    FrequencyDatabase* database = project_->GetActiveDatabase();
    if (database == nullptr) {
        FillMatchList();
        return;
    }
    for (AlleleSystem& system : database->systems) system.RebuildFrequencyVector();
    if (database->systems.IsEmpty()) {
        FillMatchList();
        return;
    }
    ScanDataSet();
    FillMatchList();
}

bool CScanResultDlg::ScanDataSet() {
    if (project_ == nullptr || data_set_ == nullptr || matches_ == nullptr) return false;
    const BlindScanSettings settings = ReadBlindScanSettings(*project_);
    const int systems = project_->GetActiveSystems() ? project_->GetActiveSystems()->GetCount() : 0;
    // Markers: those of the search engine, which holds the active database's systems.
    const int markers = engine_ ? std::min(engine_->system_count, systems) : systems;
    const int n = data_set_->GetCount();
    const std::string too_large = CheckBlindScanSize(n, markers, threads_);
    if (!too_large.empty()) {
        MessageBox(too_large, "Error");
        return false;
    }

    CProgressDlg progress("Generating pedigrees for data set", 1, n + 2, this, true);
    progress.Open();
    const BlindSearchRecipe recipe = CurrentRecipe(*project_, settings.versus_code, markers);
    BlindScanModel model;
    BlindScanData data;
    try {
        model = BlindScanModel::Build(*project_, recipe);
        data = MakeBlindScanData(model, *data_set_);
    } catch (const std::bad_alloc&) {
        progress.DestroyWindow();
        MessageBox("There is not enough memory for the blind search of " + std::to_string(n) +
                       " persons. Nothing was changed.",
                   "Error");
        return false;
    }

    BlindScanControl control;
    const long long total = PairCount(n);
    int shown_person = -1;
    // Runs on this thread between the workers' steps: Cancel is looked at before the end is, so a
    // scan that ends while Cancel waits in the queue still counts as cancelled.
    control.watch = [&] {
        if (progress.CancelRequested()) return true;
        const int person = PersonOfPairs(control.pairs_done.load(), n);
        if (person != shown_person && total > 0) {
            shown_person = person;
            progress.SetStatusText("Creating matches for person " + FormatInt(person + 1));
            progress.GetProgressBar(res::IDC_PROGRESS_BAR).SetPos(person + 1);
            progress.UpdateWindow();
        }
        return false;
    };
    std::vector<BlindMatch> found;
    // ScanBlindPairs reports its own failures.
    const bool completed =
        ScanBlindPairs(model, data, settings.relationships, settings.threshold, threads_, &control, found);
    const bool cancelled = progress.CancelRequested() || control.cancel || !completed;
    progress.DestroyWindow();
    if (!completed && !control.failure.empty() && !control.cancel) {
        MessageBox(control.failure, "Error");
        return false;
    }
    if (cancelled) return false;
    matches_->Assign(std::move(found), StampBlindSearch(*project_, *data_set_, recipe), recipe);
    return true;
}

// ---- Sort ----

void CScanResultDlg::SortMatches() {
    if (matches_ == nullptr || project_ == nullptr) return;
    int primary = 1, secondary = 0;
    if (show_sort_dialog_) {
        unsigned char done = 0;
        CSortMatchesDlg dialog(this);
        dialog.primary = &primary;
        dialog.secondary = &secondary;
        dialog.done = &done;
        dialog.mode = 0;
        dialog.DoModal();
        if (done != 1) return;
    }
    if (!EnsureCurrent()) {
        show_sort_dialog_ = true;
        return;
    }
    CProgressDlg progress("Sort", 1, matches_->GetCount() + 1, this);
    progress.Open();
    progress.SetStatusText("Sorting pedigrees");
    SortBlindMatches(matches_->Matches(), PersonNames(), project_->lr_threshold, primary, secondary);
    progress.DestroyWindow();
    FillMatchList();
    show_sort_dialog_ = true;
}

void CScanResultDlg::OnSort() { SortMatches(); }

// ---- View, remove ----

bool CScanResultDlg::DescribeMatchRecord(int index, PedigreeRecord& record) const {
    if (matches_ == nullptr || data_set_ == nullptr || project_ == nullptr) return false;
    if (index < 0 || index >= matches_->GetCount()) return false;
    const BlindMatch& match = matches_->Matches()[static_cast<size_t>(index)];
    const PersonRecord* p1 = data_set_->GetAt(static_cast<int>(match.person1));
    const PersonRecord* p2 = data_set_->GetAt(static_cast<int>(match.person2));
    if (p1 == nullptr || p2 == nullptr) return false;
    // The one pair only: building every relationship's tables would cost far more.
    const MatchDetail detail = DescribeMatch(*project_, matches_->Recipe(), *p1, *p2, match.Relationship());
    record.name = p1->name;
    record.match_name = p2->name;
    record.relationship = BlindRelationshipName(match.Relationship());
    record.profile_position = static_cast<int>(match.person1);
    record.candidate_position = static_cast<int>(match.person2);
    record.index = index;
    FillMatchRecord(detail, record);
    record.lr = match.Lr();
    record.ln_lr = match.KeptLog();
    return true;
}

void CScanResultDlg::OnViewMatch() {
    const int row = GetListView(res::IDC_SCAN_MATCHES).GetSelectionMark();
    if (row < 0 || matches_ == nullptr || row >= matches_->GetCount()) {
        MessageBox("Select a match to view", "Error");
        return;
    }
    if (!EnsureCurrent()) return;
    PedigreeRecord record(0);
    if (!DescribeMatchRecord(row, record)) return;
    const BlindMatch& match = matches_->Matches()[static_cast<size_t>(row)];
    std::vector<const PersonRecord*> persons = {data_set_->GetAt(static_cast<int>(match.person1)),
                                                data_set_->GetAt(static_cast<int>(match.person2))};
    CCompareDNADlg dialog(persons, project_, true, &record, this);
    dialog.DoModal();
}

void CScanResultDlg::OnRemove() {
    ui::ListView list = GetListView(res::IDC_SCAN_MATCHES);
    if (matches_ == nullptr || matches_->IsEmpty() || list.GetSelectionMark() < 0) {
        MessageBox("Select match to remove", "Error");
        return;
    }
    std::vector<BlindMatch>& all = matches_->Matches();
    std::vector<bool> gone(all.size(), false);
    for (int row : list.GetSelectedRows())
        if (row >= 0 && row < static_cast<int>(all.size())) gone[static_cast<size_t>(row)] = true;
    size_t kept = 0;
    for (size_t k = 0; k < all.size(); ++k)
        if (!gone[k]) all[kept++] = all[k];
    all.resize(kept);
    FillMatchList();
}

void CScanResultDlg::OnRemoveAll() {
    if (matches_) {
        const BlindSearchStamp stamp = matches_->Stamp();
        const BlindSearchRecipe recipe = matches_->Recipe();
        matches_->Assign({}, stamp, recipe);
    }
    FillMatchList();
}

// ---- Export ----

void CScanResultDlg::OnExportList() {
    if (matches_ == nullptr || matches_->IsEmpty()) return;
    if (!EnsureCurrent()) return;
    ui::FileDialog file(false, "txt", "blind_search_list", 0, "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    std::string reason;
    if (!WriteTextFile(file.GetPathName(), ComposeBlindSearchList(*matches_, *data_set_), &reason))
        MessageBox("Failure to open to file, check if file exists and is open elsewhere.\n" + reason);
}

// ---- Merge and reports ----

void CScanResultDlg::OnMergeSamples() {
    const int row = GetListView(res::IDC_SCAN_MATCHES).GetSelectionMark();
    if (matches_ == nullptr || row < 0 || row >= matches_->GetCount() ||
        matches_->Matches()[static_cast<size_t>(row)].Relationship() != BlindRelationship::DirectMatch) {
        MessageBox("Select a direct match", "Error");
        return;
    }
    if (!EnsureCurrent()) return;
    CMergeSamplesDlg dialog(this);
    dialog.matches = matches_;
    dialog.data_set = data_set_;
    dialog.project = project_;
    dialog.match_position = row;
    dialog.DoModal();
    FillMatchList();
}

void CScanResultDlg::OnCreateSummary() {
    if (!EnsureCurrent() || project_ == nullptr) return;
    CreateBlindSearchSummary(*this, *project_, *matches_, *data_set_, databases_ ? *databases_ : project_->databases);
}

void CScanResultDlg::OnReportMatch() {
    if (matches_ == nullptr || matches_->IsEmpty()) return;
    const int row = GetListView(res::IDC_SCAN_MATCHES).GetSelectionMark();
    if (row < 0 || row >= matches_->GetCount()) {
        MessageBox("Select a match", "Error");
        return;
    }
    if (!EnsureCurrent() || data_set_ == nullptr || project_ == nullptr) return;
    ReportBlindMatch(*this, *project_, *matches_, *data_set_, row);
}

void CScanResultDlg::OnCloseButton() { EndDialog(kClosed); }

void CScanResultDlg::OnCancel() { OnCloseButton(); }

void CScanResultDlg::OnClose() { OnCloseButton(); }
