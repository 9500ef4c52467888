#pragma once
// The host tests run dialogs on. Constructing one installs it as the current host (the
// previous one comes back when it is destroyed). Modal dialogs, message boxes and file
// dialogs take their answers from script(); everything shown is recorded in transcript().
// Call Finish() at the end of a test: it fails (ScriptFailure) when script steps are left.

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/host.h"
#include "ui/headless/driver.h"
#include "ui/headless/script.h"
#include "ui/headless/transcript.h"

namespace ui::headless {

// Settings kept in memory.
class MemoryProfileStore : public ProfileStore {
 public:
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  void Remove(const std::string& section, const std::string& key) override;
  void Flush() override { ++flushes; }
  std::map<std::pair<std::string, std::string>, std::string> values;
  int flushes = 0;
};

class HeadlessHost : public Host {
 public:
  HeadlessHost();
  ~HeadlessHost() override;

  Script& script() { return script_; }
  Transcript& transcript() { return transcript_; }
  MemoryProfileStore& settings() { return settings_; }
  void SetNow(std::time_t now) { now_ = now; }
  // Throws ScriptFailure naming the steps left over.
  void Finish();

  // The modeless windows open now, oldest first.
  std::vector<Dialog*> OpenWindows() const { return modeless_; }
  Frame* MainFrame() const { return frame_; }
  bool QuitPosted() const { return quit_posted_; }
  int QuitCode() const { return quit_code_; }
  // The command a pop-up menu answers with (0: dismissed).
  int popup_answer = 0;
  // Called whenever a modeless window takes its waiting input (Dialog::PumpInput): a test
  // clicks the window's Cancel here, as a user would during a long loop.
  std::function<void(Dialog&)> on_take_input;

  int RunModal(Dialog& dialog) override;
  bool CreateModeless(Dialog& dialog, Window* owner) override;
  void DestroyModeless(Dialog& dialog) override;
  int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                     unsigned type) override;
  FileAnswer AskFile(Window* owner, const FileRequest& request) override;
  bool OpenShell(const std::string& target) override;
  // Targets the system "cannot open" (OpenShell answers false for them).
  std::vector<std::string> shell_failures;
  ProfileStore& Settings() override { return settings_; }
  std::time_t Clock() override { return now_; }
  void CreateFrame(Frame& frame) override;
  void DestroyFrame(Frame& frame) override;
  int PopupMenu(Frame& frame, const MenuTemplate& menu, int x, int y) override;
  void PrintView(Frame& frame, PrintJob job) override;
  void PostQuit(int code) override;
  void Fault(const std::string& what) override;

 private:
  class Peers;
  Host* previous_;
  Script script_;
  Transcript transcript_;
  MemoryProfileStore settings_;
  std::time_t now_ = 1700000000;  // a fixed moment, so dated output is reproducible
  std::vector<Dialog*> modeless_;
  std::map<const void*, std::unique_ptr<Peers>> peers_;
  std::map<const ControlModel*, std::unique_ptr<ControlPeer>> recorders_;
  Frame* frame_ = nullptr;
  bool quit_posted_ = false;
  int quit_code_ = 0;
  bool finished_ = false;
};

}  // namespace ui::headless
