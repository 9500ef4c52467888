#pragma once
// The host of the real program: wxWidgets 3.2 windows for dialogs, message boxes, file
// dialogs and the main window, settings in a file of the user's configuration folder.
// Modal runs are nested event loops that disable only the owner, so a modeless window
// stays usable.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/host.h"

class wxDialog;
class wxWindow;
class wxFileConfig;

namespace ui {
class App;
}

namespace ui::wx {

class WxDialogPeer;
class WxFramePeer;

class WxHost : public Host {
 public:
  WxHost();
  ~WxHost() override;

  // Starts wx, runs app.InitInstance, then `after_start` (if any) once the message loop
  // runs, the loop itself, and app.ExitInstance. The process exit code.
  int Run(App& app, int argc, char** argv, std::function<void()> after_start = {});

  int RunModal(Dialog& dialog) override;
  bool CreateModeless(Dialog& dialog, Window* owner) override;
  void DestroyModeless(Dialog& dialog) override;
  int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                     unsigned type) override;
  FileAnswer AskFile(Window* owner, const FileRequest& request) override;
  bool OpenShell(const std::string& target) override;
  ProfileStore& Settings() override;
  // Settings kept in `store` instead of the user's file (set before Run): a scripted run keeps
  // its own, so the user's recent-file list stays as it was.
  void UseSettings(std::unique_ptr<ProfileStore> store) { settings_ = std::move(store); }
  std::time_t Clock() override;
  void CreateFrame(Frame& frame) override;
  void DestroyFrame(Frame& frame) override;
  int PopupMenu(Frame& frame, const MenuTemplate& menu, int x, int y) override;
  void PrintView(Frame& frame, PrintJob job) override;
  void PostQuit(int code) override;
  void Fault(const std::string& what) override;
  void Picture(const Window& window, const std::string& name) override;

  // Set by scripted runs: the layout of every window is checked as it opens, and each
  // problem (overlapping controls, a text that does not fit) is a program fault.
  bool check_layout = false;
  // Set by scripted runs: a PNG picture of every window they open is written to this folder,
  // numbered in the order the windows open and named after their titles.
  std::string picture_folder;
  // A picture of the main window with menu `menu` of its menu bar open; false with the reason.
  bool SaveMenuPicture(int menu, const std::string& path, std::string& error);
  // Top-level windows still shown besides the main window.
  int OpenWindowCount() const;

  // Called by the wx application object.
  bool Start();
  int Finish();

 private:
  wxWindow* WxWindowOf(const Window* window) const;
  wxWindow* OwnerFor(const Window* owner) const;
  void CheckLayout(const Dialog& dialog, const WxDialogPeer& peer);
  // Writes the picture of a window a scripted run opened (nothing without picture_folder).
  void TakePicture(wxWindow* window, const std::string& title);
  // Runs a generic (scriptable) dialog modally: once shown, its picture is taken, `answer`
  // gives its end code, and it ends with that code.
  int RunAnswered(wxDialog& dialog, const std::string& title, const std::function<int()>& answer);

  App* app_ = nullptr;
  std::function<void()> after_start_;
  std::map<const Window*, WxDialogPeer*> dialogs_;
  std::vector<WxDialogPeer*> modal_stack_;  // innermost last
  std::map<const Window*, std::unique_ptr<WxDialogPeer>> modeless_;
  std::unique_ptr<WxFramePeer> frame_;
  const Frame* frame_model_ = nullptr;
  std::unique_ptr<ProfileStore> settings_;
  int exit_code_ = 0;
  int pictures_ = 0;
};

}  // namespace ui::wx
