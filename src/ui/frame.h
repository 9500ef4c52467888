#pragma once
// The main window: menu bar, toolbar, status bar and a blank client area (the view).
// Commands from the menu, toolbar and accelerators go through OnCommand: the frame's own map
// first, then each added target (the application object). A command no target handles is
// shown greyed, so a window that does not exist yet cannot be opened.

#include <string>
#include <vector>

#include "ui/templates.h"
#include "ui/window.h"

namespace ui {

class RecentFileList;

// A backend's main window adds what a dialog's peer does not have.
class FramePeer : public WindowPeer {
 public:
  virtual void StatusChanged() = 0;
  virtual void CommandsChanged() = 0;  // enabled states or the recent-file entries
};

class Frame : public Window {
 public:
  Frame(const MenuTemplate& menu, const ToolbarTemplate* toolbar, const AcceleratorTable* keys);
  ~Frame() override;

  void Create();    // the host builds and shows the window
  void Destroy();
  bool IsCreated() const { return created_; }

  const MenuTemplate& Menu() const { return *menu_; }
  const ToolbarTemplate* Toolbar() const { return toolbar_; }
  const AcceleratorTable* Accelerators() const { return keys_; }

  void AddCommandTarget(CommandTarget* target);
  bool OnCommand(int id);                        // false: nobody handles it
  virtual bool IsCommandEnabled(int id) const;   // someone handles it
  virtual bool IsCommandChecked(int id) const;   // the status-bar toggle
  // Status-bar prompt of a command (first line) and its tooltip (second line).
  virtual std::string CommandPrompt(int id) const;
  std::string CommandTooltip(int id) const;

  void SetStatusText(const std::string& text);
  const std::string& GetStatusText() const { return status_text_; }
  bool IsStatusBarVisible() const { return status_visible_; }
  void ShowStatusBar(bool show);
  // Status bar panes after the message pane, e.g. "CAP", "NUM", "SCRL".
  std::vector<std::string> indicators{"CAP", "NUM", "SCRL"};

  void SetRecentFiles(const RecentFileList* recent);
  const RecentFileList* GetRecentFiles() const { return recent_; }
  void CommandsChanged();

  // The right mouse button or the context-menu key in the view, at a screen position.
  virtual void OnViewContextMenu(int x, int y);
  // Shows a pop-up menu and runs the chosen command.
  void TrackPopupMenu(const MenuTemplate& menu, int x, int y);
  // The close box: by default ends the message loop.
  virtual void OnCloseRequest();

  void SetFramePeer(FramePeer* peer) { SetPeer(peer); frame_peer_ = peer; }

 private:
  // Commands the frame handles itself unless a map does: the status-bar toggle, exit.
  bool FrameworkCommand(int id, bool run);

  const MenuTemplate* menu_;
  const ToolbarTemplate* toolbar_;
  const AcceleratorTable* keys_;
  std::vector<CommandTarget*> targets_;
  const RecentFileList* recent_ = nullptr;
  FramePeer* frame_peer_ = nullptr;
  std::string status_text_ = "Ready";
  bool status_visible_ = true;
  bool created_ = false;
};

}  // namespace ui
