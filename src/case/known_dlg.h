#pragma once
// CKnownDlg ("Known relations"): parent-child relations between case persons that hold in every
// alternative pedigree. Add enters a relation into the case engine (which deletes the pedigrees
// that contradict it; the user is told which were deleted) and Remove takes one out again.

#include "ui/dialog.h"

class ProjectData;

class CKnownDlg : public ui::Dialog {
 public:
  explicit CKnownDlg(ProjectData* project, ui::Window* parent = nullptr);

  // Refills both person lists (each with its prompt selected) and the relation list.
  void Fill();

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnAdd();
  void OnRemove();

  ProjectData* project_;
};
