#pragma once
// The DVI results windows in the smoke run: over the application's own project, with two
// unidentified persons and one reference family added, the results window runs the DVI search
// (match limit 2), opens the confirmation of a match with its report options (cancelled), runs a
// Parent-Child quick scan, sorts, switches the columns, views a match, writes the DVI report and
// the match list, applies a threshold; after an edit of a victim's typing, View match says the
// list is stale (the new search it offers is declined); then it closes. The DVI data are taken
// out again afterwards.

#include <filesystem>
#include <functional>
#include <string>

class ProjectData;

namespace ui {
class App;
class Dialog;
}  // namespace ui

class DviResultsSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit DviResultsSmoke(Expect expect) : expect_(std::move(expect)) {}

  bool Drive(ui::Dialog& d);
  void Run(ui::App& app);
  static const char* ExpectedTitles();

 private:
  Expect expect_;
  bool running_ = false;
  int limit_runs_ = 0;
  int stale_messages_ = 0;
  ProjectData* project_ = nullptr;
  std::filesystem::path folder_;
};
