#include "app/r_export_dlg.h"

#include "core/files/file_writer.h"
#include "core/project/project_data.h"
#include "io/reports/r_script.h"
#include "resources/report_templates.h"
#include "ui/services.h"

namespace {

constexpr const char* kOpenFailure = "Failure to open to file, check if file exists and is open elsewhere.";

}  // namespace

CRExportDlg::CRExportDlg(ui::Window* parent) : ui::Dialog(res::RExportTemplate(), parent) {}

bool CRExportDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Export to R-Genarium");
    SetDlgItemText(res::IDC_R_GROUP, "Options");
    UpdateData(false);
    return true;
}

void CRExportDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Check(res::IDC_R_PERSONS, persons_);
    dx.Check(res::IDC_R_PEDIGREES, pedigrees_);
    dx.Check(res::IDC_R_PLOT, plot_);
    dx.Check(res::IDC_R_DATABASE, database_);
    dx.Check(res::IDC_R_CASE_DNA, case_dna_);
    dx.Check(res::IDC_R_RESULTS, results_);
}

const ui::MessageMap& CRExportDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_R_EXPORT, ui::Notify::Click, &CRExportDlg::OnExport},
        {res::IDC_R_CLOSE, ui::Notify::Click, &CRExportDlg::OnCloseButton},
    };
    return map;
}

void CRExportDlg::OnExport() {
    UpdateData(true);
    if (project_ == nullptr) return;
    ui::FileDialog file_dialog(false, "R", project_->GetName(), 0,
                               "R-script (*.R)|*.R|All Files (*.*)|*.*||", this);
    if (file_dialog.DoModal() != ui::IDOK) return;
    const std::string path = file_dialog.GetPathName();

    // The script is written whole beside the chosen file and takes its name only when complete.
    FileWriter file(path);
    if (!file.Open()) {
        MessageBox(std::string(kOpenFailure) + "\n" + file.Result().reason);
        return;
    }
    RScriptOptions options;
    options.persons = persons_ != 0;
    options.pedigrees = pedigrees_ != 0;
    options.plot = plot_ != 0;
    options.database = database_ != 0;
    options.case_dna = case_dna_ != 0;
    options.results = results_ != 0;
    const RScript script = ComposeRScript(*project_, options);
    if (!script.error.empty()) {
        MessageBox(script.error, "Error");
        return;
    }
    if (!script.complete) {
        MessageBox("Cannot handle pedigree with unnamed extra persons yet, aborting", "Error");
        return;
    }
    file.Write(script.text);
    if (!file.Commit()) {
        MessageBox(std::string(kOpenFailure) + "\n" + file.Result().reason);
        return;
    }
    EndDialog(kClosed);
}

void CRExportDlg::OnCloseButton() { EndDialog(kClosed); }
