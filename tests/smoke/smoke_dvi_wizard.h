#pragma once
// The DVI wizard in the smoke run: over the application's own project with a small DVI case
// added (three typed unidentified samples, one reference family with a template), Ctrl+L opens
// the unidentified persons page, which adds a sample, opens the DNA entry, the comparison, the
// move dialog and the blind search; Next leads to the reference families page, whose family
// editor opens the template editor of the reference pedigree and of the template; Add opens an
// empty family that Escape drops. The project is left as it was found.

#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class DviWizardSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit DviWizardSmoke(Expect expect) : expect_(std::move(expect)) {}

  bool Drive(ui::Dialog& d);
  void Run(ui::App& app);
  static const char* ExpectedTitles();

 private:
  Expect expect_;
  bool running_ = false;
  int family_runs_ = 0;
  int template_runs_ = 0;
};
