#include "dvi/match_dlg.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/project/project_data.h"
#include "resources/dvi_results_templates.h"

double LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

CMatchDlg::CMatchDlg(ProjectData* project, ui::Window* parent)
    : ui::Dialog(res::MatchLimitTemplate(), parent), project_(project) {}

bool CMatchDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Set match limit");
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", project_ ? project_->dvi_match_limit : 1.0);
    SetDlgItemText(res::IDC_MATCH_LIMIT, text);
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
    const double value = LeadingNumber(GetDlgItemText(res::IDC_MATCH_LIMIT));
    if (!(value >= 0.0) || std::isinf(value)) {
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
