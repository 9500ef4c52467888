#pragma once
// The case data windows in the smoke run: over the application's own project it adds an allele
// database, then works Persons, Known relations, Case-related DNA data (with the DNA entry
// dialogs, the DNA comparison and the database choice) and Advanced through their commands the
// way a user would, checking what each window shows.

#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class CaseWindowsSmoke {
 public:
  // Called with each check: true when it held, else the text of what went wrong.
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit CaseWindowsSmoke(Expect expect) : expect_(std::move(expect)) {}

  // Works one of the case windows; false for any other dialog.
  bool Drive(ui::Dialog& d);
  // Runs the commands; the autopilot must hand each window to Drive.
  void Run(ui::App& app);
  // The titles of the windows the run opens, in order, each followed by ";".
  static const char* ExpectedTitles();

 private:
  void DrivePersons(ui::Dialog& d);
  void DriveKnown(ui::Dialog& d);
  void DriveCaseDna(ui::Dialog& d);
  void DriveDnaEntry(ui::Dialog& d);
  // Over the child's two typings: Edit one, then Edit the other before Add (the question answered Yes).
  void SecondEdit(ui::Dialog& d);
  void DriveCompare(ui::Dialog& d);

  Expect expect_;
  int case_openings_ = 0;
  int compare_openings_ = 0;
};
