#pragma once
// CDNADataDlg2 ("Add/Edit DNA data" with peak heights): the case DNA window's entry dialog while
// the logistic dropout model is on. Like CDNADataDlg in its two-allele layout, with the two peak
// heights of each typing (shown with one decimal). Every change goes through the case edit
// functions into the case engine and refills the opener's person list.

#include <string>

#include "case/dna_entry_support.h"

class CDNADataDlg2 : public CDnaEntryBase {
 public:
  explicit CDNADataDlg2(ui::Window* parent = nullptr);

  // Runs the dialog for case person `position` (1-based) of `persons`, offering the systems of the
  // person's database. Returns the modal end code, -1 when the position names no person.
  static int RunForPerson(ProjectData* case_project, ItemList<PersonRecord>* persons, int position,
                          CDNADataDlg2* dialog, ItemList<FrequencyDatabase>* databases);

  void FillObservations();

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnSystemChosen();
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnConsiderDropout();
  void OnCloseButton();
  // Reads a height text: empty is 0; false (with a message) for text that is no number of 0 or more.
  bool ReadHeight(const std::string& text, const char* which, double& height);

  std::string height1_;
  std::string height2_;
};
