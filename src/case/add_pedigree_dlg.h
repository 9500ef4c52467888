#pragma once
// CAddPedigreeDlg ("Add Pedigree" / "Edit Pedigree"): one alternative pedigree of the case: its
// name, its own parent-child relations (named and extra persons), its direct (identity)
// relations between named persons, and, through CAddExtraPersonsDlg ("Extra persons"), its
// extra males and females. Relations and extra persons change record and engine pedigree at once;
// the name waits for Close, Extra persons or the close box. Known relations are shown, not edited.

#include <string>
#include <utility>
#include <vector>

#include "ui/dialog.h"

class ProjectData;
struct PedigreeRecord;

class CAddPedigreeDlg : public ui::Dialog {
 public:
  explicit CAddPedigreeDlg(ProjectData* project, ui::Window* parent = nullptr);

  // position -1: Add, for the last record; else Edit of record `position` (1-based).
  int RunForPedigree(bool edit, int position);
  // The record's relations differ from those it had when editing started (pairs only; the
  // direct flag is not compared).
  bool RelationsChanged() const;
  void FillRelations();

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;
  void OnClose() override;

  void OnAddRelation();
  void OnRemoveRelation();
  void OnEditRelation();
  void OnExtraPersons();
  void OnCloseButton();

 private:
  PedigreeRecord* Record() const;
  // The name of person position p (0-based) of this pedigree.
  std::string PersonName(int p) const;
  int NamedCount() const;
  bool NameTakenByOther(const std::string& name) const;

  ProjectData* project_;
  bool edit_ = false;
  int position_ = 0;
  std::vector<std::pair<int, int>> snapshot_;
  std::string name_;
};

class CAddExtraPersonsDlg : public ui::Dialog {
 public:
  CAddExtraPersonsDlg(ProjectData* project, PedigreeRecord* record, ui::Window* parent = nullptr);

  void FillList();

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;

  void OnAddMale();
  void OnAddFemale();
  void OnRemove();

 private:
  ProjectData* project_;
  PedigreeRecord* record_;
};
