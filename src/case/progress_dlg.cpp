#include "case/progress_dlg.h"

#include "resources/shell_ids.h"
#include "resources/shell_templates.h"
#include "ui/ids.h"

CProgressDlg::CProgressDlg(const std::string& title, int step, int maximum, ui::Window* parent)
    : Dialog(res::ProgressTemplate(), parent), title_(title), step_(step), maximum_(maximum) {}

CProgressDlg::CProgressDlg(const std::string& title, int step, int maximum, ui::Window* parent,
                           bool cancellable)
    : Dialog(cancellable ? res::ProgressCancelTemplate() : res::ProgressTemplate(), parent),
      title_(title), step_(step), maximum_(maximum) {}

bool CProgressDlg::CancelRequested() {
  if (IsOpen() && !cancelled_) PumpInput();
  return cancelled_;
}

// Cancel (and Escape) only record the request: the loop that owns the window ends it.
void CProgressDlg::OnCancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (IsOpen()) {
    if (FindControl(ui::IDCANCEL)) EnableDlgItem(ui::IDCANCEL, false);
    SetStatusText("Cancelling...");
  }
}

bool CProgressDlg::Open() {
  if (!Create(GetParent())) return false;
  ShowWindow(true);
  MoveWindow(400, 200);
  UpdateWindow();
  return true;
}

void CProgressDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_PROGRESS_STATUS, status_text_);
}

bool CProgressDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText(title_);
  ui::ProgressBar bar = GetProgressBar(res::IDC_PROGRESS_BAR);
  bar.SetBarColor(0, 0, 255);
  // The full range is kept: a 16-bit bound would wrap for loops above 65535 steps.
  bar.SetRange(1, maximum_);
  bar.SetStep(step_);
  return true;
}

void CProgressDlg::SetStatusText(const std::string& text) {
  status_text_ = text;
  if (!IsOpen()) return;
  SetDlgItemText(res::IDC_PROGRESS_STATUS, text);
  UpdateWindow();
}

void CProgressDlg::StepIt() {
  if (!IsOpen()) return;
  GetProgressBar(res::IDC_PROGRESS_BAR).StepIt();
  UpdateWindow();
}
