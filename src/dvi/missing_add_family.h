#pragma once
// CMissingAddFamily ("DVI module - Add new reference family" / "... - Edit reference family"):
// one reference family's name, members (sex and DNA) and pedigrees. Member names are unique
// within the family ignoring letter case, as the project file finds them. Removing a member
// renumbers every pedigree's relations; pedigree relations are edited in the template editor.
// Close (button or close box) keeps the family and stores its name; Enter and Escape end the
// editor without storing the name, and the kept flag stays clear.

#include <string>

#include "ui/dialog.h"

class ProjectData;
struct ImportOptions;
struct ReferenceFamily;

class CMissingAddFamily : public ui::Dialog {
 public:
  explicit CMissingAddFamily(ui::Window* parent = nullptr);

  // Runs the editor on family `position` (1-based) of the project's reference families; edit mode
  // shows the family's name, add mode "Reference family <position>". Returns the end code.
  static int RunForFamily(ProjectData* project, const ImportOptions* options, bool edit, int position,
                          CMissingAddFamily* editor);
  bool IsKept() const { return kept_; }

  void FillLists();

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;
  void OnClose() override;

 private:
  void OnAddPerson();
  void OnEditPerson();
  void OnRemovePerson();
  void OnImport();
  void OnEditDna();
  void OnAddPedigree();
  void OnEditPedigree();
  void OnRemovePedigree();
  void OnMale() { sex_ = 1; }
  void OnFemale() { sex_ = 0; }
  void OnCloseButton();
  void LeaveEditMode();
  void SetDnaColumnWidth();
  ReferenceFamily* Family() const;

  ProjectData* project_ = nullptr;
  const ImportOptions* options_ = nullptr;
  bool edit_ = false;
  int position_ = 0;
  bool kept_ = false;
  bool editing_person_ = false;
  int edited_ = 0;  // 0-based
  std::string family_name_;
  std::string person_name_ = "Enter name...";
  int sex_ = 1;
};
