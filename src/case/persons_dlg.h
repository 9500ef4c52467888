#pragma once
// CPersonsDlg ("Persons"): the named persons of the case with sex, year of birth and the is-child
// flag. Add appends a person (or, while editing, stores the change as "Change"), Edit takes a
// person into the editors, Remove deletes the selected persons with every relation that involves
// them. Every change goes through the case edit functions into the case engine. A removal or an
// edit that would take relations or pedigrees with it asks first, naming them; No changes nothing.

#include <string>

#include "ui/dialog.h"

class ProjectData;

class CPersonsDlg : public ui::Dialog {
 public:
  explicit CPersonsDlg(ProjectData* project, ui::Window* parent = nullptr);

  // Refills the person list and the database list.
  void FillPersonList();

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnMale();
  void OnFemale();
  void LeaveEditMode();
  // The year of the year text: -1 when empty; false (after a message) for text that is no year.
  bool ReadYear(int& year);

  ProjectData* project_;
  std::string name_ = "Enter name...";
  std::string year_;
  int sex_ = 0;        // 1 male, 0 female
  int is_child_ = 0;
  bool editing_ = false;
  int edited_ = 0;     // 1-based position of the person being edited
};
