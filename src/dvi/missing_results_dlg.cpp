/*
 * Shows, searches and maintains the project's list of DVI matches (pedigree records), and writes
 * reports and exports from it. Two producers fill the list: OnSearch runs the full DVI search, and
 * OnQuickScan runs a quick scan. Each shows a progress window, passes Cancel back through a
 * control object, and replaces project_->dvi_matches only when it succeeds. Sort, threshold,
 * remove and confirm edit that list in place, and FillMatchList redraws it after each change. The
 * set of columns comes from the display switches in the calculation parameters, and every switch
 * counts as on when there are none. View, confirm, report and export first call EnsureCurrent,
 * which offers to rerun the producer when records are out of date.
 */
#include "dvi/missing_results_dlg.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "core/project/message_name.h"
#include "search/search_checks.h"
#include "core/project/lr_value.h"
#include "case/compare_dna_dlg.h"
#include "case/progress_dlg.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "dvi/confirm_match_dlg.h"
#include "dvi/dvi_quick_scan.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_report.h"
#include "dvi/dvi_search.h"
#include "dvi/match_dlg.h"
#include "search/dvi_report_dlg.h"
#include "io/reports/report_file.h"
#include "io/reports/report_format.h"
#include "io/reports/report_names.h"
#include "io/reports/report_output.h"
#include "io/project_file/save_before_run.h"
#include "resources/dvi_results_templates.h"
#include "resources/shell_ids.h"
#include "search/scan_new_search_dlg.h"
#include "search/sort_matches_dlg.h"
#include "ui/services.h"

namespace {

// Values above 0.999999 are shown as ">0.999999"; all others go to FormatG with 6.
std::string PosteriorText(double posterior) { return posterior > 0.999999 ? ">0.999999" : FormatG(posterior, 6); }

// Runs `job` on a worker thread while the progress window shows `done()` of `total` and offers
// Cancel; returns when the job has ended. True when Cancel was pressed.
template <class Job, class Done>
bool RunWithProgress(CProgressDlg& progress, Job&& job, Done&& done, std::atomic<bool>& cancel) {
    // Written by the worker and read by the loop below, so it is atomic; the loop polls it every
    // 20 ms.
    std::atomic<bool> finished{false};
    {
        std::jthread worker([&] {
            job();
            finished = true;
        });
        long long shown = -1;
        for (;;) {
            if (progress.CancelRequested()) cancel = true;
            if (finished) break;
            const long long now = done();
            if (now != shown) {
                shown = now;
                // The bar range starts at 1, so a count of done steps is shifted by one: 0 done
                // shows position 1.
                progress.GetProgressBar(res::IDC_PROGRESS_BAR).SetPos(static_cast<int>(now) + 1);
                progress.UpdateWindow();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return cancel.load() || progress.CancelRequested();
}

// Several problems in one message, the first few named.
std::string ProblemsText(const std::vector<std::string>& problems) {
    std::string text = "Some hypotheses got no result:\n";
    // Names at most 12 problems; with 15, three are summed up as "... and 3 more.".
    const size_t shown = std::min<size_t>(problems.size(), 12);
    for (size_t i = 0; i < shown; ++i) text += problems[i] + "\n";
    if (problems.size() > shown) text += "... and " + std::to_string(problems.size() - shown) + " more.";
    return text;
}

}  // namespace

CMissingResultsDlg::CMissingResultsDlg(ui::Window* parent) : ui::Dialog(res::DviResultsTemplate(), parent) {}

int CMissingResultsDlg::RunForProject(ProjectData* project, CalculationParametersHolder* parameters,
                                      ui::Window* parent) {
    project_ = project;
    // Without explicit parameters the project's own holder is used; with neither, the display
    // switches count as all on.
    parameters_ = parameters ? parameters : (project ? project->GetParametersHolder() : nullptr);
    wizard_result_ = 0;
    if (parent) SetParent(parent);
    return DoModal();
}

bool CMissingResultsDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("DVI module - Results");
    wizard_result_ = 0;
    // With "Use list" on, the case size follows the current sample count before any search from
    // this page.
    if (project_ && project_->dvi_use_list) project_->dvi_case_size = project_->unidentified_persons.GetCount();
    SetDlgItemText(res::IDC_DVI_PROJECT, "Project name is: " + (project_ ? MessageName(project_->GetName()) : std::string("Untitled")));
    GetListView(res::IDC_DVI_MATCHES).SetExtendedStyle(true, true);
    InsertColumns();
    FillMatchList();
    return true;
}

const ui::MessageMap& CMissingResultsDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_DVI_SEARCH, ui::Notify::Click, &CMissingResultsDlg::OnSearch},
        {res::IDC_DVI_QUICK_SCAN, ui::Notify::Click, &CMissingResultsDlg::OnQuickScan},
        {res::IDC_DVI_SORT, ui::Notify::Click, &CMissingResultsDlg::OnSort},
        {res::IDC_DVI_THRESHOLD, ui::Notify::Click, &CMissingResultsDlg::OnApplyThreshold},
        {res::IDC_DVI_DISPLAY, ui::Notify::Click, &CMissingResultsDlg::OnDisplay},
        {res::IDC_DVI_VIEW, ui::Notify::Click, &CMissingResultsDlg::OnViewMatch},
        {res::IDC_DVI_MATCHES, ui::Notify::DoubleClick, &CMissingResultsDlg::OnViewMatch},
        {res::IDC_DVI_CONFIRM, ui::Notify::Click, &CMissingResultsDlg::OnConfirmMatch},
        {res::IDC_DVI_REMOVE, ui::Notify::Click, &CMissingResultsDlg::OnRemove},
        {res::IDC_DVI_REPORT, ui::Notify::Click, &CMissingResultsDlg::OnCreateReport},
        {res::IDC_DVI_EXPORT, ui::Notify::Click, &CMissingResultsDlg::OnExportList},
        {res::IDC_DVI_CLOSE, ui::Notify::Click, &CMissingResultsDlg::OnCloseButton},
        {res::IDC_DVI_PREVIOUS, ui::Notify::Click, &CMissingResultsDlg::OnPrevious},
    };
    return map;
}

ui::ListView CMissingResultsDlg::ResultList() { return GetListView(res::IDC_DVI_MATCHES); }

// ---- Columns and rows ----

void CMissingResultsDlg::InsertColumns() {
    ui::ListView list = ResultList();
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    list.InsertColumn(0, "Family id", ui::Align::Left, 105);
    list.InsertColumn(1, "Unidentified person", ui::Align::Left, 105);
    // Types 1 to 4 follow the prior, posterior, LR and likelihood switches in that order; type 5,
    // the pedigree column, is always added, and the || keeps switches[4] from being read.
    for (int type = 1; type <= 5; ++type) {
        const CalculationParameters* p = parameters_ ? parameters_->Get() : nullptr;
        const int switches[] = {p ? p->display_prior : 1, p ? p->display_posterior : 1, p ? p->display_lr : 1,
                                p ? p->display_likelihood : 1};
        if (type == 5 || switches[type - 1]) InsertResultColumn(type, true);
    }
}

void CMissingResultsDlg::InsertResultColumn(int type, bool no_refill) {
    ui::ListView list = ResultList();
    const CalculationParameters* p = parameters_ ? parameters_->Get() : nullptr;
    const int switches[] = {p ? p->display_prior : 1, p ? p->display_posterior : 1, p ? p->display_lr : 1,
                            p ? p->display_likelihood : 1};
    int position = 2;
    // Position is 2 after the two name columns, plus one for each enabled type before this one.
    // With prior off and posterior on, LR goes to 2 + 0 + 1 = 3.
    for (int k = 1; k < type && k <= 4; ++k) position += switches[k - 1] ? 1 : 0;
    switch (type) {
        case 1: list.InsertColumn(position, "Prior", ui::Align::Center, 70); break;
        case 2: list.InsertColumn(position, "Posterior", ui::Align::Center, 94); break;
        case 3: list.InsertColumn(position, "LR", ui::Align::Center, 121); break;
        case 4: list.InsertColumn(position, "Systems used", ui::Align::Center, 85); break;
        // The pedigree column always goes last, after whatever columns exist.
        case 5: list.InsertColumn(list.GetColumnCount(), "Pedigree", ui::Align::Center, 85); break;
        default: return;
    }
    if (!no_refill) FillMatchList();
}

void CMissingResultsDlg::FillMatchList() {
    ui::ListView list = ResultList();
    list.DeleteAllItems();
    ShowMatchCount();
    if (project_ == nullptr) return;
    const CalculationParameters* p = parameters_ ? parameters_->Get() : nullptr;
    int row = 0;
    // Each column's names as one list: alike names told apart.
    const std::vector<std::string> names = ShownNames(project_->dvi_matches);
    const std::vector<std::string> matched =
        MessageNameListOf(project_->dvi_matches, [](const PedigreeRecord& r) { return r.match_name; });
    const std::vector<std::string> hypotheses =
        MessageNameListOf(project_->dvi_matches, [](const PedigreeRecord& r) { return r.hypothesis_name; });
    for (const PedigreeRecord& record : project_->dvi_matches) {
        const auto k = static_cast<std::size_t>(row);
        list.InsertItem(row, names[k]);
        list.SetItemText(row, 1, matched[k]);
        int column = 2;
        // Cells are filled in the same order and under the same switches as InsertColumns, so each
        // value lands under its heading; the hypothesis name takes the last column.
        if (!p || p->display_prior) list.SetItemText(row, column++, FormatG(record.prior, 5));
        if (!p || p->display_posterior) list.SetItemText(row, column++, PosteriorText(record.posterior));
        if (!p || p->display_lr) list.SetItemText(row, column++, LrText(record.lr, record.ln_lr, 8));
        if (!p || p->display_likelihood) list.SetItemText(row, column++, std::to_string(record.systems_used));
        list.SetItemText(row, column, hypotheses[k]);
        ++row;
    }
}

void CMissingResultsDlg::ShowMatchCount() {
    const int count = project_ ? project_->dvi_matches.GetCount() : 0;
    // Appends the stale notice to the count when the records no longer match the project.
    const bool stale = project_ != nullptr && !DviRecordsAreCurrent(*project_, project_->dvi_matches);
    SetDlgItemText(res::IDC_DVI_COUNT, "Number of matches: " + std::to_string(count) + (stale ? kStaleDviCount : ""));
}

PedigreeRecord* CMissingResultsDlg::SelectedRecord(int* row_out) {
    const int row = ResultList().GetSelectionMark();
    if (row_out) *row_out = row;
    if (project_ == nullptr || row < 0) return nullptr;
    // The list row is 0-based and the match list is 1-based; the result is null with no project or
    // no selection.
    return project_->dvi_matches.GetAt(row + 1);
}

// ---- Search ----

bool CMissingResultsDlg::SaveBeforeSearch() {
    return SaveProjectBeforeRun(
        *project_, *this, "Save project before search?",
        [](int code, const std::string& path, const std::string& reason) {
            // Code -1 yields the no-frequency-database message; any other failure names the path
            // and, when given, the reason.
            return code == -1 ? std::string("The project has no frequency database to save; nothing was searched.")
                              : "The project could not be saved to " + path + (reason.empty() ? "" : "\n" + reason) +
                                    "\nNothing was searched.";
        });
}

void CMissingResultsDlg::OnSearch() {
    if (project_ == nullptr) return;
    if (!SaveBeforeSearch()) return;
    // The second engine is shared by the tools, each of which enters its own persons; the search
    // works on engines of its own and leaves this one empty.
    EmptySearchEngine(project_->GetEngine(1));
    RunDviSearch();
    FillMatchList();
}

bool CMissingResultsDlg::RunDviSearch() {
    // Every search empties the list; one with nothing to test says why.
    const std::string nothing = NothingToSearchText(*project_);
    if (!nothing.empty()) {
        // The list is emptied and true returned, so the caller redraws an empty list.
        project_->dvi_matches.RemoveAll();
        MessageBox(nothing, "Notification");
        return true;
    }
    {
        CMatchDlg limit(project_, this);
        // Cancelling the limit dialog leaves the list as it was.
        if (limit.DoModal() == CMatchDlg::kCancelled) return false;
    }
    const DviSearchSettings settings = ReadDviSearchSettings(*project_);
    const std::string refused = CheckDviSearch(*project_, settings);
    if (!refused.empty()) {
        MessageBox(refused + " Nothing was searched.");
        return false;
    }

    const std::string uninformative = UninformativeSearchText(*project_);
    if (!uninformative.empty()) MessageBox(uninformative, "Notification");

    const long long total = CountDviHypotheses(*project_);
    // The bar range is an int, so the hypothesis count is capped at 2,000,000,000 before the +1
    // offset.
    CProgressDlg progress("Generating pedigrees...", 1, static_cast<int>(std::min<long long>(total, 2000000000LL)) + 1,
                          this, true);
    progress.Open();
    progress.MoveWindow(500, 300);
    progress.SetStatusText("Generating pedigrees and calculating likelihoods\nfor each unidentified sample.");
    // The search's worker pool computes; this thread shows the advance and passes on Cancel.
    DviSearchControl control;
    long long shown = -1;
    // Called by the search with its done count; the window is redrawn only when the count changes,
    // and the return value tells the search whether Cancel was pressed.
    control.poll = [&](long long done) {
        if (done != shown) {
            shown = done;
            progress.GetProgressBar(res::IDC_PROGRESS_BAR).SetPos(static_cast<int>(std::min<long long>(done, 2000000000LL)) + 1);
            progress.UpdateWindow();
        }
        return progress.CancelRequested();
    };
    DviSearchOutcome outcome = DviSearch(*project_, settings, threads_, &control);
    if (outcome.cancelled || progress.CancelRequested()) {
        progress.DestroyWindow();
        return false;
    }
    progress.SetStatusText("Done!");
    progress.DestroyWindow();
    if (!outcome.failure.empty()) {
        MessageBox(outcome.failure, "Error");
        return false;
    }

    // Only a completed search replaces the list; problems with single hypotheses are reported
    // after it is stored.
    project_->dvi_matches.RemoveAll();
    for (auto& record : outcome.records) project_->dvi_matches.Append(std::move(record));
    if (!outcome.problems.empty()) MessageBox(ProblemsText(outcome.problems));
    return true;
}

// ---- Quick scan ----

void CMissingResultsDlg::OnQuickScan() {
    if (project_ == nullptr) return;
    unsigned char started = 0;
    {
        CScanNewSearchDlg options(&started, project_, this);
        options.DoModal();
    }
    // Only a confirmed options dialog sets started to 1; anything else ends here.
    if (started != 1) return;
    // A scan that would compare nothing says why and leaves the list as it was.
    const std::string nothing = NothingToScanText(*project_);
    if (!nothing.empty()) {
        MessageBox(nothing, "Notification");
        return;
    }
    const std::string refused = CheckSearchDatabase(*project_);
    if (!refused.empty()) {
        MessageBox(refused, "Error");
        return;
    }
    RunQuickScan();
    FillMatchList();
}

bool CMissingResultsDlg::RunQuickScan() {
    const std::string uninformative = UninformativeSearchText(*project_);
    if (!uninformative.empty()) MessageBox(uninformative, "Notification");
    // Takes the project's relation names at scan time.
    quick_scan_relations_ = project_->relation_names;
    const int n = project_->unidentified_persons.GetCount();
    // One bar step per unidentified sample, offset by one, as in the search above.
    CProgressDlg progress("Generating pedigrees for data set", 1, n + 1, this, true);
    progress.Open();
    progress.SetStatusText("Creating matches");
    DviQuickScanControl control;
    long long shown = -1;
    // Runs on this thread between the workers' steps; Cancel is looked at before the end is.
    control.watch = [&] {
        if (progress.CancelRequested()) return true;
        const long long now = control.persons_done.load();
        if (now != shown) {
            shown = now;
            progress.GetProgressBar(res::IDC_PROGRESS_BAR).SetPos(static_cast<int>(now) + 1);
            progress.UpdateWindow();
        }
        return false;
    };
    DviQuickScanOutcome outcome = DviQuickScan(*project_, threads_, &control);
    // Read before the window is destroyed, since CancelRequested asks the progress window.
    const bool cancelled = control.cancel.load() || progress.CancelRequested();
    progress.DestroyWindow();
    // A failure is reported even if Cancel was also pressed; both cases leave the list unchanged.
    if (!outcome.failure.empty()) {
        MessageBox(outcome.failure, "Error");
        return false;
    }
    if (cancelled || outcome.cancelled) return false;
    project_->dvi_matches.RemoveAll();
    for (auto& record : outcome.records) project_->dvi_matches.Append(std::move(record));
    return true;
}

// ---- Sort, threshold, remove ----

namespace {

// True when R goes before E for the key.
bool SortsBefore(const PedigreeRecord& r, const PedigreeRecord& e, int key) {
    switch (key) {
        case 1: return LrGreater(r.lr, r.ln_lr, e.lr, e.ln_lr);
        case 2: {
            // Names are read as numbers with atoi, which gives 0 for text that is not numeric.
            const int a = std::atoi(r.name.c_str()), b = std::atoi(e.name.c_str());
            if (a != 0 && b != 0 && a <= b) return true;
            return r.name < e.name;  // std::string compares bytes as unsigned char
        }
        // Key 3 is the unidentified person's name; key 4 puts higher posteriors first.
        case 3: return r.match_name < e.match_name;
        case 4: return r.posterior > e.posterior;
        default: return false;
    }
}

}  // namespace

void CMissingResultsDlg::OnSort() {
    if (project_ == nullptr) return;
    int primary = 1, secondary = 0;
    unsigned char done = 0;
    {
        CSortMatchesDlg dialog(this);
        dialog.primary = &primary;
        dialog.secondary = &secondary;
        dialog.done = &done;
        dialog.mode = 1;
        dialog.DoModal();
    }
    // The dialog writes its choices through the pointers, and done == 1 means it was confirmed;
    // secondary is filled in but not used below.
    if (done != 1) return;
    ItemList<PedigreeRecord>& matches = project_->dvi_matches;
    CProgressDlg progress("Sort", 1, matches.GetCount() + 1, this);
    progress.Open();
    progress.SetStatusText("Sorting pedigrees");
    ItemList<PedigreeRecord> sorted;
    while (!matches.IsEmpty()) {
        // Takes the head of the list each time; each record goes before the first sorted record it
        // sorts before, or at the end. Records that tie keep their order, and the work grows with
        // the square of the count.
        std::unique_ptr<PedigreeRecord> record = matches.Release(1);
        int position = 1;
        bool placed = false;
        for (const PedigreeRecord& e : sorted) {
            if (SortsBefore(*record, e, primary)) {
                sorted.InsertAt(position, std::move(record));
                placed = true;
                break;
            }
            ++position;
        }
        if (!placed) sorted.Append(std::move(record));
        progress.StepIt();
    }
    // The emptied list is replaced by the sorted one; the records themselves are moved, not
    // copied.
    matches = std::move(sorted);
    progress.DestroyWindow();
    FillMatchList();
}

void CMissingResultsDlg::OnApplyThreshold() {
    if (project_ == nullptr) return;
    {
        CMatchDlg limit(project_, this);
        // The dialog stores the limit and its kind in the project, and they are read back below.
        if (limit.DoModal() == CMatchDlg::kCancelled) return;
    }
    const double limit = project_->dvi_match_limit;
    const int kind = project_->dvi_limit_kind;
    // One pass over the list: removing by position would walk it again for every record.
    project_->dvi_matches.RemoveIf([&](const PedigreeRecord& record) {
        // Below the limit beyond rounding: a value that equals it up to the last bits stays.
        return kind == 1   ? !LrMeetsLimit(record.posterior, limit)
               : kind == 0 ? !LrMeetsLimit(record.lr, record.ln_lr, limit)
                           : false;
    });
    FillMatchList();
}

void CMissingResultsDlg::OnRemove() {
    ui::ListView list = ResultList();
    if (project_ == nullptr || project_->dvi_matches.IsEmpty() || list.GetSelectionMark() < 0) {
        MessageBox("No pedigrees to remove", "Error");
        return;
    }
    // The selected rows only: the mark is one of them, never a row the user left unselected.
    const std::vector<int> rows = list.GetSelectedRows();
    // Removed from the highest row down, so lower positions stay valid: rows {0, 2} remove
    // positions 3, then 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) project_->dvi_matches.RemoveAt(*it + 1);
    FillMatchList();
}

void CMissingResultsDlg::OnDisplay() {
    if (parameters_ == nullptr) return;
    CDisplayDlg dialog(this, parameters_, 2, this);
    dialog.DoModal();
}

// ---- Currency ----

bool CMissingResultsDlg::EnsureCurrent(const PedigreeRecord* record) {
    if (project_ == nullptr) return false;
    bool current = true;
    bool quick = false;
    if (record != nullptr) {
        // One record is checked when given; otherwise the whole list is checked, and a rerun uses
        // the quick scan if any record came from one.
        current = DviRecordIsCurrent(*project_, *record);
        quick = record->quick_scan_match;
    } else {
        current = DviRecordsAreCurrent(*project_, project_->dvi_matches);
        for (const PedigreeRecord& r : project_->dvi_matches) quick = quick || r.quick_scan_match;
    }
    if (current) return true;
    if (MessageBox(kStaleDviMatches, "Notification", ui::MB_YESNO) == ui::IDYES) {
        if (quick)
            OnQuickScan();
        else
            OnSearch();
    }
    ShowMatchCount();
    // Returns false even after a rerun, because the rerun may replace the list and free the record
    // the caller holds; the caller must stop and let the user choose again.
    return false;
}

// ---- View, confirm ----

void CMissingResultsDlg::OnViewMatch() {
    PedigreeRecord* record = SelectedRecord();
    if (record == nullptr) {
        MessageBox("Select a match to view", "Error");
        return;
    }
    // A full-search record with no unidentified position belongs to the reference pedigree itself.
    if (!record->quick_scan_match && record->unidentified_position < 1) {
        MessageBox("Cannot view match for refernce pedigree", "Error");
        return;
    }
    if (!EnsureCurrent(record)) return;
    const ReferenceFamily* family = project_->reference_families.GetAt(record->family_position);
    std::vector<const PersonRecord*> persons{project_->unidentified_persons.GetAt(record->unidentified_position)};
    // A quick-scan match compares the sample with the one family member at index; a full-search
    // match compares it with the whole family.
    if (record->quick_scan_match) {
        persons.push_back(family->persons.GetAt(record->index));
    } else {
        for (const PersonRecord& member : family->persons) persons.push_back(&member);
    }
    CCompareDNADlg dialog(persons, project_, true, record, this);
    dialog.DoModal();
    FillMatchList();
}

void CMissingResultsDlg::OnConfirmMatch() {
    int row = -1;
    PedigreeRecord* record = SelectedRecord(&row);
    if (record == nullptr) {
        MessageBox("Select a match to confirm");
        return;
    }
    if (record->quick_scan_match) {
        MessageBox("Cannot yet confirm a match for a quick scan match");
        return;
    }
    if (record->unidentified_position < 1) {
        MessageBox("Cannot confirm match for reference pedigree");
        return;
    }
    if (!EnsureCurrent(record)) return;
    {
        CConfirmMatchDlg dialog(this);
        // Passes the 1-based position of the selected match.
        dialog.RunForMatch(row + 1, project_, &project_->dvi_matches);
    }
    FillMatchList();
}

// ---- Report and export ----

void CMissingResultsDlg::OnCreateReport() {
    if (project_ == nullptr || !EnsureCurrent(nullptr)) return;
    int scope = 0, open_report = 0;
    {
        CDVIReportDlg dialog(this);
        scope = dialog.DoModal();
        open_report = dialog.GetOpenReport();
    }
    // DoModal returns the chosen scope; anything outside 1 to 3 means the dialog was left.
    if (scope < 1 || scope > 3) return;
    // The suggested file name is the project name followed by "report".
    ui::FileDialog file(false, "rtf", project_->GetName() + "report", 0,
                        "Rtf File (*.rtf)|*.rtf|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    const std::string path = file.GetPathName();
    std::string reason;
    if (WriteDviReport(*project_, path, project_->reference_families, project_->unidentified_persons,
                       project_->databases, project_->dvi_matches, project_->GetName(), scope, &reason) != 0) {
        MessageBox("The report could not be written to " + path + ".\n" + reason);
        return;
    }
    // The file is opened only after it was written and only when the dialog asked for it.
    if (open_report) OpenWrittenFile(path);
}

std::string ComposeDviMatchList(const ItemList<PedigreeRecord>& matches) {
    std::ostringstream out;
    out << "Family id\tUnidentified person\tPrior\tPosterior\tLR\tOverlapping systems\tPedigree\n";
    // Names as the windows show them, whole, each column's names told apart: a tab or line break in a
    // name must not make a column or a row of its own.
    std::vector<std::string> families, persons, pedigrees;
    for (const PedigreeRecord& r : matches) {
        families.push_back(r.name);
        persons.push_back(r.match_name);
        pedigrees.push_back(r.hypothesis_name);
    }
    // Each column is passed through WrittenNameList as a whole, so alike names within one column
    // can be told apart.
    families = WrittenNameList(families);
    persons = WrittenNameList(persons);
    pedigrees = WrittenNameList(pedigrees);
    std::size_t row = 0;
    for (const PedigreeRecord& r : matches) {
        // TableField is given '\t' so that a name cannot add a column; the numbers are written as
        // the stream formats doubles.
        out << TableField(families[row], '\t') << '\t' << TableField(persons[row], '\t') << '\t' << r.prior << '\t'
            << r.posterior << '\t' << LrText(r.lr, r.ln_lr, 6) << '\t'  // as the stream writes a double
            << r.systems_used << '\t' << TableField(pedigrees[row], '\t') << '\n';
        ++row;
    }
    return out.str();
}

void CMissingResultsDlg::OnExportList() {
    // An empty list gives no file and no message.
    if (project_ == nullptr || project_->dvi_matches.IsEmpty()) return;
    if (!EnsureCurrent(nullptr)) return;
    ui::FileDialog file(false, "txt", "blind_search_list", 0, "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    std::string reason;
    if (!WriteTextFile(file.GetPathName(), ComposeDviMatchList(project_->dvi_matches), &reason))
        MessageBox("Failure to open to file, check if file exists and is open elsewhere.\n" + reason);
}

// ---- Closing ----

void CMissingResultsDlg::OnCloseButton() {
    wizard_result_ = 0;
    // Close, OK, Cancel and the window's close box all end here with a result of 0; only Previous
    // gives -1.
    EndDialog(kClosed);
}

void CMissingResultsDlg::OnPrevious() {
    wizard_result_ = -1;
    EndDialog(kClosed);
}

void CMissingResultsDlg::OnOK() { OnCloseButton(); }

void CMissingResultsDlg::OnCancel() { OnCloseButton(); }

void CMissingResultsDlg::OnClose() { OnCloseButton(); }
