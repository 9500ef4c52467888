#pragma once
// The wxDialog of one dialog run: built from the template and the models (after
// OnInitDialog), with one peer per control. Keys and the close box go to the dialog's
// user_enter / user_escape / user_close, so their three meanings stay apart.

#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/longlong.h>

#include "ui/dialog.h"
#include "ui/wx/wx_control_peer.h"

namespace ui::wx {

class WxDialogPeer : public WindowPeer {
 public:
  WxDialogPeer(Dialog& dialog, wxWindow* parent);
  ~WxDialogPeer() override;

  void TitleChanged() override;
  void ShowChanged() override;
  void Moved() override;
  void Repaint() override;
  void EndMarked() override;
  void TakeInput() override;

  wxDialog* window() const { return window_; }
  const std::vector<std::unique_ptr<WxControlPeer>>& controls() const { return controls_; }
  // Runs a nested event loop until the dialog's end is marked.
  void RunLoop();

 private:
  void OnCharHook(wxKeyEvent& e);

  Dialog& dialog_;
  wxDialog* window_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the window may outlive us
  std::vector<std::unique_ptr<WxControlPeer>> controls_;
  wxGUIEventLoop* loop_ = nullptr;
  wxLongLong last_input_ = 0;  // milliseconds of the last TakeInput that yielded
};

// Paints pending changes of every window now, taking no user input.
void PaintNow(wxWindow* window);

}  // namespace ui::wx
