#include "case/case_dlg.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "case/case_questions.h"
#include "case/compare_dna_dlg.h"
#include "case/dialog_import_questions.h"
#include "case/dna_data_dlg.h"
#include "case/dna_data_dlg2.h"
#include "case/select_database_dlg.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/case_person_edit.h"
#include "core/project/engine_wrappers.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/reports/case_dna_export.h"
#include "io/imports/dna_import.h"
#include "case/window_messages.h"
#include "resources/case_templates.h"
#include "ui/services.h"

namespace {

constexpr char kTextFilter[] = "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||";

bool HasSystems(const ProjectData& project) {
  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  return systems != nullptr && !systems->IsEmpty();
}

}  // namespace

std::string CaseDnaSummary(const ProjectData& project, const PersonRecord& person) {
  if (person.dna.IsEmpty()) return "None";
  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  std::string text;
  for (const DnaObservation& observation : person.dna) {
    const AlleleSystem* system = systems ? systems->GetAt(observation.system) : nullptr;
    const AlleleRecord* first = system && observation.allele1 >= 1 ? system->alleles.GetAt(observation.allele1) : nullptr;
    const AlleleRecord* second = system && observation.allele2 >= 1 ? system->alleles.GetAt(observation.allele2) : nullptr;
    text += (system ? MessageName(system->GetName()) : std::string()) + ": ";
    text += first ? MessageName(first->GetName()) + ", " : std::string("0, ");
    text += second ? MessageName(second->GetName()) + "; " : std::string("0 ; ");
  }
  return text;
}

CCaseDlg::CCaseDlg(ProjectData* project, const ImportOptions* options, ui::Window* parent)
    : Dialog(res::CaseDnaTemplate(), parent), project_(project), options_(options) {}

const ui::MessageMap& CCaseDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_CASE_EDIT_DNA, ui::Notify::Click, &CCaseDlg::OnEditDna},
      {res::IDC_CASE_PERSONS, ui::Notify::DoubleClick, &CCaseDlg::OnEditDna},
      {res::IDC_CASE_REMOVE_DNA, ui::Notify::Click, &CCaseDlg::OnRemoveDna},
      {res::IDC_CASE_COMPARE, ui::Notify::Click, &CCaseDlg::OnCompare},
      {res::IDC_CASE_REMOVE_PERSON, ui::Notify::Click, &CCaseDlg::OnRemovePerson},
      {res::IDC_CASE_IMPORT, ui::Notify::Click, &CCaseDlg::OnImport},
      {res::IDC_CASE_EXPORT, ui::Notify::Click, &CCaseDlg::OnExport},
      {res::IDC_CASE_CHANGE_DATABASE, ui::Notify::Click, &CCaseDlg::OnChangeDatabase}};
  return map;
}

bool CCaseDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Case-related DNA Data");
  ui::ListView list = GetListView(res::IDC_CASE_PERSONS);
  list.InsertColumn(0, "Name", ui::Align::Left, 100);
  list.InsertColumn(1, "Gender", ui::Align::Left, 100);
  list.InsertColumn(2, "DNA data", ui::Align::Left, 312);
  list.SetExtendedStyle(true, true);
  FillPersonList();
  ShowDatabase();
  return true;
}

void CCaseDlg::FillPersonList() {
  ui::ListView list = GetListView(res::IDC_CASE_PERSONS);
  list.DeleteAllItems();
  int most = 0;
  int row = 0;
  const std::vector<std::string> names = ShownNames(project_->persons);
  for (const PersonRecord& person : project_->persons) {
    most = std::max(most, person.dna.GetCount());
    list.InsertItem(row, names[static_cast<std::size_t>(row)]);
    list.SetItemText(row, 1, person.sex != 0 ? "Male" : "Female");
    list.SetItemText(row, 2, CaseDnaSummary(*project_, person));
    ++row;
  }
  list.SetColumnWidth(2, most > 4 ? 80 * most : 312);
  most_typings_ = most;
}

void CCaseDlg::RefreshPerson(int position) {
  ui::ListView list = GetListView(res::IDC_CASE_PERSONS);
  const PersonRecord* person = project_->persons.GetAt(position);
  if (person == nullptr || position > list.GetItemCount() ||
      list.GetItemText(position - 1, 0) != ShownNames(project_->persons)[static_cast<std::size_t>(position - 1)]) {
    FillPersonList();
    return;
  }
  list.SetItemText(position - 1, 2, CaseDnaSummary(*project_, *person));
  if (person->dna.GetCount() > most_typings_) {
    most_typings_ = person->dna.GetCount();
    list.SetColumnWidth(2, most_typings_ > 4 ? 80 * most_typings_ : 312);
  }
}

void CCaseDlg::ShowDatabase() {
  const FrequencyDatabase* database = project_->GetActiveDatabase();
  SetDlgItemText(res::IDC_CASE_DATABASE_LABEL, "Database: " + (database ? MessageName(database->GetName()) : std::string("None")));
}

int CCaseDlg::SelectedRow() {
  const int row = GetListView(res::IDC_CASE_PERSONS).GetNextSelected(-1);
  return project_->persons.GetAt(row + 1) ? row : -1;
}

void CCaseDlg::OnEditDna() {
  const int row = SelectedRow();
  if (row < 0) {
    MessageBox("Add/Select person first", "Error");
    return;
  }
  if (!HasSystems(*project_)) {
    MessageBox("Add Allele System", "Error");
    return;
  }
  // Case typings are positions in the active database, and the engine holds its systems: offering
  // another database's systems would store typings of markers the engine reads differently.
  PersonRecord* person = project_->persons.GetAt(row + 1);
  person->database = project_->active_database;
  if (project_->logistic_dropout) {
    CDNADataDlg2 dlg(this);
    CDNADataDlg2::RunForPerson(project_, &project_->persons, row + 1, &dlg, &project_->databases);
  } else {
    CDNADataDlg dlg(this);
    CDNADataDlg::RunForPerson(0, &project_->persons, &dlg, row + 1, project_, &project_->databases, nullptr);
  }
  FillPersonList();
}

void CCaseDlg::OnRemoveDna() {
  const int row = SelectedRow();
  if (row < 0 || project_->GetActiveDatabase() == nullptr) {
    MessageBox("No person selected", "Error");
    return;
  }
  if (MessageBox("Do you want to remove all DNA data for the selected person?", "Remove DNA data",
                 ui::MB_OKCANCEL) != ui::IDOK)
    return;
  kinship_engine* engine = project_->GetEngine(0);
  PersonRecord* person = project_->persons.GetAt(row + 1);
  bool removed = false;
  for (int i = person->dna.GetCount(); i >= 1; --i) {
    const int s = person->dna.GetAt(i)->system;
    if (row < engine->person_count && s - 1 >= 0 && s - 1 < engine->system_count) {
      int code = 0;
      engine_remove_genotype_checked(engine, row, s - 1, &code);
      person->dna.RemoveAt(i);
      removed = true;
    } else {
      MessageBox("An error occured when removing DNA observation", "Error");
    }
  }
  if (removed) project_->InvalidateResults();
  FillPersonList();
}

void CCaseDlg::OnRemovePerson() {
  const int row = SelectedRow();
  if (row < 0) {
    MessageBox("List must contain a person to remove", "Error");
    return;
  }
  const std::string question = PersonRemovalQuestion(*project_, {row + 1});
  if (!question.empty() && MessageBox(question, "Confirm", ui::MB_YESNO) != ui::IDYES) return;
  GetListView(res::IDC_CASE_PERSONS).DeleteItem(row);
  // The case edit drops the relations of the person and renumbers the rest; identity links of
  // the remaining relations stay identity links.
  if (RemoveCasePerson(*project_, row + 1) != 0) MessageBox("Error");
  project_->InvalidateResults();
  FillPersonList();
}

void CCaseDlg::OnImport() {
  ui::FileDialog file(true, "", "", ui::file_flags::kAllowMultiSelect, kTextFilter, this);
  if (file.DoModal() != ui::IDOK) return;
  for (const std::string& path : file.GetPathNames()) {
    std::string title = std::filesystem::path(path).filename().string();
    title = title.size() > 4 ? title.substr(0, title.size() - 4) : std::string();
    if (MessageBox("Change project name to " + MessageName(title), "Project name", ui::MB_YESNO) == ui::IDYES)
      project_->SetName(title);
    const int old_count = project_->persons.GetCount();
    std::vector<int> old_sexes;
    for (const PersonRecord& person : project_->persons) old_sexes.push_back(person.sex);
    // Results go stale only when the import changed the case: a refused file or a No changes nothing.
    const bool was_modified = project_->IsModified();
    project_->modified = false;
    DialogImportQuestions questions(options_);
    ImportDnaFile(path, questions, 1, *project_);
    MirrorImport(old_count, old_sexes);
    const bool changed = project_->IsModified();
    project_->modified = was_modified || changed;
    if (changed) project_->InvalidateResults();
  }
  FillPersonList();
}

void CCaseDlg::MirrorImport(int old_count, const std::vector<int>& old_sexes) {
  kinship_engine* engine = project_->GetEngine(0);
  int code = 0;
  // The import may have added alleles (positions moved) and typings: take the old persons' typings
  // out of the engine, enter the new persons, then put the old persons' typings back.
  for (int i = 1; i <= old_count; ++i) {
    for (const DnaObservation& observation : project_->persons.GetAt(i)->dna) {
      if (i - 1 < engine->person_count && observation.system - 1 >= 0 && observation.system - 1 < engine->system_count)
        engine_remove_genotype_checked(engine, i - 1, observation.system - 1, &code);
    }
  }
  // The new persons enter through the case edit, so that the pedigrees' extra persons make room
  // for them; their records are taken out of the list and appended again by it.
  std::vector<std::unique_ptr<PersonRecord>> imported;
  while (project_->persons.GetCount() > old_count) imported.push_back(project_->persons.Release(old_count + 1));
  for (std::unique_ptr<PersonRecord>& record : imported) {
    record->sex = record->sex != 0 ? 1 : 0;
    record->is_child = false;
    if (AddCasePerson(*project_, std::move(record)) != 0) {
      // A person the engine does not hold would shift every later engine position: leave it out.
      MessageBox("Error when adding person, please try again..");
      continue;
    }
    const int i = project_->persons.GetCount();
    for (const DnaObservation& observation : project_->persons.Last()->item->dna) {
      if (observation.allele1 < 1 || observation.allele2 < 1) continue;
      engine_set_genotype(engine, i - 1, observation.system - 1, observation.allele1 - 1, observation.allele2 - 1, &code);
      if (code != 0) MessageBox("Error when adding observation..");
    }
  }
  for (int i = 1; i <= old_count; ++i) {
    for (const DnaObservation& observation : project_->persons.GetAt(i)->dna) {
      if (observation.allele1 < 1 || observation.allele2 < 1) continue;  // no genotype to hold
      engine_set_genotype(engine, i - 1, observation.system - 1, observation.allele1 - 1, observation.allele2 - 1, &code);
      if (code != 0) MessageBox("Error when adding observation..");
    }
  }
  // A file that changed the sex of a known person: the engine still has the old sex.
  std::string dropped_text;
  for (int i = 1; i <= old_count; ++i) {
    PersonRecord* person = project_->persons.GetAt(i);
    if (person->sex == old_sexes[static_cast<std::size_t>(i - 1)]) continue;
    DroppedByEdit dropped;
    EditCasePerson(*project_, i, person->name, person->sex, person->year_of_birth, person->is_child, &dropped);
    dropped_text += DescribeDropped(*project_, dropped);
  }
  if (!dropped_text.empty()) MessageBox(dropped_text, "Notification");
  if (project_->force_minor_allele_frequency) project_->SetForceMinorAlleleFrequency(true, WindowMessages());
}

void CCaseDlg::OnExport() {
  ui::FileDialog file(false, "", "", 0, kTextFilter, this);
  if (file.DoModal() != ui::IDOK) return;
  ExportCaseProfiles(file.GetPathName(), *project_);
}

void CCaseDlg::OnCompare() {
  ui::ListView list = GetListView(res::IDC_CASE_PERSONS);
  const std::vector<int> rows = list.GetSelectedRows();
  if (rows.empty() || project_->persons.IsEmpty()) return;
  std::vector<const PersonRecord*> persons;
  for (int row : rows)
    if (const PersonRecord* person = project_->persons.GetAt(row + 1)) persons.push_back(person);
  CCompareDNADlg dlg(std::move(persons), project_, false, nullptr, this);
  dlg.DoModal();
}

void CCaseDlg::OnChangeDatabase() {
  if (project_->databases.GetCount() < 2) {
    MessageBox("No database to change to", "Error");
    return;
  }
  std::vector<std::string> names;
  for (const FrequencyDatabase& database : project_->databases) names.push_back(database.GetName());
  CSelectDatabaseDlg dlg(names, project_->GetActiveDatabase() ? project_->active_database : 0, this);
  if (dlg.DoModal() != ui::IDOK) return;
  const int chosen = dlg.GetSelected();
  if (chosen < 1 || chosen == project_->active_database) return;
  // The switch carries every typing over by allele name, asking about alleles the new database lacks.
  if (!project_->SwitchDatabase(chosen, WindowMessages())) return;
  for (PersonRecord& person : project_->persons) person.database = chosen;
  project_->InvalidateResults();
  FillPersonList();
  ShowDatabase();
}
