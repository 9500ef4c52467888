// Drives a dialog with every kind of control on the real wx host (under a virtual display):
// user input through the widgets' path, programmatic changes, a nested modal dialog and a
// modeless window. Prints "wx check: passed" when everything held.

#include <cstdio>
#include <string>
#include <vector>

#include "resources/shell_menus.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"
#include "ui/wx/wx_host.h"

#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

using namespace ui;

int failures = 0;
void Expect(bool ok, const std::string& what) {
  if (!ok) {
    ++failures;
    std::fprintf(stderr, "wx check: %s\n", what.c_str());
  }
}

const DialogTemplate& Gallery() {
  static const DialogTemplate t{
      900, "Gallery", {0, 0, 300, 220},
      {{ControlKind::GroupBox, 10, "Group", {5, 5, 140, 60}, 0},
       {ControlKind::Static, 11, "Label", {10, 18, 60, 10}, 0},
       {ControlKind::Edit, 12, "", {70, 16, 70, 14}, 0},
       {ControlKind::CheckBox, 13, "Check", {10, 34, 60, 10}, 0},
       {ControlKind::RadioButton, 14, "&Male", {10, 48, 40, 10}, style::kGroup},
       {ControlKind::RadioButton, 15, "&Female", {55, 48, 40, 10}, 0},
       {ControlKind::ComboBox, 16, "", {150, 5, 140, 80}, 0},
       {ControlKind::ListView, 17, "", {150, 25, 140, 100}, 0},
       {ControlKind::ProgressBar, 18, "", {5, 130, 285, 12}, 0},
       {ControlKind::Link, 19, "https://genarium.example.org/", {5, 150, 140, 10}, 0},
       {ControlKind::Edit, 20, "", {5, 165, 140, 30}, style::kMultiLine | style::kWantReturn},
       {ControlKind::Icon, -1, "", {150, 150, 20, 20}, 0},
       {ControlKind::Static, 22, "A static text of several lines wraps its words as it must",
        {175, 150, 115, 40}, 0},
       {ControlKind::Button, 21, "Nested", {180, 200, 50, 14}, 0},
       {ControlKind::Button, IDOK, "OK", {240, 200, 50, 14}, style::kDefault}},
      0};
  return t;
}

class GalleryDlg : public Dialog {
 public:
  GalleryDlg() : Dialog(Gallery()) {}
  int nested_code = 0;
  int flag_seen = -1;
  std::string text;
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    GetComboBox(16).AddString("Select...");
    GetComboBox(16).AddString("vWA");
    GetComboBox(16).SetCurSel(0);
    ListView list = GetListView(17);
    list.InsertColumn(0, "Name", Align::Left, 80);
    list.InsertColumn(1, "LR", Align::Center, 60);
    for (int i = 0; i < 5; ++i) {
      list.InsertItem(i, "P" + std::to_string(i));
      list.SetItemText(i, 1, std::to_string(i * 2));
    }
    list.SetExtendedStyle(true, true);
    GetProgressBar(18).SetRange(1, 10);
    return true;
  }
  const MessageMap& Messages() const override {
    static const MessageMap map{{21, Notify::Click, &GalleryDlg::OnNested},
                                {13, Notify::Click, &GalleryDlg::OnFlag}};
    return map;
  }
  void DoDataExchange(DataExchange& dx) override { dx.Text(12, text); }
  void OnFlag() { flag_seen = IsDlgButtonChecked(13); }
  void OnNested() {
    GalleryDlg inner;
    nested_code = inner.DoModal();
  }
};

// Lets the display and the toolkit catch up for about `ms`.
void Settle(int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
    wxMilliSleep(10);
  }
}

// A click into an edit showing its prompt selects the prompt, and keys typed then replace it:
// the toolkit's own click, focus and keys, in a one-line and a multi-line edit.
void CheckPromptTyping(Dialog& d, int id) {
  const std::string prompt = "Enter name...";
  d.SetDlgItemText(id, prompt);
  d.GetEdit(id).SetPrompt(prompt);
  d.GetListView(17).SetFocus();
  Settle(100);
  auto* text = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id));
  Expect(text != nullptr, "no text control " + std::to_string(id));
  if (text == nullptr) return;
  wxUIActionSimulator user;
  const wxRect where = text->GetScreenRect();
  // On a busy machine a click can arrive before the window takes input and be lost: it is tried
  // again while the edit has not got the focus.
  for (int attempt = 0; attempt < 3 && wxWindow::FindFocus() != text; ++attempt) {
    user.MouseMove(where.x + where.width / 2, where.y + where.height / 2);  // inside the prompt's text
    user.MouseClick();
    for (int waited = 0; waited < 5000 && wxWindow::FindFocus() != text; waited += 50) Settle(50);
  }
  Settle(200);
  long from = 0, to = 0;
  text->GetSelection(&from, &to);
  Expect(d.GetEdit(id).IsTextSelected() && from == 0 && to == text->GetLastPosition(),
         "a click into edit " + std::to_string(id) + " did not select its prompt (" + std::to_string(from) + ".." +
             std::to_string(to) + ")");
  user.Text("Mother");
  for (int waited = 0; waited < 5000 && d.GetDlgItemText(id) != "Mother"; waited += 50) Settle(50);
  Expect(d.GetDlgItemText(id) == "Mother", "typing after a click into edit " + std::to_string(id) + " gave \"" +
                                               d.GetDlgItemText(id) + "\"");
}

// Real clicks in the list view: a click on a row, then on the empty area below the rows, leaves
// no row selected and no selection mark, though the row keeps its focus outline; a Ctrl+click
// that deselects the marked row passes the mark to the row still selected. Single-row commands
// act on the mark, so it must never name a row the user sees unselected.
void CheckListClicks(Dialog& d) {
  auto* widget = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(17));
  Expect(widget != nullptr, "no list control 17");
  if (widget == nullptr || widget->GetItemCount() < 3) return;
  ListView list = d.GetListView(17);
  wxUIActionSimulator user;
  auto row_point = [&](int row) {
    wxRect r;
    widget->GetItemRect(row, r);
    return wxPoint(r.x + 20, r.y + r.height / 2);
  };
  wxRect last;
  widget->GetItemRect(widget->GetItemCount() - 1, last);
  const wxPoint below(last.x + 20, last.GetBottom() + 2 * last.height);
  Expect(below.y < widget->GetClientSize().y, "the gallery list has no empty area below its rows");
  // Clicks until the model shows `want` selected (a click can be lost while the window settles).
  auto click = [&](wxPoint at, bool ctrl, const std::vector<int>& want) {
    for (int attempt = 0; attempt < 3 && list.GetSelectedRows() != want; ++attempt) {
      user.MouseMove(widget->ClientToScreen(at));
      if (ctrl) user.KeyDown(WXK_CONTROL);
      user.MouseClick();
      if (ctrl) user.KeyUp(WXK_CONTROL);
      for (int waited = 0; waited < 3000 && list.GetSelectedRows() != want; waited += 50) Settle(50);
    }
    Settle(200);  // the click's own notification, which settles the mark once more
  };
  click(row_point(1), false, {1});
  Expect(list.GetSelectedRows() == std::vector<int>{1} && list.GetSelectionMark() == 1, "a click on row 1");
  click(below, false, {});
  Expect(list.GetSelectedRows().empty(), "a click below the rows left rows selected");
  Expect(list.GetSelectionMark() == -1,
         "a click below the rows left the selection mark on row " + std::to_string(list.GetSelectionMark()));
  click(row_point(0), false, {0});
  click(row_point(2), true, {0, 2});
  Expect(list.GetSelectionMark() == 2, "a Ctrl+click adding row 2 gave the mark " +
                                           std::to_string(list.GetSelectionMark()));
  click(row_point(2), true, {0});
  Expect(list.GetSelectedRows() == std::vector<int>{0}, "a Ctrl+click did not deselect row 2");
  Expect(list.GetSelectionMark() == 0, "a Ctrl+click deselecting row 2 left the selection mark on row " +
                                           std::to_string(list.GetSelectionMark()));
}

class CheckApp : public App {
 public:
  bool InitInstance() override {
    frame_ = std::make_unique<Frame>(res::MainMenu(), &res::MainToolbar(), &res::MainAccelerators());
    frame_->Create();
    frame_->SetWindowText("Genarium - check");
    SetMainWnd(frame_.get());
    return true;
  }
  int ExitInstance() override {
    frame_->Destroy();
    return 0;
  }
  std::unique_ptr<Frame> frame_;
};

int RunChecks(App& app) {
  Host& host = CurrentHost();
  int depth = 0;
  host.autopilot = [&](Dialog& d) {
    auto& g = dynamic_cast<GalleryDlg&>(d);
    if (depth++ == 0) {
      d.user_type(12, "typed");
      d.user_click(13);
      Expect(g.flag_seen == 1, "check box not toggled before its handler");
      d.user_click(15);
      Expect(d.GetRadioButton(14).GetCheck() == 0 && d.GetRadioButton(15).GetCheck() == 1,
             "radio group");
      d.user_select(16, 1);
      d.user_row_click(17, 2);
      ListView list = d.GetListView(17);
      list.DeleteItem(0);
      list.InsertColumn(1, "Prior", Align::Center, 50);
      list.SetItemState(3, true, true);
      Expect(list.GetSelectedRows() == std::vector<int>{1, 3}, "list selection");
      for (int i = 0; i < 5; ++i) d.GetProgressBar(18).StepIt();
      CheckListClicks(d);
      CheckPromptTyping(d, 12);
      CheckPromptTyping(d, 20);
      d.user_type(12, "typed");
      d.SetDlgItemText(20, "line 1\nline 2");
      d.GetControl(21).EnableWindow(true);
      d.user_click(21);  // a nested modal run
      Expect(g.nested_code == IDCANCEL, "nested dialog code");
      d.user_enter();    // the default button: OK
    } else {
      d.user_escape();
    }
    return true;
  };
  GalleryDlg dlg;
  int code = dlg.DoModal();
  Expect(code == IDOK, "Enter did not end with OK");
  Expect(dlg.text == "typed", "data exchange lost the typed text");

  Dialog window(Gallery(), app.GetMainWnd());
  window.Create();
  window.ShowWindow(true);
  window.MoveWindow(400, 200);
  for (int i = 0; i < 3; ++i) {
    window.SetDlgItemText(11, "Step " + std::to_string(i));
    window.GetProgressBar(18).StepIt();
    window.UpdateWindow();
  }
  window.DestroyWindow();
  host.autopilot = nullptr;
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  wx::WxHost host;
  host.check_layout = true;
  CheckApp app;
  return host.Run(app, argc, argv, [&] {
    int rc = RunChecks(app);
    std::printf("wx check: %s\n", rc == 0 ? "passed" : "failed");
    host.PostQuit(rc);
  });
}
