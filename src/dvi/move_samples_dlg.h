#pragma once
// CMoveSamplesDlg ("Move sample(s)"): moves unidentified samples into a chosen reference family,
// for a sample that turns out to be a relative's reference sample. The samples move whole (see
// MoveSamplesToFamily); "Add new family..." is offered but cannot be chosen to move into.

#include <vector>

#include "ui/dialog.h"

class ProjectData;

class CMoveSamplesDlg : public ui::Dialog {
 public:
  // positions: 0-based positions in the project's unidentified persons.
  CMoveSamplesDlg(ProjectData* project, std::vector<int> positions, ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnMove();
  void OnCancelButton() { EndDialog(ui::IDCANCEL); }

  ProjectData* project_;
  std::vector<int> positions_;
};
