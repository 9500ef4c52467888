#pragma once
// The smoke run's walk over the main window's commands. The program was started with the
// example case; every command of the menus and the accelerator table that is enabled runs once,
// as a user picks it, and whatever it opens (a window, a question, a file dialog, a print
// window, a help document) is answered and closed again. Then the project commands: a case
// notes edit, Open answered Cancel at its save question, the recent file (the example case
// again), Open with its file dialog cancelled, New Project with and without the save question.
// It ends with the empty project the rest of the smoke run works on; Exit comes last of all, its
// save question answered Cancel once, then No.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ui/services.h"

namespace ui {
class App;
class Dialog;
class Frame;
}  // namespace ui

class CommandWalkSmoke {
 public:
  // Called with each check: true when it held, else the text of what went wrong.
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit CommandWalkSmoke(Expect expect) : expect_(std::move(expect)) {}

  // While the walk runs: closes any window a command opened (true); false otherwise.
  bool Drive(ui::Dialog& d);
  // The walk; installs the host's message, file, print and shell pilots while it runs.
  void Run(ui::App& app);
  // File > Exit, the last command of the smoke run, over unsaved work: the save question's Cancel
  // keeps the program running; then its No ends it.
  void Exit(ui::App& app);

 private:
  void RunCommand(ui::Frame& frame, int id, const std::string& expected_first);
  int AnswerMessage(const std::string& text, unsigned type);
  ui::FileAnswer AnswerFile(const ui::FileRequest& request);
  bool OpenDocument(const std::string& target);
  void EditCaseNotes(ui::Frame& frame, const std::string& note);

  Expect expect_;
  bool running_ = false;
  bool closing_ = false;             // a window is being closed
  bool case_dna_worked_ = false;     // the case DNA window opened its entry and comparison
  std::vector<std::string> opened_;  // what the running command opened, in order
  int save_answer_ = 0;              // the answer to a save question (IDNO, IDCANCEL)
  std::string note_;                 // typed into Case notes when not empty, else Cancel
};
