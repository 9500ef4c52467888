#pragma once
// The interface both backends implement: the headless host for tests and the wx host for
// the real program. Windows never call it directly; Dialog, Frame and the services do.

#include <ctime>
#include <functional>
#include <string>

#include "ui/host_requests.h"
#include "ui/profile.h"

namespace ui {

class Dialog;
class Frame;
class Window;
struct MenuTemplate;

class Host {
 public:
  virtual ~Host() = default;

  // Runs a dialog modally: BeginRun, show, handle input until the end is marked, FinishRun.
  virtual int RunModal(Dialog& dialog) = 0;
  virtual bool CreateModeless(Dialog& dialog, Window* owner) = 0;
  virtual void DestroyModeless(Dialog& dialog) = 0;

  virtual int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                             unsigned type) = 0;
  virtual FileAnswer AskFile(Window* owner, const FileRequest& request) = 0;
  // False when the system could not open the target.
  virtual bool OpenShell(const std::string& target) = 0;
  virtual ProfileStore& Settings() = 0;
  virtual std::time_t Clock() = 0;

  // The main window.
  virtual void CreateFrame(Frame& frame) = 0;
  virtual void DestroyFrame(Frame& frame) = 0;
  // A pop-up menu at a screen position; the chosen command or 0.
  virtual int PopupMenu(Frame& frame, const MenuTemplate& menu, int x, int y) = 0;
  // The platform's printing of the main window's (empty) view: print, preview or printer set-up.
  virtual void PrintView(Frame& frame, PrintJob job) = 0;
  // Ends the message loop once the current handler returns.
  virtual void PostQuit(int code) = 0;

  // A scripted run's picture of an open window as it is now, named `name` (hosts that take no
  // pictures ignore it).
  virtual void Picture(const Window& window, const std::string& name) {
    (void)window;
    (void)name;
  }

  // A program fault (a control id a dialog does not have, ...). Tests fail on it.
  virtual void Fault(const std::string& what) = 0;

  // Called with every modal dialog once it is shown; returns true when it drove the dialog.
  // Lets a scripted run (the smoke test) answer real windows.
  std::function<bool(Dialog&)> autopilot;

  // A scripted run answers the program's other windows too, each once it shows: a message
  // box (the button pressed), a file dialog (the answer), a print window (closed again). A
  // document or page to open under shell_pilot is only handed to it, not opened.
  std::function<int(const std::string& text, unsigned type)> message_pilot;
  std::function<FileAnswer(const FileRequest& request)> file_pilot;
  std::function<void(PrintJob job)> print_pilot;
  std::function<bool(const std::string& target)> shell_pilot;
};

Host& CurrentHost();          // a fault when none is installed
Host* CurrentHostOrNull();
void SetCurrentHost(Host* host);

}  // namespace ui
