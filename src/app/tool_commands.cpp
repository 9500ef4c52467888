// The commands that open the program's windows. A window that a later issue builds opens in
// its handler below; its command stays greyed (kNotBuilt in the command table of
// genarium_app.cpp) until the handler is written.

#include "app/about_dlg.h"
#include "app/genarium_app.h"
#include "case/advanced_dlg.h"
#include "case/case_dlg.h"
#include "case/known_dlg.h"
#include "case/pedigrees_dlg.h"
#include "case/persons_dlg.h"
#include "core/project/project_data.h"
#include "database/add_database.h"
#include "database/create_database_dlg.h"
#include "database/mutation_matrix_dlg.h"
#include "app/r_export_dlg.h"
#include "simulation/simulation_dlg.h"
#include "resources/app_strings.h"
#include "search/scan_result_dlg.h"
#include "ui/services.h"

void CGenariumApp::OnPersons() {
  CPersonsDlg dialog(project_.get(), frame_.get());
  dialog.DoModal();
  if (!project_->persons.IsEmpty()) project_->SetMode(1);
}

void CGenariumApp::OnKnownRelations() {
  CKnownDlg dialog(project_.get(), frame_.get());
  dialog.DoModal();
}

void CGenariumApp::OnPedigrees() {
  // The simulation's library is built after the case dialogs' one, so the program hands it over.
  CPedigreesDlg dialog(project_.get(), &OpenSimulationDialog, frame_.get());
  dialog.DoModal();
}

void CGenariumApp::OnCaseDna() {
  if (default_database_ != 0) {
    for (PersonRecord& person : project_->persons)
      if (person.database == 0) person.database = default_database_;
  }
  {
    CCaseDlg dialog(project_.get(), &import_options_, frame_.get());
    dialog.DoModal();
  }
  if (!project_->persons.IsEmpty()) project_->SetMode(1);
  SetTitleName(project_->GetName());
}

void CGenariumApp::OnGeneralDnaData() {
  const int active = project_->GetActiveDatabase() ? project_->active_database : 0;
  CAddDatabase window(frame_.get());
  CAddDatabase::RunForDatabase(project_.get(), MutationDefaults(), active, &window);
}

namespace {

// Create database's Check data: the blind-search results window over the typed samples and the
// temporary project the window built.
void CheckTypedSamples(const DataCheckInputs& in) {
  CScanResultDlg window(in.parent);
  window.RunForDataSet(in.samples, in.engine, in.matches, in.databases, in.project, in.parameters, in.parent);
}

}  // namespace

void CGenariumApp::OnCreateDatabase() {
  auto ask_save = [this] { return SaveModifiedProject(res::kSaveCurrentProject, ui::MB_YESNOCANCEL); };
  bool created = false;
  {
    // The blind-search window's library is built after the database windows' one.
    CCreateDatabaseDlg dialog(project_.get(), MutationDefaults(), ask_save, &CheckTypedSamples, frame_.get());
    dialog.DoModal();
    created = dialog.Created();
  }
  if (!created) return;
  // The project was replaced in place by one holding only the new database: the windows that
  // held pointers into the old one are made anew, as after New Project.
  for (auto& page : pages_) page.reset();
  default_database_ = 0;
  MakePages();
  notes_.SetNotes(project_->GetCaseNotes());
  current_path_ = project_->GetFilePath();
  ShowProjectName();
}

namespace {

// File > Advanced's "View mutation matrix": the viewer over the project, run and destroyed.
void ViewMutationMatrix(ProjectData& project, ui::Window* parent) {
  CMutationMatrixDlg viewer(parent);
  viewer.SetProject(&project);
  viewer.DoModal();
}

}  // namespace

void CGenariumApp::OnAdvanced() {
  // The viewer's library is built after the case dialogs' one, so the program hands it over.
  CAdvancedDlg dialog(&ViewMutationMatrix, frame_.get());
  dialog.SetProject(project_.get());
  dialog.DoModal();
}

void CGenariumApp::OnExportR() {
  CRExportDlg dialog(frame_.get());
  dialog.SetProject(project_.get());
  dialog.DoModal();
}

void CGenariumApp::OnNewWizard() { ui::MessageBox(res::kNotImplemented, {}, ui::MB_OK, frame_.get()); }

void CGenariumApp::OnAbout() {
  CAboutDlg about(project_.get(), frame_.get());
  about.DoModal();
}

void CGenariumApp::OnFileNewDocument() {
  // The framework's new empty document: the view holds nothing, so there is nothing to reset.
  if (frame_) frame_->GetDocument().OnNewDocument();
}
