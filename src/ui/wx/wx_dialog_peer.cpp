/*
 * Builds a wxDialog for one Dialog model, with one WxControlPeer per control, then passes the
 * model's changes to the window and the user's keys and close box back to the dialog. RunLoop
 * blocks in a nested event loop that EndMarked later exits with the dialog's end code, and
 * TakeInput lets a busy caller yield to the user at most every 50 ms. Every handler captures the
 * shared alive_ flag, which the destructor clears before it detaches the controls and destroys the
 * window, because wx may still deliver that window's events afterwards.
 */
#include "ui/wx/wx_dialog_peer.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include "ui/wx/wx_util.h"

namespace ui::wx {

// Refresh marks the window dirty and Update repaints it at once; yielding only the UI category
// then lets other windows' pending paint and layout run while mouse and key events stay queued.
void PaintNow(wxWindow* window) {
  if (window) {
    window->Refresh();
    window->Update();
  }
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
    loop->YieldFor(wxEVT_CATEGORY_UI);  // paint and layout only; user input waits
  }
}

WxDialogPeer::WxDialogPeer(Dialog& dialog, wxWindow* parent) : dialog_(dialog) {
  const DialogTemplate& t = dialog.Template();
  long style = wxCAPTION | wxSYSTEM_MENU;
  if (!(t.styles & dialog_style::kNoCloseBox)) style |= wxCLOSE_BOX;
  if (t.styles & dialog_style::kResizable) style |= wxRESIZE_BORDER;
  window_ = new wxDialog(parent, wxID_ANY, FromUtf8(dialog.GetWindowText()), wxDefaultPosition,
                         wxDefaultSize, style);
  window_->SetClientSize(window_->ConvertDialogToPixels(wxSize(t.rect.w, t.rect.h)));
  window_->SetIcon(ProgramWindowIcon());

  bool in_radio_run = false;
  for (const auto& c : dialog.Controls()) {
    bool radio = c->kind == ControlKind::RadioButton;
    // A radio starts a group when the control before it is not a radio or when it has the group
    // style; for Radio, Radio, Edit, Radio that gives true, false, none, true.
    bool first_radio = radio && (!in_radio_run || (c->styles & style::kGroup));
    in_radio_run = radio;
    controls_.push_back(std::make_unique<WxControlPeer>(window_, *c, first_radio));
  }
  window_->Bind(wxEVT_CHAR_HOOK, &WxDialogPeer::OnCharHook, this);
  window_->Bind(wxEVT_CLOSE_WINDOW, [this, alive = alive_](wxCloseEvent& e) {
    if (!*alive) return;
    // Once the dialog is no longer open, skipping the event lets wx close the window as usual.
    if (!dialog_.IsOpen()) {
      e.Skip();
      return;
    }
    e.Veto();  // the dialog decides; ending its run closes the window
    dialog_.user_close();
  });
  dialog.SetPeer(this);
  // Runs after SetPeer and after every control peer exists, so touching the focus aspect can reach
  // the control's widget.
  if (dialog.GetFocusId() != 0) {
    if (ControlModel* c = dialog.FindControl(dialog.GetFocusId())) c->Touch(Aspect::Focus);
  }
}

WxDialogPeer::~WxDialogPeer() {
  *alive_ = false;
  // Controls are detached before the window goes, because their widgets live on until wx deletes
  // them when idle.
  for (auto& c : controls_) c->Detach();
  if (dialog_.GetPeer() == this) dialog_.SetPeer(nullptr);
  window_->Unbind(wxEVT_CHAR_HOOK, &WxDialogPeer::OnCharHook, this);
  window_->DeletePendingEvents();
  window_->Hide();
  window_->Destroy();
}

void WxDialogPeer::OnCharHook(wxKeyEvent& e) {
  int key = e.GetKeyCode();
  // Escape is still handled with modifiers; any other modified key goes on to the focused control.
  if (e.HasAnyModifiers() && key != WXK_ESCAPE) {
    e.Skip();
    return;
  }
  if (key == WXK_ESCAPE) {
    dialog_.user_escape();
    return;
  }
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    wxWindow* focus = wxWindow::FindFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus); text && text->IsMultiLine()) {
      e.Skip();  // Enter starts a new line
      return;
    }
    // Negative ids are the ones wx gives itself, so such buttons fall through to user_enter.
    if (auto* button = dynamic_cast<wxButton*>(focus); button && button->GetId() >= 0) {
      dialog_.user_click(button->GetId());  // Enter presses the focused button
      return;
    }
    dialog_.user_enter();
    return;
  }
  e.Skip();
}

void WxDialogPeer::TitleChanged() { window_->SetTitle(FromUtf8(dialog_.GetWindowText())); }

void WxDialogPeer::ShowChanged() {
  window_->Show(dialog_.IsWindowVisible());
  if (dialog_.IsWindowVisible()) PaintNow(window_);
}

void WxDialogPeer::Moved() { window_->Move(dialog_.GetX(), dialog_.GetY()); }

void WxDialogPeer::Repaint() { PaintNow(window_); }

void WxDialogPeer::TakeInput() {
  // A loop may ask thousands of times a second; yielding every 50 ms keeps a click answered
  // well within half a second without slowing the loop.
  const wxLongLong now = wxGetLocalTimeMillis();
  // With calls at 0, 20 and 49 ms only the first yields; the next yield comes at 50 ms or later.
  if (now - last_input_ < 50) return;
  last_input_ = now;
  // Disables every other window while it yields, so only this window's buttons act.
  wxTheApp->SafeYieldFor(window_, wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
}

void WxDialogPeer::EndMarked() {
  if (loop_) loop_->ScheduleExit(dialog_.EndCode());
}

void WxDialogPeer::RunLoop() {
  // An end marked before the loop starts has no loop to exit, so the loop is never entered.
  if (dialog_.EndMarked()) return;
  wxGUIEventLoop loop;
  loop_ = &loop;
  loop.Run();
  loop_ = nullptr;
}

}  // namespace ui::wx
