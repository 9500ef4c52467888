#include "case/notes_dlg.h"

#include "resources/shell_ids.h"
#include "resources/shell_templates.h"

CNotesDlg::CNotesDlg(const std::string& project_name, ui::Window* parent)
    : Dialog(res::NotesTemplate(), parent), project_name_(project_name) {}

void CNotesDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_NOTES_TEXT, notes_);
  dx.Text(res::IDC_NOTES_PROJECT_NAME, project_name_);
}

const ui::MessageMap& CNotesDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_NOTES_SAVE, ui::Notify::Click, &CNotesDlg::OnSave},
      {res::IDC_NOTES_CANCEL, ui::Notify::Click, &CNotesDlg::OnCancelButton}};
  return map;
}

bool CNotesDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  GetEdit(res::IDC_NOTES_TEXT).SetPrompt(kPrompt);
  SetWindowText("Case notes");
  return true;
}

void CNotesDlg::OnSave() {
  UpdateData(true);
  EndDialog(ui::IDOK);
}

void CNotesDlg::OnCancelButton() {
  EndDialog(ui::IDOK);
}
