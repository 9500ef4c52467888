#pragma once
// The familial-searching windows in the smoke run: Tools > "Familial searching (Beta)" over the
// application's own project. On the database page a person is added and typed, the sample finder
// finds and views it; Next leads to the options page, where a reference profile is added and its
// known contributors are edited; "<- Prev" returns to the database page and the wizard ends on
// the options page's "&Close".

#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class FamilialWindowsSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit FamilialWindowsSmoke(Expect expect) : expect_(std::move(expect)) {}

  bool Drive(ui::Dialog& d);
  void Run(ui::App& app);
  static const char* ExpectedTitles();

 private:
  void DriveDatabasePage(ui::Dialog& d);
  void DriveOptionsPage(ui::Dialog& d);
  void DriveFind(ui::Dialog& d);
  void DriveKnown(ui::Dialog& d);
  void DriveDnaEntry(ui::Dialog& d);

  Expect expect_;
  bool running_ = false;
  int database_openings_ = 0;
  int options_openings_ = 0;
};
