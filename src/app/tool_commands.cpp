// The commands that open the program's windows. A window that a later issue builds opens in
// its handler below; its command stays greyed (kNotBuilt in the command table of
// genarium_app.cpp) until the handler is written.

#include "app/about_dlg.h"
#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "io/r_export_dlg.h"
#include "resources/app_strings.h"
#include "ui/services.h"

void CGenariumApp::OnPersons() {
  // CPersonsDlg: the case engine, the case persons, the known relations, the project, the
  // databases and *DefaultDatabase(); run, destroy; then mode 1 when the case has persons.
}

void CGenariumApp::OnKnownRelations() {
  // CKnownDlg: the case engine, the known relations, the case persons, the pedigrees and the
  // project; run, destroy.
}

void CGenariumApp::OnPedigrees() {
  // CPedigreesDlg: the case engine, the case persons, the pedigrees, the known relations, the
  // databases, Parameters() and the project, no included-systems window open; run, destroy.
}

void CGenariumApp::OnCaseDna() {
  // The case DNA window: the project, *DefaultDatabase() for persons without a database, the
  // import options for its Import.
}

void CGenariumApp::OnGeneralDnaData() {
  // CAddDatabase::RunForDatabase with the project, MutationDefaults() and the active database
  // position (0 when the project has no database); destroy.
}

void CGenariumApp::OnCreateDatabase() {
  // CCreateDatabaseDlg: the project; run, destroy.
}

void CGenariumApp::OnAdvanced() {
  // CAdvancedDlg: the project; run, destroy.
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
