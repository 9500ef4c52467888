/*
 * Builds the main wxFrame from the Frame model: a menu bar, an optional toolbar and accelerator
 * table, a four-pane status bar and a blank view panel. Program command ids pass through ToWxId
 * and FromWxId, which hand out wx ids on first use and keep both directions in static maps shared
 * by every caller. Menu, toolbar and accelerator events come back through FromWxId to
 * Frame::OnCommand, and update-UI events ask the frame whether each command is enabled or checked.
 * The recent-file entries fill a run of items that BuildMenuBar finds once and RebuildRecentFiles
 * replaces whenever commands change, and idle events keep the lock-key panes current.
 */
#include "ui/wx/wx_frame_peer.h"

#include <functional>
#include <map>

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "ui/profile.h"
#include "ui/wx/wx_util.h"

namespace ui::wx {
namespace {

wxString Label(const MenuItem& item) {
  wxString label = FromUtf8(item.label);
  // wx shows the text after the tab as the item's shortcut and binds that key to the item.
  if (!item.shortcut.empty()) label += "\t" + FromUtf8(item.shortcut);
  return label;
}

// With no newline, find returns npos and the whole string is kept.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

wxArtID ArtFor(const std::string& name) {
  if (name == "new") return wxART_NEW;
  if (name == "open") return wxART_FILE_OPEN;
  if (name == "save") return wxART_FILE_SAVE;
  if (name == "database") return wxART_HARDDISK;
  if (name == "persons") return wxART_REPORT_VIEW;
  if (name == "dna") return wxART_LIST_VIEW;
  if (name == "relations") return wxART_GO_DOWN;
  if (name == "pedigrees") return wxART_HELP_SIDE_PANEL;
  if (name == "search") return wxART_FIND;
  if (name == "dvi") return wxART_FIND_AND_REPLACE;
  if (name == "about") return wxART_INFORMATION;
  if (name == "help") return wxART_HELP;
  // Any name not listed gets the missing-image bitmap.
  return wxART_MISSING_IMAGE;
}

int WxKey(int key) {
  switch (static_cast<Key>(key)) {
    case Key::Back: return WXK_BACK;
    case Key::Return: return WXK_RETURN;
    case Key::Insert: return WXK_INSERT;
    case Key::Delete: return WXK_DELETE;
    default: break;
  }
  // The function keys run in order in both sets, so F3 becomes WXK_F1 + 2; every other key passes
  // through unchanged.
  if (key >= KeyCode(Key::F1) && key <= KeyCode(Key::F12)) return WXK_F1 + (key - KeyCode(Key::F1));
  return key;
}

// Walks depth first, so shortcuts in submenus at any depth are collected too.
void CollectShortcuts(const std::vector<MenuItem>& items, std::vector<std::string>& out) {
  for (const MenuItem& m : items) {
    if (!m.shortcut.empty()) out.push_back(m.shortcut);
    CollectShortcuts(m.items, out);
  }
}

// "Ctrl+N" for a letter with Ctrl, as menus show it; empty for other keys.
std::string ShortcutText(const Accelerator& a) {
  // Only Ctrl alone with an uppercase letter gives text, which is the form compared with the
  // menu's shortcut strings.
  if (a.modifiers != mod::kCtrl || a.key < 'A' || a.key > 'Z') return {};
  return std::string("Ctrl+") + static_cast<char>(a.key);
}

// Function-local statics, so the maps exist on first use whatever the order of static
// initialisation.
std::map<int, int>& ToWxMap() {
  static std::map<int, int> m;
  return m;
}
std::map<int, int>& FromWxMap() {
  static std::map<int, int> m;
  return m;
}

}  // namespace

int ToWxId(int command) {
  auto it = ToWxMap().find(command);
  if (it != ToWxMap().end()) return it->second;
  // The first new command gets 20000 and the next 20001; since the map grows by one each time, ids
  // stay unique and FromWxMap stays the exact inverse.
  int id = 20000 + static_cast<int>(ToWxMap().size());
  ToWxMap()[command] = id;
  FromWxMap()[id] = command;
  return id;
}

int FromWxId(int wx_id) {
  auto it = FromWxMap().find(wx_id);
  // Ids that wx assigned itself map to 0, which the handlers take as "no command".
  return it == FromWxMap().end() ? 0 : it->second;
}

wxMenu* WxFramePeer::BuildMenu(const Frame& frame, const std::vector<MenuItem>& items) {
  auto* menu = new wxMenu;
  for (const MenuItem& item : items) {
    // An item with children becomes a submenu and command 0 a separator; among commands, only the
    // status-bar toggle gets a check mark.
    if (!item.items.empty()) {
      menu->AppendSubMenu(BuildMenu(frame, item.items), FromUtf8(item.label));
    } else if (item.command == 0) {
      menu->AppendSeparator();
    } else {
      wxString help = FromUtf8(FirstLine(frame.CommandPrompt(item.command)));
      wxMenuItem* mi = item.command == ID_VIEW_STATUS_BAR
                           ? menu->AppendCheckItem(ToWxId(item.command), Label(item), help)
                           : menu->Append(ToWxId(item.command), Label(item), help);
      // Only the starting state; wxEVT_UPDATE_UI refreshes it each time the menu is shown.
      mi->Enable(frame.IsCommandEnabled(item.command));
    }
  }
  return menu;
}

WxFramePeer::WxFramePeer(Frame& frame) : frame_(frame) {
  window_ = new wxFrame(nullptr, wxID_ANY, FromUtf8(frame.GetWindowText()), wxDefaultPosition,
                        wxSize(960, 680));
  window_->SetIcon(ProgramWindowIcon());
  BuildMenuBar();
  BuildToolBar();
  BuildAccelerators();

  // Pane 0 stretches for messages; panes 1 to 3 are 48 pixels each and hold the lock-key
  // indicators.
  wxStatusBar* status = window_->CreateStatusBar(4);
  const int widths[] = {-1, 48, 48, 48};
  status->SetStatusWidths(4, widths);
  window_->SetStatusBarPane(0);  // menu prompts go to the message pane
  // Called after the panes are set up, so the status text lands in pane 0.
  StatusChanged();

  // The view: a blank page with the "Edit" context menu.
  auto* view = new wxPanel(window_, wxID_ANY);
  view->SetBackgroundColour(*wxWHITE);
  view->Bind(wxEVT_CONTEXT_MENU, [this, alive = alive_](wxContextMenuEvent& e) {
    if (!*alive) return;
    wxPoint p = e.GetPosition();
    // The keyboard's context-menu key gives the default position, so the pointer's place stands
    // in; both are screen coordinates.
    if (p == wxDefaultPosition) p = wxGetMousePosition();  // the context-menu key
    frame_.OnViewContextMenu(p.x, p.y);
  });

  window_->Bind(wxEVT_MENU, [this, alive = alive_](wxCommandEvent& e) {
    if (!*alive) return;
    if (int command = FromWxId(e.GetId())) frame_.OnCommand(command);
  });
  window_->Bind(wxEVT_UPDATE_UI, [this, alive = alive_](wxUpdateUIEvent& e) {
    if (!*alive) return;
    int command = FromWxId(e.GetId());
    if (command == 0) return;
    e.Enable(frame_.IsCommandEnabled(command));
    if (command == ID_VIEW_STATUS_BAR) e.Check(frame_.IsCommandChecked(command));
  });
  window_->Bind(wxEVT_CLOSE_WINDOW, [this, alive = alive_](wxCloseEvent& e) {
    if (!*alive) return;
    // While the frame is created it decides whether to close; afterwards the event is skipped so
    // wx destroys the window.
    if (!frame_.IsCreated()) {
      e.Skip();
      return;
    }
    e.Veto();
    frame_.OnCloseRequest();
  });
  window_->Bind(wxEVT_IDLE, [this, alive = alive_](wxIdleEvent& e) {
    // Skipped before the alive check, so other idle handlers run even after this peer is gone.
    e.Skip();  // others' idle work goes on
    if (!*alive) return;
    UpdateIndicators();
  });
  frame.SetFramePeer(this);
  window_->Centre();
  window_->Show(true);
}

WxFramePeer::~WxFramePeer() {
  *alive_ = false;
  // The frame is unhooked only if it still points at this peer.
  if (frame_.GetPeer() == this) frame_.SetFramePeer(nullptr);
  window_->Hide();
  window_->Destroy();
}

void WxFramePeer::BuildMenuBar() {
  auto* bar = new wxMenuBar;
  for (const MenuItem& popup : frame_.Menu().items) {
    bar->Append(BuildMenu(frame_, popup.items), FromUtf8(popup.label));
  }
  window_->SetMenuBar(bar);
  // Find the recent-file placeholder.
  std::function<bool(wxMenu*, const std::vector<MenuItem>&)> find =
      [&](wxMenu* menu, const std::vector<MenuItem>& items) {
        int pos = 0;
        for (const MenuItem& item : items) {
          if (item.recent_files) {
            recent_menu_ = menu;
            recent_position_ = pos;
            // Until RebuildRecentFiles runs, the placeholder itself is the one item of the run.
            recent_count_ = 1;
            return true;
          }
          if (!item.items.empty()) {
            wxMenuItem* sub = menu->FindItemByPosition(pos);
            if (sub && sub->GetSubMenu() && find(sub->GetSubMenu(), item.items)) return true;
          }
          ++pos;
        }
        return false;
      };
  // Top menus are searched in order and the first placeholder found wins.
  for (size_t i = 0; i < frame_.Menu().items.size(); ++i) {
    if (find(bar->GetMenu(i), frame_.Menu().items[i].items)) break;
  }
  RebuildRecentFiles();
}

void WxFramePeer::RebuildRecentFiles() {
  if (!recent_menu_) return;
  // Every removal is made at the same position, since each Destroy moves the next item there;
  // three entries at position 4 take three removals at position 4.
  for (int i = 0; i < recent_count_; ++i) {
    wxMenuItem* old = recent_menu_->FindItemByPosition(recent_position_);
    if (old) recent_menu_->Destroy(old);
  }
  const RecentFileList* recent = frame_.GetRecentFiles();
  int count = recent ? recent->GetSize() : 0;
  // An empty list leaves one disabled "Recent File" item holding the place, counted as one so the
  // next rebuild removes it.
  if (count == 0) {
    recent_menu_->Insert(recent_position_, ToWxId(ID_FILE_MRU_FIRST), "Recent File")->Enable(false);
    recent_count_ = 1;
    return;
  }
  for (int i = 0; i < count; ++i) {
    // Entry i answers to command ID_FILE_MRU_FIRST + i; its help is the first line of that
    // command's prompt.
    recent_menu_->Insert(recent_position_ + i, ToWxId(ID_FILE_MRU_FIRST + i),
                         FromUtf8(recent->MenuText(i)),
                         FromUtf8(FirstLine(frame_.CommandPrompt(ID_FILE_MRU_FIRST + i))));
  }
  recent_count_ = count;
}

void WxFramePeer::BuildToolBar() {
  const ToolbarTemplate* t = frame_.Toolbar();
  if (!t) return;
  wxToolBar* bar = window_->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  for (const ToolButton& b : t->buttons) {
    if (b.command == 0) {
      bar->AddSeparator();
      continue;
    }
    std::string prompt = frame_.CommandPrompt(b.command);
    std::string tip = frame_.CommandTooltip(b.command);
    // The tooltip serves as both label and short help; the long help, shown in the status bar, is
    // the prompt's first line.
    bar->AddTool(ToWxId(b.command), FromUtf8(tip), wxArtProvider::GetBitmap(ArtFor(b.art), wxART_TOOLBAR),
                 FromUtf8(tip), wxITEM_NORMAL);
    bar->SetToolLongHelp(ToWxId(b.command), FromUtf8(FirstLine(prompt)));
  }
  // Realize lays the added tools out; without it the bar shows none of them.
  bar->Realize();
}

void WxFramePeer::BuildAccelerators() {
  const AcceleratorTable* keys = frame_.Accelerators();
  if (!keys) return;
  // Keys shown in the menu are already bound by it (Ctrl+N there is New Project itself).
  std::vector<std::string> in_menu;
  CollectShortcuts(frame_.Menu().items, in_menu);
  std::vector<wxAcceleratorEntry> entries;
  for (const Accelerator& a : keys->keys) {
    if (a.key == KeyCode(Key::Return)) continue;  // Enter in the main window does nothing
    std::string text = ShortcutText(a);
    bool shown = false;
    // Empty text matches nothing, so accelerators that are not Ctrl plus a letter are always kept.
    for (const std::string& s : in_menu) shown = shown || (!text.empty() && s == text);
    if (shown) continue;
    int flags = wxACCEL_NORMAL;
    if (a.modifiers & mod::kCtrl) flags |= wxACCEL_CTRL;
    if (a.modifiers & mod::kShift) flags |= wxACCEL_SHIFT;
    if (a.modifiers & mod::kAlt) flags |= wxACCEL_ALT;
    entries.emplace_back(flags, WxKey(a.key), ToWxId(a.command));
  }
  // No table is set when every key was skipped.
  if (!entries.empty()) {
    window_->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
  }
}

void WxFramePeer::TitleChanged() { window_->SetTitle(FromUtf8(frame_.GetWindowText())); }

void WxFramePeer::ShowChanged() { window_->Show(frame_.IsWindowVisible()); }

void WxFramePeer::Repaint() { window_->Update(); }

void WxFramePeer::StatusChanged() {
  wxStatusBar* status = window_->GetStatusBar();
  if (!status) return;
  status->SetStatusText(FromUtf8(frame_.GetStatusText()), 0);
  if (status->IsShown() != frame_.IsStatusBarVisible()) {
    status->Show(frame_.IsStatusBarVisible());
    // A size event makes the frame lay its client area out again after the bar appears or goes.
    window_->SendSizeEvent();
  }
}

void WxFramePeer::CommandsChanged() {
  RebuildRecentFiles();
  // After the rebuild, UpdateWindowUI makes wx ask the frame again for every command's state.
  window_->UpdateWindowUI();
}

void WxFramePeer::UpdateIndicators() {
  wxStatusBar* status = window_->GetStatusBar();
  if (!status || !status->IsShown()) return;
  const int keys[] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};
  // Pane i + 1 shows indicators[i] while its lock key is on and nothing while it is off; at most
  // three panes, and no more than the frame has texts for.
  for (int i = 0; i < 3 && i < static_cast<int>(frame_.indicators.size()); ++i) {
    wxString want = wxGetKeyState(static_cast<wxKeyCode>(keys[i])) ? FromUtf8(frame_.indicators[i])
                                                                   : wxString();
    // A pane is set only when its text differs.
    if (status->GetStatusText(i + 1) != want) status->SetStatusText(want, i + 1);
  }
}

}  // namespace ui::wx
