#include "app/genarium_shell.h"

#include "app/about_dlg.h"
#include "app/the_application.h"
#include "core/project/frequency_database.h"
#include "core/project/project_data.h"
#include "resources/command_ids.h"
#include "resources/shell_strings.h"
#include "ui/host.h"
#include "ui/services.h"

namespace {
// The product's pages opened by the Help menu.
const char kHomepage[] = "https://genarium.example.org/";
const char kTutorial[] = "https://genarium.example.org/tutorial";
}  // namespace

ui::App& TheApplication() {
  static CGenariumShell app;
  return app;
}

CGenariumShell::CGenariumShell() : notes_("Project name...") {}

CGenariumShell::~CGenariumShell() = default;

bool CGenariumShell::InitInstance() {
  ui::SetApplicationTitle(res::kApplicationName);
  recent_.Load(ui::GetProfile());
  project_ = std::make_unique<ProjectData>();
  project_->databases.Append(std::make_unique<FrequencyDatabase>("Untitled database"));
  project_->SetName("Untitled");

  frame_ = std::make_unique<CMainFrame>();
  frame_->AddCommandTarget(this);
  frame_->SetRecentFiles(&recent_);
  if (!frame_->LoadFrame()) return false;
  SetMainWnd(frame_.get());
  SetTitleName("Untitled");
  return true;
}

int CGenariumShell::ExitInstance() {
  ui::Profile profile = ui::GetProfile();
  recent_.Save(profile);
  if (frame_) frame_->Destroy();
  SetMainWnd(nullptr);
  return 0;
}

const ui::MessageMap& CGenariumShell::Messages() const {
  using ui::Notify;
  static const ui::MessageMap map{
      {res::ID_APP_ABOUT, Notify::Click, &CGenariumShell::OnAbout},
      {res::ID_CASE_NOTES, Notify::Click, &CGenariumShell::OnCaseNotes},
      {res::ID_NEW_WIZARD, Notify::Click, &CGenariumShell::OnNewWizard},
      {res::ID_HOMEPAGE, Notify::Click, &CGenariumShell::OnHomepage},
      {res::ID_TUTORIAL, Notify::Click, &CGenariumShell::OnTutorial},
      {res::ID_MANUAL, Notify::Click, &CGenariumShell::OnManual},
      {res::ID_GETTING_STARTED_DVI, Notify::Click, &CGenariumShell::OnGettingStartedDvi},
      {res::ID_EXIT, Notify::Click, &CGenariumShell::OnExit}};
  return map;
}

void CGenariumShell::SetTitleName(const std::string& name) {
  if (frame_) frame_->SetWindowText("Genarium - " + name);
}

void CGenariumShell::OnAbout() {
  CAboutDlg about(project_.get(), frame_.get());
  about.DoModal();
}

void CGenariumShell::OnCaseNotes() {
  notes_.SetParent(frame_.get());
  notes_.SetProjectName(project_->GetName());
  notes_.DoModal();
  // Both buttons end the same way: the dialog's texts always come back.
  project_->SetName(notes_.GetProjectName());
  SetTitleName(project_->GetName());
  project_->SetCaseNotes(notes_.GetNotes());
}

void CGenariumShell::OnNewWizard() {
  ui::MessageBox("Feature is not currently implemented", {}, ui::MB_OK, frame_.get());
}

void CGenariumShell::OnHomepage() { ui::ShellOpen(kHomepage); }
void CGenariumShell::OnTutorial() { ui::ShellOpen(kTutorial); }
void CGenariumShell::OnManual() { ui::ShellOpen("manual.pdf"); }
void CGenariumShell::OnGettingStartedDvi() { ui::ShellOpen("gettingStartedDVI.pdf"); }

void CGenariumShell::OnExit() { ui::CurrentHost().PostQuit(0); }
