#include "search/familial_search_dlg.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "core/project/message_name.h"
#include "search/search_checks.h"
#include "case/compare_dna_dlg.h"
#include "case/progress_dlg.h"
#include "core/engine/engine.h"
#include "core/project/decimal_text.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "search/dvi_report_dlg.h"
#include "io/reports/report_file.h"
#include "io/reports/report_output.h"
#include "resources/familial_search_templates.h"
#include "resources/shell_ids.h"
#include "search/blind_scan.h"
#include "search/familial_report.h"
#include "search/familial_search.h"
#include "search/familial_subset_dlg.h"
#include "ui/services.h"

namespace {


bool CountsExclusions(FamilialRelationship r) {
    return r == FamilialRelationship::ParentChild || r == FamilialRelationship::DirectMatch;
}

// The typing of every profile and candidate at most, by the active database.
int SearchMarkers(const ProjectData& project, const kinship_engine* engine) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const int count = systems ? systems->GetCount() : 0;
    return engine ? std::min(engine->system_count, count) : count;
}

}  // namespace

CDatabaseSearchDlg::CDatabaseSearchDlg(ui::Window* parent) : ui::Dialog(res::FamilialSearchTemplate(), parent) {}

int CDatabaseSearchDlg::RunPage(ProjectData* project, ImportOptions* import_options, ui::Window* parent) {
    project_ = project;
    import_options_ = import_options;
    database_ = &project->fs_database;
    profiles_ = &project->fs_profiles;
    matches_ = &project->fs_matches;
    engine_ = project->GetEngine(1);
    relation_names_ = project->relation_names;
    versus_code_ = project->versus_code;
    threshold_ = project->lr_threshold;
    wizard_result_ = 0;
    if (parent) SetParent(parent);
    return DoModal();
}

bool CDatabaseSearchDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Database search - Perform search");
    ui::ListView list = GetListView(res::IDC_FS_MATCHES);
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    list.InsertColumn(0, "Profile/Trace", ui::Align::Left, 120);
    list.InsertColumn(1, "Candidate", ui::Align::Left, 120);
    list.InsertColumn(2, "Index", ui::Align::Left, 40);
    list.InsertColumn(3, "Gender", ui::Align::Left, 50);
    list.InsertColumn(4, "Relationship", ui::Align::Left, 85);
    list.InsertColumn(5, "LR", ui::Align::Left, 90);
    list.InsertColumn(6, "Exclusions", ui::Align::Left, 65);
    list.InsertColumn(7, "Overlapping markers", ui::Align::Left, 115);
    list.SetExtendedStyle(true, true);
    EnsureCurrent();
    FillMatchList();
    return true;
}

const ui::MessageMap& CDatabaseSearchDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_FS_SEARCH, ui::Notify::Click, &CDatabaseSearchDlg::OnSearch},
        {res::IDC_FS_SORT, ui::Notify::Click, &CDatabaseSearchDlg::OnSort},
        {res::IDC_FS_SUBSET, ui::Notify::Click, &CDatabaseSearchDlg::OnSubset},
        {res::IDC_FS_DISPLAY, ui::Notify::Click, &CDatabaseSearchDlg::OnDisplay},
        {res::IDC_FS_VIEW, ui::Notify::Click, &CDatabaseSearchDlg::OnViewMatch},
        {res::IDC_FS_MATCHES, ui::Notify::DoubleClick, &CDatabaseSearchDlg::OnViewMatch},
        {res::IDC_FS_REPORT_MATCH, ui::Notify::Click, &CDatabaseSearchDlg::OnReportMatch},
        {res::IDC_FS_REMOVE, ui::Notify::Click, &CDatabaseSearchDlg::OnRemove},
        {res::IDC_FS_SUMMARY, ui::Notify::Click, &CDatabaseSearchDlg::OnSaveSummary},
        {res::IDC_FS_EXPORT, ui::Notify::Click, &CDatabaseSearchDlg::OnExportList},
        {res::IDC_FS_PREVIOUS, ui::Notify::Click, &CDatabaseSearchDlg::OnPrevious},
        {res::IDC_FS_CLOSE, ui::Notify::Click, &CDatabaseSearchDlg::OnCloseButton},
    };
    return map;
}

bool CDatabaseSearchDlg::EnsureCurrent() {
    if (matches_ == nullptr || database_ == nullptr || profiles_ == nullptr || project_ == nullptr) return false;
    if (matches_->IsEmpty()) return true;
    if (matches_->IsCurrentFor(*project_, *database_, *profiles_)) return true;
    // The message says which of the search's inputs changed: a person of the two lists, or else
    // the database (or another setting the search read).
    const FamilialSearchStamp now = StampFamilialSearch(*project_, *database_, *profiles_, matches_->Settings());
    const bool same_persons = now.database == matches_->Stamp().database && now.profiles == matches_->Stamp().profiles;
    matches_->RemoveAll();
    MessageBox(same_persons ? "The frequency database has changed since the last familial search; its matches were "
                              "removed. Run a new search to find the matches of the current data."
                            : kFamilialMatchesClearedNotice,
               "Notification");
    if (IsOpen()) FillMatchList();
    return false;
}

FamilialSearchSettings CDatabaseSearchDlg::CurrentSettings() const {
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project_, SearchMarkers(*project_, engine_));
    settings.relationship_names = relation_names_;
    settings.versus_code = versus_code_;
    settings.threshold = threshold_;
    return settings;
}

void CDatabaseSearchDlg::FillMatchList() {
    ui::ListView list = GetListView(res::IDC_FS_MATCHES);
    list.DeleteAllItems();
    if (matches_ == nullptr || database_ == nullptr || profiles_ == nullptr) return;
    const FamilialMatchNames names = ShownMatchNames(*profiles_, *database_);
    const int count = matches_->GetCount();
    const int shown = std::min(count, kMaxShownRows);
    for (int row = 0; row < shown; ++row) {
        const FamilialMatch& m = matches_->Matches()[static_cast<size_t>(row)];
        list.InsertItem(row, names.Profile(m.profile));
        list.SetItemText(row, 1, names.Candidate(m.candidate));
        list.SetItemText(row, 2, FormatInt(m.candidate));
        list.SetItemText(row, 3, m.gender == 2 ? "Female" : "Male");
        list.SetItemText(row, 4, FamilialRelationshipName(m.Relationship()));
        list.SetItemText(row, 5, LrText(m.Lr(), m.KeptLog(), 8));
        list.SetItemText(row, 6, CountsExclusions(m.Relationship()) ? FormatInt(m.excluding) : "N/A");
        list.SetItemText(row, 7, FormatInt(m.overlapping));
    }
    std::string count_text = "Number of matches: " + FormatInt(count);
    if (shown < count) count_text += " (the list shows the first " + FormatInt(shown) + ")";
    SetDlgItemText(res::IDC_FS_MATCH_COUNT, count_text);
    SetDlgItemText(res::IDC_FS_DATABASE_SIZE, "Database size: " + FormatInt(database_->GetCount()));
}

// ---- Search ----

void CDatabaseSearchDlg::OnSearch() {
    if (project_ == nullptr || database_ == nullptr || profiles_ == nullptr) return;
    // A search that would compare nothing says why and keeps the matches that are there.
    const std::string nothing = CheckFamilialSearchData(*project_, relation_names_, *profiles_, *database_);
    if (!nothing.empty()) {
        MessageBox(nothing, "Notification");
        return;
    }
    const std::string refused = CheckSearchDatabase(*project_);
    if (!refused.empty()) {
        MessageBox(refused, "Error");
        return;
    }
    GetListView(res::IDC_FS_MATCHES).DeleteAllItems();
    // The search engine is shared by the tools; familial searching leaves it without persons and
    // pedigrees (its allele systems stay).
    EmptySearchEngine(engine_);
    if (FrequencyDatabase* database = project_->GetActiveDatabase())
        for (AlleleSystem& system : database->systems) system.RebuildFrequencyVector();
    SearchDatabase();
    FillMatchList();
}

bool CDatabaseSearchDlg::SearchDatabase() {
    if (project_ == nullptr || database_ == nullptr || profiles_ == nullptr || matches_ == nullptr) return false;
    const FamilialSearchSettings settings = CurrentSettings();
    const long long candidates_count = database_->GetCount();
    const long long profile_count = profiles_->GetCount();
    const long long total = candidates_count * profile_count;
    // The bar counts hundreds of comparisons, as the status line does.
    const int maximum = static_cast<int>(std::clamp<long long>(total / 100, 1, 1 << 30));
    CProgressDlg progress("Generating pedigrees for data set", 1, maximum, this, true);
    progress.Open();
    FamilialSearchModel model;
    FamilialCandidates candidates;
    try {
        model = FamilialSearchModel::Build(*project_, settings);
        candidates = MakeFamilialCandidates(model, *database_);
    } catch (const std::bad_alloc&) {
        progress.DestroyWindow();
        MessageBox("There is not enough memory for the familial search of " + FormatInt(profile_count) +
                       " profiles against " + FormatInt(candidates_count) + " database elements. Nothing was changed.",
                   "Error");
        return false;
    }
    const std::vector<std::string> profile_names = ShownNames(*profiles_);  // as the progress names them

    FamilialSearchControl control;
    // Runs on this thread between the workers' steps. Cancel is looked at before the end is: a
    // search that ends while Cancel waits in the queue still counts as cancelled, as the user asked.
    control.watch = [&] {
        if (progress.CancelRequested()) return true;
        const int p = control.profile.load();
        if (p >= 1 && p <= static_cast<int>(profile_names.size())) {
            const long long done = control.candidates_done.load();
            const long long in_profile = std::clamp<long long>(done - (p - 1) * candidates_count, 0,
                                                               candidates_count);
            progress.SetStatusText(FamilialProgressText(profile_names[static_cast<size_t>(p - 1)], in_profile));
            progress.GetProgressBar(res::IDC_PROGRESS_BAR)
                .SetPos(static_cast<int>(std::min<long long>(done / 100, maximum)));
            progress.UpdateWindow();
        }
        return false;
    };
    std::vector<FamilialMatch> found;
    // SearchFamilialDatabase reports its own failures.
    const bool completed = SearchFamilialDatabase(model, candidates, *profiles_, settings, threads_, &control, found);
    const bool cancelled = progress.CancelRequested() || control.cancel || !completed;
    progress.DestroyWindow();
    if (!completed && !control.failure.empty() && !control.cancel) {
        MessageBox(control.failure, "Error");
        return false;
    }
    if (cancelled) return false;
    matches_->Assign(std::move(found), *project_, *database_, *profiles_, settings);
    return true;
}

// ---- Sort, subset ----

void CDatabaseSearchDlg::SortMatches() {
    if (matches_ == nullptr || project_ == nullptr) return;
    CProgressDlg progress("Sort", 1, matches_->GetCount() + 1, this);
    progress.Open();
    progress.SetStatusText("Sorting pedigrees");
    SortFamilialMatches(matches_->Matches(), project_->lr_threshold);
    progress.DestroyWindow();
    FillMatchList();
}

void CDatabaseSearchDlg::OnSort() { SortMatches(); }

void CDatabaseSearchDlg::OnSubset() {
    if (!EnsureCurrent()) return;
    {
        CSelectSubsetDlg dialog(project_, matches_, database_, profiles_, this);
        dialog.DoModal();
    }
    FillMatchList();
}

void CDatabaseSearchDlg::OnDisplay() { MessageBox("Not implemented yet"); }

void CDatabaseSearchDlg::OnReportMatch() { MessageBox("Not implemented yet"); }

// ---- View, remove ----

bool CDatabaseSearchDlg::DescribeMatchRecord(int index, PedigreeRecord& record) const {
    if (matches_ == nullptr || database_ == nullptr || profiles_ == nullptr || project_ == nullptr) return false;
    if (index < 0 || index >= matches_->GetCount()) return false;
    const FamilialMatch& m = matches_->Matches()[static_cast<size_t>(index)];
    const PersonRecord* profile = profiles_->GetAt(static_cast<int>(m.profile));
    const PersonRecord* candidate = database_->GetAt(static_cast<int>(m.candidate));
    if (profile == nullptr || candidate == nullptr) return false;
    const FamilialSearchModel model = FamilialSearchModel::Build(*project_, matches_->Settings());
    const MatchDetail detail = DescribeFamilialMatch(model, *profile, *candidate, m.Relationship());
    record.name = profile->name + (profile->IsMixture() ? " (mixture)" : "");
    record.match_name = candidate->name + (candidate->IsMixture() ? " (mixture)" : "");
    record.relationship = FamilialRelationshipName(m.Relationship());
    record.profile_position = static_cast<int>(m.profile);
    record.candidate_position = static_cast<int>(m.candidate);
    record.index = static_cast<int>(m.candidate);
    record.match_sex = m.gender;
    FillMatchRecord(detail, record);
    record.lr = m.Lr();
    record.ln_lr = m.KeptLog();
    return true;
}

void CDatabaseSearchDlg::OnViewMatch() {
    if (matches_ == nullptr || matches_->IsEmpty()) return;
    const int row = GetListView(res::IDC_FS_MATCHES).GetSelectionMark();
    if (row < 0 || row >= matches_->GetCount()) {
        MessageBox("Select a match to view", "Error");
        return;
    }
    if (!EnsureCurrent()) return;
    PedigreeRecord record(0);
    if (!DescribeMatchRecord(row, record)) return;
    const FamilialMatch& m = matches_->Matches()[static_cast<size_t>(row)];
    std::vector<const PersonRecord*> persons = {profiles_->GetAt(static_cast<int>(m.profile)),
                                                database_->GetAt(static_cast<int>(m.candidate))};
    CCompareDNADlg dialog(persons, project_, true, &record, this);
    dialog.DoModal();
}

void CDatabaseSearchDlg::OnRemove() {
    ui::ListView list = GetListView(res::IDC_FS_MATCHES);
    const int row = list.GetSelectionMark();
    if (matches_ == nullptr || matches_->IsEmpty() || row < 0 || row >= matches_->GetCount()) {
        MessageBox("No matches to remove", "Error");
        return;
    }
    // The others keep their values; the labels stay as they were until the list is refilled.
    list.DeleteItem(row);
    std::vector<FamilialMatch>& all = matches_->Matches();
    all.erase(all.begin() + row);
}

// ---- Report and export ----

void CDatabaseSearchDlg::OnSaveSummary() {
    if (project_ == nullptr || matches_ == nullptr) return;
    CDVIReportDlg options(this);
    const int scope = options.DoModal();
    if (scope == CDVIReportDlg::kCancelled || scope < 1 || scope > 3) return;
    ui::FileDialog file(false, "rtf", project_->GetName() + "report", 0,
                        "Rtf File (*.rtf)|*.rtf|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    if (!EnsureCurrent()) return;
    // The settings the matches were found with; before any search, those the page would use.
    const FamilialSearchSettings settings = matches_->HasSearch() ? matches_->Settings() : CurrentSettings();
    const std::string path = file.GetPathName();
    const int result = WriteFamilialSearchReport(path, *project_, *matches_, settings, *database_, *profiles_, scope);
    FinishOutputFile(result, path, options.GetOpenReport() != 0);
}

void CDatabaseSearchDlg::OnExportList() {
    if (matches_ == nullptr || matches_->IsEmpty()) return;
    ui::FileDialog file(false, "txt", "familial_search_list", 0, "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    if (!EnsureCurrent()) return;
    std::string reason;
    if (!WriteTextFile(file.GetPathName(), ComposeFamilialSearchList(*matches_, *database_, *profiles_), &reason))
        MessageBox("Failure to open to file, check if file exists and is open elsewhere.\n" + reason);
}

// ---- Leaving ----

void CDatabaseSearchDlg::OnPrevious() {
    wizard_result_ = -1;
    EndDialog(kClosed);
}

void CDatabaseSearchDlg::OnCloseButton() { EndDialog(kClosed); }

void CDatabaseSearchDlg::OnCancel() { OnCloseButton(); }

void CDatabaseSearchDlg::OnClose() { OnCloseButton(); }

std::string FamilialProgressText(const std::string& profile, long long done) {
    // Whole numbers: a million elements read "1000000", not "1e+06".
    return "Searching profile " + profile + ": " + FormatInt(done) + " database elements processed";
}
