#pragma once
// CSimulationDlg ("Simulation"): the user chooses which case persons are typed in the simulated
// data sets, the number of simulations and the seed, asks for the raw data files, runs the
// simulation with a progress window that can cancel it, and opens its results.

#include <string>

#include "ui/dialog.h"

class ProjectData;

class CSimulationDlg : public ui::Dialog {
 public:
  explicit CSimulationDlg(ProjectData* project, ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void RefillLists();
  void OnInclude();
  void OnExclude();
  void OnRandomSeed();
  void OnToggle() {}
  void OnSimulate();
  void OnResults();
  void OnCloseButton() { EndDialog(5); }
  // Sets the will-be-genotyped flag of the (row + 1)-th person whose flag is `from`.
  void MovePerson(int row, bool from, bool to);

  ProjectData* project_;
  std::string number_;
  std::string options_text_ = "Options";
  std::string number_text_ = "Number of simulations";
  std::string seed_text_ = "Seed";
  int save_raw_ = 0;
  int all_markers_ = 1;
  int random_seed_ = 0;
};

// The simulation dialog over the project, run modally and deleted (the pedigrees window's Simulate
// once its checks passed).
void OpenSimulationDialog(ProjectData& project, ui::Window* parent);
// The pedigrees window's checks, then the simulation dialog. The messages are the refusals of a
// case that cannot be simulated.
void RunSimulationFromPedigrees(ProjectData& project, ui::Window* parent);
