#include "case/genemapper_import_dlg.h"

#include "core/project/message_name.h"
#include "resources/import_templates.h"
#include "ui/services.h"

CGenemapperImportDlg::CGenemapperImportDlg(std::vector<std::string> names, std::vector<int>* selection,
                                           ui::Window* parent)
    : ui::Dialog(GenemapperImportTemplate(), parent), names_(std::move(names)), selection_(selection) {}

bool CGenemapperImportDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Import samples");
    ui::ListView list = GetListView(IDC_GENEMAPPER_SAMPLES);
    list.InsertColumn(0, "Name", ui::Align::Left, 120);
    const std::vector<std::string> shown = MessageNameList(names_);
    for (std::size_t i = 0; i < shown.size(); ++i) list.InsertItem(static_cast<int>(i), shown[i]);
    return true;
}

const ui::MessageMap& CGenemapperImportDlg::Messages() const {
    static const ui::MessageMap map{
        {IDC_GENEMAPPER_IMPORT, ui::Notify::Click, &CGenemapperImportDlg::OnImport},
        {IDC_GENEMAPPER_CANCEL, ui::Notify::Click, &CGenemapperImportDlg::OnCancelButton},
    };
    return map;
}

void CGenemapperImportDlg::OnImport() {
    const std::vector<int> rows = GetListView(IDC_GENEMAPPER_SAMPLES).GetSelectedRows();
    if (rows.empty()) {
        ui::MessageBox("Please select samples to import", "Error");
        return;
    }
    if (selection_) {
        selection_->clear();
        for (int row : rows) selection_->push_back(row + 1);
    }
    EndDialog(kClosed);
}

void CGenemapperImportDlg::OnCancelButton() {
    if (selection_) selection_->clear();
    EndDialog(kClosed);
}

void CGenemapperImportDlg::OnCancel() { OnCancelButton(); }
