#pragma once
// The answers a test gives, in the order the program will ask:
//   host.script().dialog("Pedigrees", [](Driver& d) { d.click(IDC_ADD); d.close(); });
//   host.script().message("Save project before calculations?").answer(IDNO);
//   host.script().file().choose("/tmp/case.gnr");   // or .cancel()
// Each modal dialog, message box and file dialog takes the next step; one that does not
// match (or comes when no step is left) fails the test, naming what appeared.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/headless/script_failure.h"

namespace ui::headless {

class Driver;

class Script;

struct Step {
  virtual ~Step() = default;
  virtual std::string Describe() const = 0;
};

struct DialogStep : Step {
  std::string title;      // matched against the title after OnInitDialog
  int template_id = 0;    // used when title is empty
  std::function<void(Driver&)> drive;
  std::string Describe() const override;
};

struct MessageStep : Step {
  std::string text;
  std::string caption;    // checked when not empty
  int reply = 0;          // 0: the first button of the box
  Script* script = nullptr;
  // The button to press; returns the script for chaining.
  Script& answer(int button);
  // Escape (or the box's close box) instead of a button: the box answers what the platform gives
  // for a box closed without an answer (ClosedMessageBoxAnswer).
  Script& escape();
  bool escaped = false;
  MessageStep& expect_caption(std::string c);
  std::string Describe() const override;
};

struct FileStep : Step {
  bool cancelled = false;
  std::vector<std::string> paths;
  Script* script = nullptr;
  Script& choose(std::string path);
  Script& choose(std::vector<std::string> several);
  Script& cancel();
  std::string Describe() const override;
};

class Script {
 public:
  Script& dialog(std::string title, std::function<void(Driver&)> drive);
  Script& dialog(int template_id, std::function<void(Driver&)> drive);
  MessageStep& message(std::string text);
  FileStep& file();

  bool empty() const { return steps_.empty(); }
  // A description of the steps not taken, empty when all were.
  std::string Leftover() const;
  // The next step, removed; null when none is left.
  std::unique_ptr<Step> Next();
  void Clear() { steps_.clear(); }

 private:
  std::deque<std::unique_ptr<Step>> steps_;
};

}  // namespace ui::headless
