#pragma once
// CMissingAddRefDlg ("DVI module - Add reference families (AM)"): the second page of the DVI
// wizard: the reference families, added and edited in the family editor or imported from
// reference-family tables, keyword files and CODIS XML exports.

#include <string>

#include "ui/dialog.h"

class ProjectData;
struct ImportOptions;

class CMissingAddRefDlg : public ui::Dialog {
 public:
  explicit CMissingAddRefDlg(ui::Window* parent = nullptr);

  // Takes the project and the import option record and runs the page.
  static int RunPage(ProjectData* project, CMissingAddRefDlg* page, const ImportOptions* options,
                     ui::Window* parent = nullptr);
  // 1 after Next, -1 after Previous, else 0.
  int WizardResult() const { return wizard_result_; }

  void FillList();

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnDataOnly();
  void OnSimple();
  void OnCodis();
  void OnMultiple();
  void OnNext();
  void OnPrevious();
  void OnCloseButton() { EndDialog(ui::IDCANCEL); }
  // The chosen files, after the layout notice (when not empty); empty when cancelled.
  std::vector<std::string> ChooseFiles(const std::string& notice, const std::string& filter);

  ProjectData* project_ = nullptr;
  const ImportOptions* options_ = nullptr;
  int wizard_result_ = 0;
  std::string count_line_;
};
