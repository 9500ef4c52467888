#pragma once
// An identity case in the smoke run: over the empty project the examples leave, a stain and a
// suspect typed alike at two allele systems; the pedigrees window adds "Same person", in which the
// two are joined by a direct (identity) relation, and "Unrelated", calculates, and checks the LR
// against the value by hand, then shows the per-system result. New Project ends it, so the run
// goes on with an empty project as before.

#include <functional>
#include <string>
#include <vector>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class IdentityCaseSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  using Shown = std::function<void(ui::Dialog&)>;
  IdentityCaseSmoke(Expect expect, Shown shown) : expect_(std::move(expect)), shown_(std::move(shown)) {}

  // Installs its own pilots while it runs and puts the caller's back afterwards.
  void Run(ui::App& app);

 private:
  bool Drive(ui::Dialog& d);
  void DrivePedigrees(ui::Dialog& d);
  void DriveAddPedigree(ui::Dialog& d);

  Expect expect_;
  Shown shown_;
  int added_ = 0;                  // pedigrees added through the add dialog
  std::vector<std::string> seen_;  // the windows worked, in order
};
