#pragma once
// CSimulationLimitDlg ("Simulation limits"): for a pedigree, an alternative and an LR threshold,
// the share of the simulations with the pedigree true whose LR against the alternative reached the
// threshold, and the share with the alternative true that did (the false positives). The LRs are
// counted on the natural scale from the simulation tables, whatever scale the results window shows.

#include <string>

#include "ui/dialog.h"

class ProjectData;

class CSimulationLimitDlg : public ui::Dialog {
 public:
  CSimulationLimitDlg(ProjectData* project, ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnPedigree();
  void OnUpdate();
  void OnCloseButton() { EndDialog(5); }

  ProjectData* project_;
  std::string threshold_ = "100";
  std::string result1_;
  std::string result2_;
  int pedigree_ = 0;
  int versus_ = 1;
};
