#include "case/select_database_dlg.h"

#include "core/project/message_name.h"
#include "resources/case_templates.h"

CSelectDatabaseDlg::CSelectDatabaseDlg(std::vector<std::string> names, int preselected, ui::Window* parent)
    : Dialog(res::SelectDatabaseTemplate(), parent), names_(std::move(names)), selected_(preselected) {}

void CSelectDatabaseDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.ComboIndex(res::IDC_SELECT_DATABASE_LIST, selected_);
}

const ui::MessageMap& CSelectDatabaseDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_SELECT_DATABASE_SAVE, ui::Notify::Click, &CSelectDatabaseDlg::OnSave}};
  return map;
}

bool CSelectDatabaseDlg::OnInitDialog() {
  ui::ComboBox list = GetComboBox(res::IDC_SELECT_DATABASE_LIST);
  list.AddString("Select database");
  for (const std::string& name : MessageNameList(names_)) list.AddString(name);
  if (selected_ < 0 || selected_ > static_cast<int>(names_.size())) selected_ = 0;
  Dialog::OnInitDialog();
  SetWindowText("Select database");
  return true;
}

void CSelectDatabaseDlg::OnSave() {
  UpdateData(true);
  if (selected_ < 0) selected_ = 0;
  EndDialog(ui::IDOK);
}
