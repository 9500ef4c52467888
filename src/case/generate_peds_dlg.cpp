#include "case/generate_peds_dlg.h"

#include "resources/pedigree_templates.h"

CGeneratePedsDlg::CGeneratePedsDlg(ui::Window* parent) : Dialog(res::GeneratePedsTemplate(), parent) {}

bool CGeneratePedsDlg::OnInitDialog() {
  extra_females_ = 0;
  extra_males_ = 0;
  Dialog::OnInitDialog();
  SetWindowText("Generate Pedigrees");
  SetDlgItemText(res::IDC_GEN_MALES_LABEL, "Extra Males");
  SetDlgItemText(res::IDC_GEN_FEMALES_LABEL, "Extra Females");
  return true;
}

void CGeneratePedsDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_GEN_MALES, extra_males_);
  dx.Text(res::IDC_GEN_FEMALES, extra_females_);
}

void CGeneratePedsDlg::OnOK() {
  if (!UpdateData(true)) return;  // "Enter an integer." was shown; the dialog stays open
  generated_ = true;
  EndDialog(ui::IDOK);
}
