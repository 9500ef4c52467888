#include "dvi/match_dlg.h"

#include "core/project/decimal_text.h"
#include <optional>
#include "core/project/project_data.h"
#include "io/reports/report_format.h"
#include "resources/dvi_results_templates.h"
#include "ui/typed_number.h"

CMatchDlg::CMatchDlg(ProjectData* project, ui::Window* parent)
    : ui::Dialog(res::MatchLimitTemplate(), parent), project_(project) {}

bool CMatchDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Set match limit");
    SetDlgItemText(res::IDC_MATCH_LIMIT, FormatG(project_ ? project_->dvi_match_limit : 1.0, 4));
    ui::ComboBox kind = GetComboBox(res::IDC_MATCH_KIND);
    kind.ResetContent();
    kind.InsertString(-1, "LR");
    kind.InsertString(-1, "Posterior");
    kind.SetCurSel(0);
    return true;
}

const ui::MessageMap& CMatchDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_MATCH_UPDATE, ui::Notify::Click, &CMatchDlg::OnUpdate},
        {res::IDC_MATCH_CANCEL, ui::Notify::Click, &CMatchDlg::OnCancelButton},
    };
    return map;
}

void CMatchDlg::OnUpdate() {
    const std::optional<double> read = ui::ReadTypedNumber(GetDlgItemText(res::IDC_MATCH_LIMIT));
    const double value = read ? *read : -1.0;
    if (!read || value < 0.0) {
        MessageBox("The match limit must be a number that is not negative.", "Error");
        return;
    }
    if (project_) {
        if (value != 0.0) project_->dvi_limit_kind = GetComboBox(res::IDC_MATCH_KIND).GetCurSel() == 1 ? 1 : 0;
        project_->dvi_match_limit = value;
    }
    EndDialog(kUpdated);
}

void CMatchDlg::OnCancelButton() { EndDialog(kCancelled); }

void CMatchDlg::OnOK() { EndDialog(kKept); }

void CMatchDlg::OnCancel() { EndDialog(kKept); }

void CMatchDlg::OnClose() { EndDialog(kKept); }
