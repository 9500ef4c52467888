#pragma once
// CSimulationResultsDlg ("Simulation results"): the LR distributions of the last simulation run,
// for every ordered pair of pedigrees and each true pedigree of the pair, with the statistics the
// column switches choose, on the natural scale or as log10(LR); it saves the LRs of a two-pedigree
// case, opens the LR limits and writes the report. CSimulationDisplayDlg ("Display") switches the
// statistics columns.

#include <string>
#include <vector>

#include "ui/dialog.h"

class ProjectData;
struct CalculationParameters;

class CSimulationResultsDlg : public ui::Dialog {
 public:
  CSimulationResultsDlg(ProjectData* project, ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

  // Rebuilds the list from the tables for the numerator chosen in the combo.
  void RefillList();
  // The list position of statistic k (0 Median .. 8 Stdev, the window's order) when switched on.
  int ColumnPosition(int k) const;
  // Switches statistic k on or off: the column is inserted (and the list refilled) or deleted.
  void SwitchColumn(int k, bool on);
  bool UsesLog10() const { return use_log10_; }

 private:
  void OnNumerator() { RefillList(); }
  void OnLog10();
  void OnDisplay();
  void OnLimit();
  void OnReport();
  void OnSaveData();
  void OnCloseButton() { EndDialog(5); }

  ProjectData* project_;
  CalculationParameters* settings_;
  bool use_log10_ = false;
  int log10_box_ = 0;
  std::string label_text_ = "Numerator (LR)";
  std::vector<double> scratch_;  // the values of one pair, reused by every refill
};

class CSimulationDisplayDlg : public ui::Dialog {
 public:
  CSimulationDisplayDlg(CSimulationResultsDlg* parent, CalculationParameters* settings);
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnBox(int id);
  void OnCloseButton() { EndDialog(5); }

  CSimulationResultsDlg* results_;
  CalculationParameters* settings_;
  int boxes_[9] = {};
};

// The statistics in the window's column order: Median, Mean, Max, Min, 99%, 95%, 5%, 1%, Stdev.
int* StatisticSwitch(CalculationParameters& settings, int k);
const char* StatisticHeading(int k);
