#pragma once
// The frequency-database windows in the smoke run: over the application's own project, General
// DNA data (Ctrl+G) adds an allele system through the allele-system window with its options and
// mutation model editor, sets the mutation options of that system, and File > Advanced shows its
// mutation matrix in the viewer.

#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class DatabaseWindowsSmoke {
 public:
  // Called with each check: true when it held, else the text of what went wrong.
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit DatabaseWindowsSmoke(Expect expect) : expect_(std::move(expect)) {}

  // Works one of the database windows (and Advanced while this run uses it); false otherwise.
  bool Drive(ui::Dialog& d);
  // Runs the commands; the autopilot must hand each window to Drive first.
  void Run(ui::App& app);
  // The titles of the windows the run opens, in order, each followed by ";".
  static const char* ExpectedTitles();

 private:
  Expect expect_;
  bool running_ = false;
  int systems_before_ = 0;  // rows of the General DNA data list when it opens
};
