#include "app/about_dlg.h"

#include "core/project/project_data.h"
#include "resources/shell_ids.h"
#include "resources/shell_strings.h"
#include "resources/shell_templates.h"

CAboutDlg::CAboutDlg(const ProjectData* project, ui::Window* parent)
    : Dialog(res::AboutTemplate(), parent), project_(project) {}

void CAboutDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_ABOUT_VERSION, version_text_);
}

bool CAboutDlg::OnInitDialog() {
  SetWindowText(res::kAboutTitle);
  version_text_ = std::string(res::kAboutVersionPrefix) + (project_ ? project_->GetVersion() : "");
  ui::Link link = GetLink(res::IDC_ABOUT_LINK);
  link.SetTarget(res::kContactAddress);
  link.SetTooltip(res::kContactAddress);
  link.SetWindowText(res::kContactLabel);
  Dialog::OnInitDialog();  // shows the texts
  return true;
}
