#include "case/report_dlg.h"

#include "resources/report_templates.h"

namespace {

// Entries of the three combo boxes, by position.
enum Type { kNoType = 0, kOnlyLr = 1, kOnlyReport = 2, kBoth = 3 };
enum Contents { kNoContents = 0, kSimple = 1, kModerate = 2, kComplete = 3 };
enum Format { kNoFormat = 0, kRtf = 1, kCsv = 2, kTab = 3 };

}  // namespace

void FillReportChoices(ui::ComboBox box, std::initializer_list<const char*> entries) {
    box.ResetContent();
    for (const char* entry : entries) box.AddString(entry);
    box.SetCurSel(0);
}

CReportDlg::CReportDlg(ui::Window* parent) : ui::Dialog(res::ReportTemplate(), parent) {}

bool CReportDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Export results");
    group_text_ = "Report options";
    type_label_ = "Type";
    scope_label_ = "Scope";
    format_label_ = "File format";

    FillReportChoices(GetComboBox(res::IDC_REPORT_TYPE),
                      {"Select report...", "Only LR", "Only report", "Both report/LR"});
    FillReportChoices(GetComboBox(res::IDC_REPORT_CONTENTS),
                      {"Select contents...", "Simple", "Moderate", "Complete"});
    FillReportChoices(GetComboBox(res::IDC_REPORT_FORMAT),
                      {"Select format...", "Rtf file", "Csv file", "Tab file"});

    CheckDlgButton(res::IDC_REPORT_OPEN, 1);
    open_report_ = 1;
    remembered_type_ = 0;
    remembered_format_ = 0;
    UpdateControls();
    UpdateData(false);
    return true;
}

void CReportDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Text(res::IDC_REPORT_GROUP, group_text_);
    dx.Text(res::IDC_REPORT_TYPE_LABEL, type_label_);
    dx.Text(res::IDC_REPORT_SCOPE_LABEL, scope_label_);
    dx.Text(res::IDC_REPORT_FORMAT_LABEL, format_label_);
}

const ui::MessageMap& CReportDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_REPORT_SAVE, ui::Notify::Click, &CReportDlg::OnSave},
        {res::IDC_REPORT_CANCEL, ui::Notify::Click, &CReportDlg::OnCancelButton},
        {res::IDC_REPORT_TYPE, ui::Notify::SelChange, &CReportDlg::OnSelChange},
        {res::IDC_REPORT_FORMAT, ui::Notify::SelChange, &CReportDlg::OnSelChange},
    };
    return map;
}

void CReportDlg::UpdateControls() {
    ui::ComboBox contents = GetComboBox(res::IDC_REPORT_CONTENTS);
    ui::ComboBox format = GetComboBox(res::IDC_REPORT_FORMAT);
    const int t = GetComboBox(res::IDC_REPORT_TYPE).GetCurSel();
    int f = format.GetCurSel();
    contents.EnableWindow(false);
    format.EnableWindow(false);
    if (t == kOnlyReport || t == kBoth) {
        contents.EnableWindow(true);
        contents.SetCurSel(kModerate);
        format.EnableWindow(true);
        format.SetCurSel(kRtf);
        // Choosing a report for the first time proposes a Moderate report as a text file.
        if (remembered_type_ == kNoType) f = kRtf;
    }
    switch (f) {
    case kTab:
        contents.EnableWindow(false);
        format.SetCurSel(kTab);
        break;
    case kCsv:
        contents.EnableWindow(false);
        format.SetCurSel(kCsv);
        break;
    case kRtf:
        format.SetCurSel(kRtf);
        contents.EnableWindow(true);
        contents.SetCurSel(kModerate);
        break;
    case kNoFormat:
        contents.EnableWindow(false);
        break;
    default:
        break;
    }
    remembered_type_ = t;
    remembered_format_ = f;
}

void CReportDlg::OnSelChange() { UpdateControls(); }

void CReportDlg::OnSave() {
    UpdateData(true);
    open_report_ = IsDlgButtonChecked(res::IDC_REPORT_OPEN) ? 1 : 0;
    const int t = GetComboBox(res::IDC_REPORT_TYPE).GetCurSel();
    const int c = GetComboBox(res::IDC_REPORT_CONTENTS).GetCurSel();
    const int f = GetComboBox(res::IDC_REPORT_FORMAT).GetCurSel();
    if (t == kNoType || t < 0) {
        MessageBox("Select report type", "Error");
        return;
    }
    if (t == kOnlyLr) {
        EndDialog(kReportLrFile);
        return;
    }
    if (c == kNoContents && f == kRtf) {
        MessageBox("Select the scope of the report", "Error");
        return;
    }
    if (f == kCsv) {
        EndDialog(kReportTableSemicolon);
        return;
    }
    if (f == kTab) {
        EndDialog(kReportTableTab);
        return;
    }
    if (t == kBoth) EndDialog(c == kSimple ? kReportLrAndSimple : c == kModerate ? kReportLrAndModerate : kReportLrAndComplete);
    else EndDialog(c == kSimple ? kReportSimple : c == kModerate ? kReportModerate : kReportComplete);
}

void CReportDlg::OnCancelButton() { EndDialog(kReportCancelled); }

void CReportDlg::OnCancel() { EndDialog(kReportCancelled); }

void CReportDlg::OnClose() { EndDialog(kReportCancelled); }
