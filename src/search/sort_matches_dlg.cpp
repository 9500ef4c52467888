#include "search/sort_matches_dlg.h"

#include "resources/search_templates.h"

CSortMatchesDlg::CSortMatchesDlg(ui::Window* parent) : ui::Dialog(res::SortMatchesTemplate(), parent) {}

bool CSortMatchesDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Sort");
    SetDlgItemText(res::IDC_SORT_GROUP, "Sort options");
    const char* const blind[] = {"Person 1", "Person 2", "Relationship"};
    const char* const dvi[] = {"Family id", "Unidentified id", "Posterior"};
    const char* const* names = mode == 1 ? dvi : blind;
    for (int id : {res::IDC_SORT_PRIMARY, res::IDC_SORT_SECONDARY}) {
        ui::ComboBox box = GetComboBox(id);
        box.ResetContent();
        box.InsertString(-1, id == res::IDC_SORT_PRIMARY ? "Primary sort key" : "Secondary sort key");
        box.InsertString(-1, "LR");
        for (int k = 0; k < 3; ++k) box.InsertString(-1, names[k]);
    }
    GetComboBox(res::IDC_SORT_PRIMARY).SetCurSel(1);
    GetComboBox(res::IDC_SORT_SECONDARY).SetCurSel(0);
    if (done) *done = 0;
    return true;
}

const ui::MessageMap& CSortMatchesDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_SORT_SORT, ui::Notify::Click, &CSortMatchesDlg::OnSort},
        {res::IDC_SORT_CANCEL, ui::Notify::Click, &CSortMatchesDlg::OnCancelButton},
    };
    return map;
}

void CSortMatchesDlg::OnSort() {
    const int first = GetComboBox(res::IDC_SORT_PRIMARY).GetCurSel();
    const int second = GetComboBox(res::IDC_SORT_SECONDARY).GetCurSel();
    if (first <= 0) {
        MessageBox("Please select a first condition", "Error");
        return;
    }
    if (done) *done = 1;
    if (primary) *primary = first;
    if (secondary) *secondary = second < 0 ? 0 : second;
    EndDialog(kClosed);
}

void CSortMatchesDlg::OnCancelButton() {
    if (done) *done = 0;
    EndDialog(kClosed);
}

void CSortMatchesDlg::OnCancel() { OnCancelButton(); }

void CSortMatchesDlg::OnClose() { OnCancelButton(); }
