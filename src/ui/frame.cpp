#include "ui/frame.h"

#include "ui/host.h"
#include "ui/ids.h"
#include "ui/profile.h"

namespace ui {

Frame::Frame(const MenuTemplate& menu, const ToolbarTemplate* toolbar, const AcceleratorTable* keys)
    : menu_(&menu), toolbar_(toolbar), keys_(keys) {}

Frame::~Frame() {
  if (created_) {
    if (Host* host = CurrentHostOrNull()) host->DestroyFrame(*this);
  }
}

void Frame::Create() {
  if (created_) return;
  created_ = true;
  visible_ = true;
  CurrentHost().CreateFrame(*this);
}

void Frame::Destroy() {
  if (!created_) return;
  CurrentHost().DestroyFrame(*this);
  created_ = false;
  visible_ = false;
  frame_peer_ = nullptr;
  peer_ = nullptr;
}

void Frame::AddCommandTarget(CommandTarget* target) { targets_.push_back(target); }

bool Frame::FrameworkCommand(int id, bool run) {
  if (id == ID_VIEW_STATUS_BAR) {
    if (run) ShowStatusBar(!status_visible_);
    return true;
  }
  if (id == ID_APP_EXIT) {
    if (run) OnCloseRequest();
    return true;
  }
  return false;
}

bool Frame::OnCommand(int id) {
  if (Dispatch(id, Notify::Click)) return true;
  for (CommandTarget* t : targets_) {
    if (t->Dispatch(id, Notify::Click)) return true;
  }
  return FrameworkCommand(id, true);
}

bool Frame::IsCommandEnabled(int id) const {
  if (Handles(id, Notify::Click)) return true;
  for (const CommandTarget* t : targets_) {
    if (t->Handles(id, Notify::Click)) return true;
  }
  if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) return false;
  return const_cast<Frame*>(this)->FrameworkCommand(id, false);
}

bool Frame::IsCommandChecked(int id) const {
  return id == ID_VIEW_STATUS_BAR && status_visible_;
}

std::string Frame::CommandPrompt(int) const { return {}; }

std::string Frame::CommandTooltip(int id) const {
  std::string prompt = CommandPrompt(id);
  size_t nl = prompt.find('\n');
  return nl == std::string::npos ? std::string() : prompt.substr(nl + 1);
}

void Frame::SetStatusText(const std::string& text) {
  status_text_ = text;
  if (frame_peer_) frame_peer_->StatusChanged();
}

void Frame::ShowStatusBar(bool show) {
  status_visible_ = show;
  if (frame_peer_) frame_peer_->StatusChanged();
}

void Frame::SetRecentFiles(const RecentFileList* recent) {
  recent_ = recent;
  CommandsChanged();
}

void Frame::CommandsChanged() {
  if (frame_peer_) frame_peer_->CommandsChanged();
}

void Frame::OnViewContextMenu(int, int) {}

void Frame::TrackPopupMenu(const MenuTemplate& menu, int x, int y) {
  int command = CurrentHost().PopupMenu(*this, menu, x, y);
  if (command != 0) OnCommand(command);
}

void Frame::OnCloseRequest() { CurrentHost().PostQuit(0); }

}  // namespace ui
