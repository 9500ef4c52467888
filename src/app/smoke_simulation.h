#pragma once
// Simulation in the smoke run: over the smoke case entered into its engines, the simulation
// dialog includes the three persons, runs 100 simulations with the progress window, and opens the
// results, the column choice and the LR limits; each window closes again.

#include <functional>
#include <string>

namespace ui {
class Dialog;
class Window;
}  // namespace ui

class SimulationSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  using Shown = std::function<void(ui::Dialog&)>;
  SimulationSmoke(Expect expect, Shown shown) : expect_(std::move(expect)), shown_(std::move(shown)) {}

  // Works one of the windows of this run while it runs; false otherwise.
  bool Drive(ui::Dialog& d);
  void Run(ui::Window* owner);
  // The titles of the windows the run opens, in order, each followed by ";".
  static std::string ExpectedTitles();

 private:
  Expect expect_;
  Shown shown_;
  bool running_ = false;
};
