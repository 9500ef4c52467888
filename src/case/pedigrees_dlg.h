#pragma once
// CPedigreesDlg ("Pedigrees"): the alternative pedigrees of the case with their results. From
// here pedigrees are generated, added, edited and removed, the parameters and included systems
// set, the calculation run and its results scaled, sorted, viewed and saved. Every change goes to
// the project's pedigree records and to the case engine's pedigree set, kept in the same order.
// The included-systems window is the one modeless window it owns; it closes with this window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "case/display_dlg.h"
#include "case/pedigree_calculation.h"
#include "ui/dialog.h"

class ProjectData;
class CIncludedSystemsDlg;

class CPedigreesDlg : public ui::Dialog, public ResultColumnsOwner {
 public:
  // The Simulate button's work once its checks pass. The simulation's library is built after
  // this one, so whoever makes the window hands it over; without one the window says that the
  // simulation is not available.
  using SimulationOpener = std::function<void(ProjectData&, ui::Window*)>;

  CPedigreesDlg(ProjectData* project, SimulationOpener simulate, ui::Window* parent = nullptr);
  ~CPedigreesDlg() override;

  // Rebuilds the rows (with results when they are available) and the pedigree count.
  void RefreshPedigreeList();
  // Inserts result column `kind` (1 prior, 2 posterior, 3 LR, 4 ln likelihood) at the place its
  // switch gives it, then refreshes. The caller sets the switch first.
  void InsertResultColumn(int kind);
  // Generate's work: the engine's new pedigrees become records "Ped n"; results become stale.
  void GeneratePedigrees(int extra_females, int extra_males);
  // The included-systems window's Close: LRs and posteriors again from the stored likelihoods.
  void RecomputeResults();
  // The included-systems window was closed with Close: forget it (it is destroyed later, outside
  // its own handler) and refresh the list.
  void IncludedSystemsClosed();
  // Worker threads of Calculate (0: one per processor); tests choose.
  void SetThreadCount(int threads) { threads_ = threads; }
  CIncludedSystemsDlg* IncludedSystemsWindow() const { return included_.get(); }

  // The result-columns dialog's view of the pedigree list.
  ui::ListView ResultList() override;
  void RefillResultList() override { RefreshPedigreeList(); }
  void InsertOwnResultColumn(int kind) override { InsertResultColumn(kind); }

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;
  void OnCancel() override;
  void OnClose() override;

  void OnGenerate();
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnRemoveAll();
  void OnParameters();
  void OnIncludedSystems();
  void OnDisplay();
  void OnSimulate();
  void OnCalculate();
  void OnScale();
  void OnSort();
  void OnViewResult();
  void OnSaveResults();

 private:
  // The selection mark names no row (also when the list is empty).
  bool NothingSelected();
  // Every command that reads the case's results asks this first: when they are not current (never
  // calculated, or withdrawn by a change they depend on) it says that they must be calculated and
  // returns true; the command then writes and changes nothing.
  bool RefusedWithoutCurrentResults();
  // Asks "Save project before calculations?" and saves; false when the calculation must stop.
  bool SaveBeforeCalculation();
  // The sweep settings before a computation under dropout.
  void RunDropoutDialog();
  // The computation (under dropout for the given persons, else the engine's) behind the progress
  // window, which names the pedigree and marker being computed and whose Cancel stops it
  // (cancelled set, nothing delivered).
  PedigreeComputation ComputeWithProgress(const std::vector<int>* dropout_persons);
  void CloseIncludedSystems();

  ProjectData* project_;
  SimulationOpener simulate_;
  std::unique_ptr<CIncludedSystemsDlg> included_;
  std::unique_ptr<CIncludedSystemsDlg> retired_;  // closed, awaiting destruction
  int threads_ = 0;
};
