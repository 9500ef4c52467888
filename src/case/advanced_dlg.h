#pragma once
// CAdvancedDlg ("Advanced", File > Advanced): project-wide options the other windows do not
// show: decimals of LR output, the logistic dropout model (Beta0, Beta1), the dropout sweep,
// quick search with its allowed mismatches, what the simulation saves, the forced minor allele
// frequency, the project mode, and the typing error, dropout probability and drop-in parameter of
// the calculation parameters. Save checks and stores the values in order: a check that fails
// shows its message and keeps the dialog open, with what the earlier steps stored kept. Close
// asks "Close without saving?".
//
// "View mutation matrix" opens the mutation matrix viewer, which lives with the database windows
// (built after this library): whoever makes the window hands the viewer over; without one the
// button is greyed.

#include <functional>
#include <string>

#include "ui/dialog.h"

class ProjectData;

class CAdvancedDlg : public ui::Dialog {
 public:
  // Runs the mutation matrix viewer over the project, modally.
  using MatrixViewer = std::function<void(ProjectData& project, ui::Window* parent)>;

  explicit CAdvancedDlg(MatrixViewer view_matrix, ui::Window* parent = nullptr);
  void SetProject(ProjectData* project) { project_ = project; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;
  void OnCancel() override;  // Escape asks as Close does
  void OnClose() override;   // the close box too

 private:
  void OnUseLogistic();
  void OnSweep();
  void OnQuickSearch();
  void OnForceMinor();
  void OnViewMatrix();
  void OnSave();
  void OnCloseButton();
  // Reads a probability for step 9 to 11 of Save; false (after the message) when refused.
  bool ReadProbability(const std::string& text, const char* what, double& value);

  MatrixViewer view_matrix_;
  ProjectData* project_ = nullptr;
  std::string decimals_;
  std::string mismatches_;
  std::string beta0_;
  std::string beta1_;
  std::string typing_error_;
  std::string dropout_;
  std::string drop_in_;
  int use_logistic_ = 0;
  int sweep_ = 0;
  int quick_search_ = 0;
  int save_genotypes_ = 0;
  int save_complete_ = 0;
  int force_minor_ = 0;
  int mode_ = 0;
};
