#include "dvi/move_samples_dlg.h"

#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "dvi/family_edits.h"
#include "resources/dvi_wizard_templates.h"

CMoveSamplesDlg::CMoveSamplesDlg(ProjectData* project, std::vector<int> positions, ui::Window* parent)
    : Dialog(res::MoveSamplesTemplate(), parent), project_(project), positions_(std::move(positions)) {}

const ui::MessageMap& CMoveSamplesDlg::Messages() const {
  static const ui::MessageMap map{{res::IDC_MOVE_MOVE, ui::Notify::Click, &CMoveSamplesDlg::OnMove},
                                  {res::IDC_MOVE_CANCEL, ui::Notify::Click, &CMoveSamplesDlg::OnCancelButton}};
  return map;
}

bool CMoveSamplesDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Move sample(s)");
  ui::ComboBox families = GetComboBox(res::IDC_MOVE_FAMILIES);
  families.AddString("Add new family...");
  for (const std::string& name : ShownNames(project_->reference_families)) families.AddString(name);
  families.SetCurSel(0);
  return true;
}

void CMoveSamplesDlg::OnMove() {
  const int entry = GetComboBox(res::IDC_MOVE_FAMILIES).GetCurSel();
  if (entry <= 0) {
    MessageBox("Cannot add new family as of now...");
    return;
  }
  MoveSamplesToFamily(*project_, positions_, entry);
  EndDialog(ui::IDOK);
}
