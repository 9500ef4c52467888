#include "app/smoke_run.h"

#include <cstdio>
#include <string>

#include "case/progress_dlg.h"
#include "resources/command_ids.h"
#include "resources/shell_ids.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

namespace {

struct Checker {
  int failures = 0;
  void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "smoke: %s\n", what.c_str());
  }
};

}  // namespace

int RunSmoke(ui::App& app) {
  Checker check;
  ui::Frame* frame = app.GetMainWnd();
  if (!frame) {
    std::fprintf(stderr, "smoke: no main window\n");
    return 1;
  }
  ui::Host& host = ui::CurrentHost();
  std::string seen;
  host.autopilot = [&](ui::Dialog& d) {
    seen += d.GetWindowText() + ";";
    if (d.Template().id == res::IDD_ABOUTBOX) {
      check.Expect(d.GetDlgItemText(res::IDC_ABOUT_VERSION) == "Genarium, Version 3.1.9.2",
                   "About shows \"" + d.GetDlgItemText(res::IDC_ABOUT_VERSION) + "\"");
      d.user_click(ui::IDOK);
    } else if (d.Template().id == res::IDD_NOTES) {
      d.user_type(res::IDC_NOTES_TEXT, "Smoke test\nsecond line");
      d.user_type(res::IDC_NOTES_PROJECT_NAME, "smoke");
      d.user_click(res::IDC_NOTES_SAVE);
    } else {
      check.Expect(false, "unexpected dialog " + d.GetWindowText());
      d.user_escape();
    }
    return true;
  };

  check.Expect(frame->IsCommandEnabled(res::ID_APP_ABOUT), "About is greyed");
  frame->OnCommand(res::ID_APP_ABOUT);
  frame->OnCommand(res::ID_CASE_NOTES);
  check.Expect(frame->GetWindowText() == "Genarium - smoke",
               "title is \"" + frame->GetWindowText() + "\"");
  check.Expect(seen == "About Genarium;Case notes;", "dialogs seen: " + seen);

  {
    CProgressDlg progress("Smoke test", 1, 20, frame);
    check.Expect(progress.Open(), "progress window not created");
    for (int i = 1; i < 20; ++i) {  // the bar starts at 1
      progress.SetStatusText("Step " + std::to_string(i) + " of 19");
      progress.StepIt();
    }
    check.Expect(progress.GetProgressBar(res::IDC_PROGRESS_BAR).GetPos() == 20,
                 "progress bar not at its end");
    progress.DestroyWindow();
  }
  host.autopilot = nullptr;
  return check.failures == 0 ? 0 : 1;
}
