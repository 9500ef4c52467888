#pragma once
// Simulation in the smoke run: the pedigrees window's Simulate (while armed) opens the simulation
// dialog, which includes the three case persons, runs 100 simulations with the progress window and
// opens the results, the column choice and the LR limits; each window closes again. Run shows the
// progress window with its Cancel button on its own.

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
  // While armed, the simulation windows are worked when they open.
  void Arm(bool on) { running_ = on; }
  void Run(ui::Window* owner);
  // The titles of the windows the run opens, in order, each followed by ";".
  static std::string ExpectedTitles();

 private:
  Expect expect_;
  Shown shown_;
  bool running_ = false;
};
