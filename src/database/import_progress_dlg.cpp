#include "database/import_progress_dlg.h"

#include "resources/create_database_templates.h"

namespace {

// The window is brought up to date (and Cancel looked at) at most this often: a repaint per row
// would cost more than reading the row.
constexpr auto kShowEvery = std::chrono::milliseconds(50);

}  // namespace

CImportProgressDlg::CImportProgressDlg(int files, ui::Window* parent)
    : ui::Dialog(res::ImportProgressTemplate(), parent), files_(files > 0 ? files : 1) {}

bool CImportProgressDlg::Open() {
    if (!Create(GetParent())) return false;
    GetProgressBar(res::IDC_IMP_BAR).SetRange(0, kBarEnd);
    ShowWindow(true);
    UpdateWindow();
    return true;
}

const ui::MessageMap& CImportProgressDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_IMP_CANCEL, ui::Notify::Click, &CImportProgressDlg::OnCancelButton},
    };
    return map;
}

void CImportProgressDlg::OnCancel() { OnCancelButton(); }

void CImportProgressDlg::OnCancelButton() {
    cancelled_ = true;
    if (IsOpen()) {
        SetDlgItemText(res::IDC_IMP_STATUS, "Cancelling...");
        EnableDlgItem(res::IDC_IMP_CANCEL, false);
    }
}

void CImportProgressDlg::StartFile(int k, const std::string& name) {
    file_ = k;
    rows_ = 0;
    if (!IsOpen()) return;
    SetDlgItemText(res::IDC_IMP_STATUS,
                   "Reading file " + std::to_string(k) + " of " + std::to_string(files_) + ": " + name);
    Show(0.0);
}

void CImportProgressDlg::Show(double done_in_file) {
    last_shown_ = std::chrono::steady_clock::now();
    if (!IsOpen()) return;
    const double done = (static_cast<double>(file_ - 1) + done_in_file) / static_cast<double>(files_);
    GetProgressBar(res::IDC_IMP_BAR).SetPos(static_cast<int>(done * kBarEnd));
    UpdateWindow();
    PumpInput();
}

bool CImportProgressDlg::Row(int line, int lines) {
    // The first row of every file, then every so often by the clock.
    if (++rows_ == 1 || ((rows_ & 255) == 0 && std::chrono::steady_clock::now() - last_shown_ >= kShowEvery))
        Show(lines > 0 ? static_cast<double>(line) / static_cast<double>(lines) : 0.0);
    return !cancelled_;
}
