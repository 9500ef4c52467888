#pragma once
// CMissingAddUnidDlg ("DVI module - Add unidentified person(s) (PM)"): the first page of the DVI
// wizard. The user enters the unidentified samples (name, sex, DNA), imports them, compares them,
// runs a blind search over them, moves a sample into a reference family, and states the case
// size the DVI priors assume ("Use list": the number of samples). Next and Close store the size;
// Enter and Escape leave it as it was. The page edits the project's lists in place.

#include <string>

#include "ui/dialog.h"

class ProjectData;
struct ImportOptions;

class CMissingAddUnidDlg : public ui::Dialog {
 public:
  explicit CMissingAddUnidDlg(ui::Window* parent = nullptr);

  // Takes the project and the import option record, leaves person edit mode and runs the page.
  static int RunPage(ProjectData* project, CMissingAddUnidDlg* page, const ImportOptions* options,
                     ui::Window* parent = nullptr);
  // 1 after Next, else 0.
  int WizardResult() const { return wizard_result_; }

  void FillList();

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;
  void OnClose() override { Finish(false); }

 private:
  void OnAdd();
  void OnEditPerson();
  void OnRemove();
  void OnImport();
  void OnEditDna();
  void OnCompare();
  void OnMove();
  void OnBlindSearch();
  void OnUseList();
  void OnMale() { sex_ = 1; }
  void OnFemale() { sex_ = 0; }
  void OnNext() { Finish(true); }
  void OnCloseButton() { Finish(false); }
  // Stores the case size and the use-list flag, then ends the page.
  void Finish(bool next);
  void LeaveEditMode();
  void SetDnaColumnWidth();

  ProjectData* project_ = nullptr;
  const ImportOptions* options_ = nullptr;
  int wizard_result_ = 0;
  bool editing_ = false;
  int edited_ = -1;  // 0-based
  std::string name_ = "Enter name...";
  std::string size_ = "0";
  std::string count_line_;
  int use_list_ = 1;
  int sex_ = 1;
};
