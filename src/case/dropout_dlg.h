#pragma once
// CDropoutDlg ("Dropout"): the lower limit, higher limit and step of the dropout probability that
// Calculate sweeps, and the file that receives the LR per dropout value.

#include "ui/dialog.h"

class ProjectData;

class CDropoutDlg : public ui::Dialog {
 public:
  explicit CDropoutDlg(ProjectData* project, ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;

  void OnCalculate();

 private:
  ProjectData* project_;
};
