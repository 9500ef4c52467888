#pragma once
// CParametersDlg ("Set Parameters"): theta, the prior parameters (generation parameter, maximum
// generations, inbreeding, promiscuity) and the switch "Use Case-specific DNA data" of the
// project's calculation parameters. Save marks the results stale.

#include <string>

#include "ui/dialog.h"

class ProjectData;

class CParametersDlg : public ui::Dialog {
 public:
  explicit CParametersDlg(ProjectData* project, ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;

  void OnSave();
  void OnYes();
  void OnNo();

 private:
  ProjectData* project_;
  int use_case_dna_ = 1;
};
