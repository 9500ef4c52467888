#include "search/dvi_report_dlg.h"

#include "case/report_dlg.h"
#include "resources/report_templates.h"

CDVIReportDlg::CDVIReportDlg(ui::Window* parent) : ui::Dialog(res::DviReportTemplate(), parent) {}

bool CDVIReportDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Create report");
    FillReportChoices(GetComboBox(res::IDC_DVI_REPORT_SCOPE),
                      {"Select scope...", "Simple", "Moderate", "Complete"});
    CheckDlgButton(res::IDC_DVI_REPORT_OPEN, 1);
    open_report_ = 1;
    return true;
}

const ui::MessageMap& CDVIReportDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_DVI_REPORT_SAVE, ui::Notify::Click, &CDVIReportDlg::OnSave},
        {res::IDC_REPORT_CANCEL, ui::Notify::Click, &CDVIReportDlg::OnCancelButton},
    };
    return map;
}

void CDVIReportDlg::OnSave() {
    const int scope = GetComboBox(res::IDC_DVI_REPORT_SCOPE).GetCurSel();
    if (scope <= 0) {
        MessageBox("Please select the extent of the report", "Error");
        return;
    }
    open_report_ = IsDlgButtonChecked(res::IDC_DVI_REPORT_OPEN) ? 1 : 0;
    EndDialog(scope);
}

void CDVIReportDlg::OnCancelButton() { EndDialog(kCancelled); }

void CDVIReportDlg::OnCancel() { EndDialog(kCancelled); }

void CDVIReportDlg::OnClose() { EndDialog(kCancelled); }
