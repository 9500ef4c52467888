#pragma once
// CCaseDlg ("Case-related DNA Data", Tools > Case-related DNA data): the case persons with their
// sex and a one-line summary of their typings. From here the user edits one person's DNA (the DNA
// entry dialogs), removes a person's DNA or the person, imports DNA tables into the case, exports
// the case DNA, compares the DNA of the selected persons, and changes the frequency database the
// case works with. Every change reaches the project's lists and the case engine at once; closing
// the window undoes nothing.

#include <string>

#include "case/person_list_owner.h"
#include "ui/dialog.h"

class ProjectData;
struct ImportOptions;
struct PersonRecord;

// The "DNA data" summary of one person: "system: a1, a2; " per typing ("0" for an allele not
// given), names from the active database; "None" without typings.
std::string CaseDnaSummary(const ProjectData& project, const PersonRecord& person);

class CCaseDlg : public ui::Dialog, public PersonListOwner {
 public:
  // options: the application's import option record, handed on to the DNA import.
  CCaseDlg(ProjectData* project, const ImportOptions* options, ui::Window* parent = nullptr);

  // Empties and refills the person list, sizing the "DNA data" column to the longest summary.
  void FillPersonList() override;
  // Rewrites the "DNA data" of the person's row, widening the column when the summary grew longer
  // than any before it (the next refill sizes it anew); a row the list lacks refills the list.
  void RefreshPerson(int position) override;

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnEditDna();
  void OnRemoveDna();
  void OnCompare();
  void OnRemovePerson();
  void OnImport();
  void OnExport();
  void OnChangeDatabase();
  // The first selected row, or -1.
  int SelectedRow();
  // Enters the persons an import added into the case engine and re-enters the typings of the
  // others; persons whose sex the file changed get the engine rebuilt for them.
  void MirrorImport(int old_count, const std::vector<int>& old_sexes);
  void ShowDatabase();

  ProjectData* project_;
  const ImportOptions* options_;
  int most_typings_ = 0;  // the most typings of a listed person, as the column is sized for
};
