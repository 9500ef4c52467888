#include "dvi/older_dvi_results_dlg.h"

#include <sstream>
#include <memory>

#include "case/progress_dlg.h"
#include "core/engine/engine.h"
#include "core/project/calculation_parameters.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "dvi/older_dvi_search.h"
#include "search/dvi_report_dlg.h"
#include "io/reports/report_file.h"
#include "io/reports/report_format.h"
#include "io/reports/report_names.h"
#include "io/reports/report_sections.h"
#include "resources/older_dvi_templates.h"
#include "ui/services.h"

namespace {

constexpr int kEnded = 5;
constexpr const char* kReportFilter = "Rtf File (*.rtf)|*.rtf|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";

struct ResultColumn {
    int kind;  // 1 prior, 2 posterior, 3 LR, 4 systems used
    const char* title;
    int width;
};
constexpr ResultColumn kColumns[] = {{1, "Prior", 70}, {2, "Posterior", 94}, {3, "Likelihood Ratio", 121}, {4, "Systems used", 85}};

bool Shown(const CalculationParameters& p, int kind) {
    switch (kind) {
        case 1: return p.display_prior != 0;
        case 2: return p.display_posterior != 0;
        case 3: return p.display_lr != 0;
        default: return p.display_likelihood != 0;
    }
}

std::string PosteriorText(double posterior) { return posterior > 0.999999 ? ">0.999999" : FormatG(posterior, 6); }

std::string CellText(const PedigreeRecord& r, int kind) {
    switch (kind) {
        case 1: return FormatG(r.prior, 5);
        case 2: return PosteriorText(r.posterior);
        case 3: return FormatG(r.lr, 8);
        default: return std::to_string(r.systems_used);
    }
}

}  // namespace

bool WriteOlderDviReport(const std::string& path, const ProjectData& project, std::string* reason) {
    std::ostringstream out;
    out << "Output from Genarium, version " << project.GetVersion() << "\n";
    out << "DVI results\n" << NowText();
    out << "Project name: " << WrittenName(project.GetName()) << "\n";
    out << "Reference persons: " << project.dvi_reference_persons.GetCount()
        << ", unidentified persons: " << project.unidentified_persons.GetCount()
        << ", template pedigrees: " << project.dvi_pedigrees.GetCount() << "\n";
    WriteRuleLineBlank(out);
    out << "Pedigree name\tPrior\tPosterior\tLikelihood Ratio\tSystems used\n";
    // Names as the windows show them, whole: a tab or line break in a name must not make a column or
    // a row of its own.
    const std::vector<std::string> names = WrittenNameList(NamesOf(project.dvi_results));
    std::size_t row = 0;
    for (const PedigreeRecord& r : project.dvi_results)
        out << TableField(names[row++], '\t') << "\t" << CellText(r, 1) << "\t" << CellText(r, 2) << "\t" << CellText(r, 3) << "\t"
            << CellText(r, 4) << "\n";
    WriteBareRuleLine(out);
    return WriteTextFile(path, out.str(), reason);
}

CDVIResultsDlg::CDVIResultsDlg() : ui::Dialog(res::OldDviResultsTemplate()) {}

void CDVIResultsDlg::RunPage(ProjectData& project, CalculationParametersHolder& parameters, ui::Window* parent) {
    project_ = &project;
    parameters_ = &parameters;
    wizard_result_ = 0;
    if (parent) SetParent(parent);
    DoModal();
}

ui::ListView CDVIResultsDlg::ResultList() { return GetListView(res::IDC_OLD_RESULTS_LIST); }

bool CDVIResultsDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("DVI - Results");
    saved_ = false;
    SetDlgItemText(res::IDC_OLD_RESULTS_LABEL, "Project name is: ");
    ui::ListView list = ResultList();
    list.SetExtendedStyle(true, true);
    list.InsertColumn(0, "Pedigree name", ui::Align::Left, 118);
    const CalculationParameters& p = *parameters_->Get();
    int position = 1;
    for (const ResultColumn& c : kColumns)
        if (Shown(p, c.kind)) list.InsertColumn(position++, c.title, ui::Align::Center, c.width);
    list.DeleteAllItems();
    RunSearch();
    return true;
}

void CDVIResultsDlg::RunSearch() {
    std::unique_ptr<CProgressDlg> progress;
    OlderSearchProgress hooks;
    hooks.start = [&](int maximum) {
        progress = std::make_unique<CProgressDlg>("Generating pedigrees...", 1, maximum, this, true);
        if (!progress->Open()) progress.reset();
    };
    hooks.status = [&](const std::string& text) {
        if (progress) progress->SetStatusText(text);
    };
    hooks.step = [&] {
        if (progress) progress->StepIt();
    };
    hooks.cancelled = [&] { return progress && progress->CancelRequested(); };
    std::vector<std::string> messages;
    RunOlderDviSearch(*project_, *parameters_->Get(), hooks, messages);
    if (progress) progress->DestroyWindow();
    for (const std::string& m : messages) MessageBox(m);
    FillResultList();
}

void CDVIResultsDlg::FillResultList() {
    ui::ListView list = ResultList();
    list.DeleteAllItems();
    const CalculationParameters& p = *parameters_->Get();
    int row = 0;
    const std::vector<std::string> names = ShownNames(project_->dvi_results);
    for (const PedigreeRecord& r : project_->dvi_results) {
        list.InsertItem(row, names[static_cast<std::size_t>(row)]);
        int column = 1;
        for (const ResultColumn& c : kColumns)
            if (Shown(p, c.kind)) list.SetItemText(row, column++, CellText(r, c.kind));
        ++row;
    }
}

void CDVIResultsDlg::InsertOwnResultColumn(int kind) {
    const CalculationParameters& p = *parameters_->Get();
    int position = 1;
    for (const ResultColumn& c : kColumns) {
        if (c.kind == kind) {
            ResultList().InsertColumn(position, c.title, ui::Align::Center, c.width);
            break;
        }
        if (Shown(p, c.kind)) ++position;
    }
    FillResultList();
}

const ui::MessageMap& CDVIResultsDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_OLD_RESULTS_SORT, ui::Notify::Click, &CDVIResultsDlg::OnSort},
        {res::IDC_OLD_RESULTS_REMOVE, ui::Notify::Click, &CDVIResultsDlg::OnRemove},
        {res::IDC_OLD_RESULTS_DISPLAY, ui::Notify::Click, &CDVIResultsDlg::OnDisplay},
        {res::IDC_OLD_RESULTS_PRIOR, ui::Notify::Click, &CDVIResultsDlg::OnChangePrior},
        {res::IDC_OLD_RESULTS_SAVE, ui::Notify::Click, &CDVIResultsDlg::OnSaveResults},
        {res::IDC_OLD_RESULTS_PREVIOUS, ui::Notify::Click, &CDVIResultsDlg::OnPrevious},
        {res::IDC_OLD_RESULTS_CLOSE, ui::Notify::Click, &CDVIResultsDlg::OnCloseButton},
    };
    return map;
}

void CDVIResultsDlg::OnSort() {
    ItemList<PedigreeRecord>& results = project_->dvi_results;
    CProgressDlg progress("Sort", 1, results.GetCount() + 1, this);
    const bool opened = progress.Open();
    if (opened) progress.SetStatusText("Sorting pedigrees");
    // Each record goes before the first placed record with a smaller LR: equal LRs keep their order.
    ItemList<PedigreeRecord> sorted;
    while (!results.IsEmpty()) {
        std::unique_ptr<PedigreeRecord> record = results.Release(1);
        int at = 1;
        for (const PedigreeRecord& placed : sorted) {
            if (placed.lr < record->lr) break;
            ++at;
        }
        sorted.InsertAt(at, record.release());
        if (opened) progress.StepIt();
    }
    results = std::move(sorted);
    if (opened) progress.DestroyWindow();
    FillResultList();
}

void CDVIResultsDlg::OnRemove() {
    ui::ListView list = ResultList();
    const int row = list.GetSelectionMark();
    ItemList<PedigreeRecord>& results = project_->dvi_results;
    if (row < 0 || row >= results.GetCount()) {
        MessageBox("No pedigrees to remove", "Error");
        return;
    }
    list.DeleteItem(row);
    const int k = results.GetAt(row + 1)->index;
    kinship_engine* engine = project_->GetEngine(1);
    if (k >= 0 && k < engine->pedigrees.pedigree_count) pedigree_set_remove_pedigree(k, &engine->pedigrees);
    for (PedigreeRecord& r : results)
        if (r.index > k) --r.index;
    results.RemoveAt(row + 1);
}

void CDVIResultsDlg::OnDisplay() {
    CDisplayDlg display(this, parameters_, 1, this);
    display.DoModal();
}

void CDVIResultsDlg::OnChangePrior() { MessageBox("Cant change prior as of now", "Notification"); }

void CDVIResultsDlg::OnSaveResults() {
    CDVIReportDlg scope(this);
    const int chosen = scope.DoModal();
    if (chosen == CDVIReportDlg::kCancelled) return;
    if (chosen == 2 || chosen == 3) {
        MessageBox("Only simple report can be created for now", "Notification");
        return;
    }
    ui::FileDialog file(false, "rtf", "report", 0, kReportFilter, this);
    if (file.DoModal() != ui::IDOK) return;
    // Only a written file counts as saved.
    std::string reason;
    if (!WriteOlderDviReport(file.GetPathName(), *project_, &reason)) {
        MessageBox("Could not write the report to " + file.GetPathName() + "\n" + reason, "Error");
        return;
    }
    saved_ = true;
}

bool CDVIResultsDlg::MayLeave() {
    if (saved_ || project_->dvi_results.IsEmpty()) return true;
    return MessageBox("Results not saved, continue anyway?", "Save results", ui::MB_OKCANCEL) == ui::IDOK;
}

void CDVIResultsDlg::OnPrevious() {
    if (!MayLeave()) return;
    wizard_result_ = -1;
    EndDialog(kEnded);
}

void CDVIResultsDlg::OnCloseButton() {
    if (MayLeave()) EndDialog(kEnded);
}

void CDVIResultsDlg::OnCancel() { OnCloseButton(); }
void CDVIResultsDlg::OnClose() { OnCloseButton(); }
