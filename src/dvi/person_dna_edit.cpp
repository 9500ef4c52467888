#include "dvi/person_dna_edit.h"

#include "case/dna_data_dlg.h"
#include "core/project/project_data.h"

bool EditListedPersonDna(ui::Window& owner, ItemList<PersonRecord>* persons, int row, ProjectData& project) {
  if (persons == nullptr || row < 0 || persons->GetAt(row + 1) == nullptr) {
    owner.MessageBox("Add/Select person first", "Error");
    return false;
  }
  if (project.databases.IsEmpty()) {
    owner.MessageBox("Add Allele System", "Error");
    return false;
  }
  CDNADataDlg dialog(&owner);
  CDNADataDlg::RunForPerson(0, persons, &dialog, row + 1, nullptr, &project.databases, nullptr);
  project.SetModified();
  return true;
}
