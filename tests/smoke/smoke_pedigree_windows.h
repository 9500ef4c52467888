#pragma once
// The pedigrees window in the smoke run: over the case the case-window run entered (mother,
// child, alleged father, typed at two systems) it opens Case > Pedigrees, generates the
// pedigrees, adds one, works the parameters, result-columns, included-systems and extra-person
// dialogs, calculates, scales, sorts and views a result, checking what the list shows, and
// calculates once more with the child marked for dropout, through the dropout range dialog.

#include <filesystem>
#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui
class ProjectData;

class PedigreeWindowsSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  using Shown = std::function<void(ui::Dialog&)>;
  PedigreeWindowsSmoke(Expect expect, Shown shown) : expect_(std::move(expect)), shown_(std::move(shown)) {}

  // Works one of the pedigree windows; false for any other dialog.
  bool Drive(ui::Dialog& d);
  // Runs the command; the autopilot must hand each window to Drive.
  void Run(ui::App& app);
  static const char* ExpectedTitles();

 private:
  void DrivePedigrees(ui::Dialog& d);
  void DriveAddPedigree(ui::Dialog& d);
  void DriveDropout(ui::Dialog& d);
  void CalculateUnderDropout(ui::Dialog& pedigrees);

  Expect expect_;
  Shown shown_;
  bool running_ = false;  // the windows are this run's only while it runs
  ProjectData* project_ = nullptr;
  std::filesystem::path sweep_file_;  // where the dropout range's LRs go
};
