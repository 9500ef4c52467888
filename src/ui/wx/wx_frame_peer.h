#pragma once
// The main window of the wx backend: menu bar, toolbar, status bar and the blank view.
// Every command goes to Frame::OnCommand; a command nobody handles shows greyed.

#include <memory>

#include <wx/frame.h>
#include <wx/menu.h>

#include "ui/frame.h"

namespace ui::wx {

// wx item ids must stay below 0x7fff; the program's command ids go above it, so each gets a
// wx id of its own.
int ToWxId(int command);
int FromWxId(int wx_id);  // 0 when the id is no command's

class WxFramePeer : public FramePeer {
 public:
  explicit WxFramePeer(Frame& frame);
  ~WxFramePeer() override;

  void TitleChanged() override;
  void ShowChanged() override;
  void Moved() override {}
  void Repaint() override;
  void EndMarked() override {}
  void StatusChanged() override;
  void CommandsChanged() override;

  wxFrame* window() const { return window_; }
  // Builds a wxMenu from menu items, with enabled states from the frame.
  static wxMenu* BuildMenu(const Frame& frame, const std::vector<MenuItem>& items);

 private:
  void BuildMenuBar();
  void BuildToolBar();
  void BuildAccelerators();
  void RebuildRecentFiles();
  void UpdateIndicators();

  Frame& frame_;
  wxFrame* window_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the window may outlive us
  wxMenu* recent_menu_ = nullptr;   // the menu holding the recent-file entries
  int recent_position_ = -1;        // where they start in it
  int recent_count_ = 0;            // how many items they take
};

}  // namespace ui::wx
