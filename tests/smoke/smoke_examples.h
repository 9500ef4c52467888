#pragma once
// The shipped example projects in the smoke run: each is opened with File > Open and its tool run
// through the tool's own windows, as the user guide walks them: the paternity case calculated
// without and with theta, blind search over the blind-search
// example, the familial-searching wizard over the profile database, the DVI wizard with its search,
// sort, DNA comparison, match confirmation and report, the simulation from the pedigrees window of
// the missing-person case, and database creation from the typed samples (data check, statistics,
// Create). Every window is pictured once it shows what the guide describes. New Project ends it,
// so the run goes on with an empty project as before.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ui {
class App;
class Dialog;
class Frame;
}  // namespace ui

class ExamplesSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  using Shown = std::function<void(ui::Dialog&)>;
  // examples: the folder of the example projects.
  ExamplesSmoke(Expect expect, Shown shown, std::filesystem::path examples)
      : expect_(std::move(expect)), shown_(std::move(shown)), examples_(std::move(examples)) {}

  // Installs its own pilots while it runs and puts the caller's back afterwards.
  void Run(ui::App& app);

 private:
  bool Drive(ui::Dialog& d);
  void DrivePaternity(ui::Dialog& d);
  void DriveBlindSearch(ui::Dialog& d);
  void DriveFamilialSearch(ui::Dialog& d);
  void DriveDviResults(ui::Dialog& d);
  void DriveSimulationResults(ui::Dialog& d);
  void DriveCreateDatabase(ui::Dialog& d);
  int Answer(const std::string& text);
  // File > Open of the example, answered No at the save question.
  bool OpenExample(ui::App& app, const std::string& name);
  void Command(ui::Frame& frame, int id, const std::string& what);

  Expect expect_;
  Shown shown_;
  std::filesystem::path examples_;
  std::filesystem::path scratch_;
  std::string open_path_;               // what the next open-file dialog answers
  std::string step_;                    // the example being worked, for the messages
  std::vector<std::string> seen_;       // the windows worked, in order
  int scan_windows_ = 0;                // blind-search result windows opened
};
