#include "app/genarium_app.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/config_file.h"
#include "app/the_application.h"
#include "core/project/frequency_database.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "resources/app_strings.h"
#include "resources/command_ids.h"
#include "resources/shell_strings.h"
#include "ui/frame.h"
#include "ui/host.h"
#include "ui/services.h"

namespace {

enum class Availability {
  kBuilt,     // the handler opens its window
  kNotBuilt,  // the window comes with a later issue: greyed until then
  kPages,     // enabled when the listed tool pages exist
};

struct Command {
  int id;
  void (CGenariumApp::*handler)();
  Availability availability;
  std::vector<ToolPageKind> pages = {};
};

using K = ToolPageKind;

// Every command of the program's own and its handler. The framework's print, status-bar and
// exit commands belong to the main frame; Edit, Window > New and the prompt-only ids have no
// handler.
const std::vector<Command>& CommandTable() {
  static const std::vector<Command> table{
      {res::ID_NEW_PROJECT, &CGenariumApp::OnNewProject, Availability::kBuilt},
      {res::ID_NEW_PROJECT_KEY, &CGenariumApp::OnNewProject, Availability::kBuilt},
      {res::ID_NEW_WIZARD, &CGenariumApp::OnNewWizard, Availability::kBuilt},
      {res::ID_FILE_NEW, &CGenariumApp::OnFileNewDocument, Availability::kBuilt},
      {res::ID_FILE_OPEN, &CGenariumApp::OnFileOpen, Availability::kBuilt},
      {res::ID_FILE_SAVE, &CGenariumApp::OnFileSave, Availability::kBuilt},
      {res::ID_FILE_SAVE_AS, &CGenariumApp::OnFileSaveAs, Availability::kBuilt},
      {res::ID_IMPORT_DATABASE, &CGenariumApp::OnImportDatabase, Availability::kBuilt},
      {res::ID_IMPORT_DNA, &CGenariumApp::OnImportDna, Availability::kBuilt},
      {res::ID_EXPORT_R, &CGenariumApp::OnExportR, Availability::kBuilt},
      {res::ID_CREATE_DATABASE, &CGenariumApp::OnCreateDatabase, Availability::kBuilt},
      {res::ID_CASE_NOTES, &CGenariumApp::OnCaseNotes, Availability::kBuilt},
      {res::ID_ADVANCED, &CGenariumApp::OnAdvanced, Availability::kBuilt},
      {res::ID_EXIT, &CGenariumApp::OnExit, Availability::kBuilt},
      {res::ID_GENERAL_DNA, &CGenariumApp::OnGeneralDnaData, Availability::kBuilt},
      {res::ID_CASE_DNA, &CGenariumApp::OnCaseDna, Availability::kBuilt},
      {res::ID_PERSONS, &CGenariumApp::OnPersons, Availability::kBuilt},
      {res::ID_KNOWN_RELATIONS, &CGenariumApp::OnKnownRelations, Availability::kBuilt},
      {res::ID_PEDIGREES, &CGenariumApp::OnPedigrees, Availability::kBuilt},
      {res::ID_DVI_UNIDENTIFIED, &CGenariumApp::OnDviAddUnidentified, Availability::kPages,
       {K::DviUnidentified, K::DviFamilies, K::DviResults}},
      {res::ID_DVI_FAMILIES, &CGenariumApp::OnDviAddReferenceFamilies, Availability::kPages,
       {K::DviUnidentified, K::DviFamilies, K::DviResults}},
      {res::ID_DVI_SEARCH, &CGenariumApp::OnDviSearch, Availability::kPages,
       {K::DviUnidentified, K::DviFamilies, K::DviResults}},
      {res::ID_OLD_DVI_REFERENCES, &CGenariumApp::OnOlderDviReferencePersons, Availability::kPages,
       {K::OldDviReferences, K::OldDviUnidentified, K::OldDviPedigrees, K::OldDviResults}},
      {res::ID_OLD_DVI_UNIDENTIFIED, &CGenariumApp::OnOlderDviUnidentified, Availability::kPages,
       {K::OldDviReferences, K::OldDviUnidentified, K::OldDviPedigrees, K::OldDviResults}},
      {res::ID_OLD_DVI_PEDIGREES, &CGenariumApp::OnOlderDviPedigrees, Availability::kPages,
       {K::OldDviReferences, K::OldDviUnidentified, K::OldDviPedigrees, K::OldDviResults}},
      {res::ID_OLD_DVI_RESULTS, &CGenariumApp::OnOlderDviResults, Availability::kPages,
       {K::OldDviReferences, K::OldDviUnidentified, K::OldDviPedigrees, K::OldDviResults}},
      {res::ID_FAMILIAL_SEARCH, &CGenariumApp::OnFamilialSearching, Availability::kPages,
       {K::FamilialDatabase, K::FamilialProfiles, K::FamilialSearch}},
      {res::ID_BLIND_SEARCH, &CGenariumApp::OnBlindSearch, Availability::kPages, {K::BlindSearchResults}},
      {res::ID_HOMEPAGE, &CGenariumApp::OnHomepage, Availability::kBuilt},
      {res::ID_TUTORIAL, &CGenariumApp::OnTutorial, Availability::kBuilt},
      {res::ID_MANUAL, &CGenariumApp::OnManual, Availability::kBuilt},
      {res::ID_GETTING_STARTED_DVI, &CGenariumApp::OnGettingStartedDvi, Availability::kBuilt},
      {res::ID_APP_ABOUT, &CGenariumApp::OnAbout, Availability::kBuilt},
  };
  return table;
}

std::string ProgramDirFromArgs(const std::vector<std::string>& args) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) {
    if (args.empty()) return {};
    exe = std::filesystem::absolute(args[0], ec);
    if (ec) return {};
  }
  return exe.parent_path().string();
}

}  // namespace

ui::App& TheApplication() {
  static CGenariumApp app;
  return app;
}

CGenariumApp::CGenariumApp() : notes_(res::kNotesProjectName), page_factory_(&MakeToolPage) {}

CGenariumApp::~CGenariumApp() = default;

void CGenariumApp::SetPageFactory(PageFactory factory) {
  page_factory_ = std::move(factory);
  MakePages();
}

bool CGenariumApp::InitInstance() {
  // The original platform's start-up steps without a counterpart here (common controls, OLE,
  // restart manager, application id, taskbar, docking managers) are left out.
  ui::SetApplicationTitle(res::kApplicationName);
  if (program_dir_.empty()) program_dir_ = ProgramDirFromArgs(args);
  recent_.Load(ui::GetProfile());
  current_path_.clear();

  frame_ = std::make_unique<CMainFrame>();
  frame_->AddCommandTarget(this);
  frame_->SetRecentFiles(&recent_);
  frame_->close_query = [this] { return QueryClose(); };
  InstallProject(MakeNewProject());
  if (!frame_->LoadFrame()) return false;
  SetMainWnd(frame_.get());
  SetTitleName("Untitled");

  // The project to open is the first program argument (switches aside).
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) == 0) continue;
    OpenProjectPath(args[i]);
    break;
  }
  return true;
}

int CGenariumApp::ExitInstance() {
  // The close box and File > Exit ask before the loop ends; this covers any other way out.
  if (!close_asked_ && project_ && project_->IsModified()) {
    // Nothing can keep the program running here, so a Yes whose save did not happen (a cancelled
    // Save As, a failed write) asks again: the work is dropped only on a No.
    while (ui::MessageBox(res::kSaveBeforeClosing, {}, ui::MB_YESNO, frame_.get()) == ui::IDYES &&
           SaveProject() != SaveOutcome::kSaved) {
    }
  }
  ui::Profile profile = ui::GetProfile();
  recent_.Save(profile);
  if (frame_) frame_->Destroy();
  SetMainWnd(nullptr);
  return 0;
}

bool CGenariumApp::QueryClose() {
  close_asked_ = false;
  // Cancel, Escape and the question's close box keep the program running with the work unsaved;
  // so does a Yes whose save did not happen, so that the work can still be saved.
  if (!SaveModifiedProject(res::kSaveBeforeClosing, ui::MB_YESNOCANCEL)) return false;
  close_asked_ = true;
  return true;
}

void CGenariumApp::RebuildMessages() {
  std::vector<ui::MessageEntry> entries;
  for (const Command& c : CommandTable()) {
    bool enabled = c.availability == Availability::kBuilt;
    if (c.availability == Availability::kPages) {
      enabled = true;
      for (ToolPageKind k : c.pages) enabled = enabled && Page(k) != nullptr;
    }
    if (!enabled) continue;
    ui::MessageEntry entry(c.id, ui::Notify::Click, c.handler);
    entry.call = [run = entry.call](ui::CommandTarget& target, int id) {
      run(target, id);
      static_cast<CGenariumApp&>(target).ShowProjectName();
    };
    entries.push_back(std::move(entry));
  }
  ui::MessageEntry recent(res::ID_FILE_MRU_FILE1, res::ID_FILE_MRU_FILE4, ui::Notify::Click,
                          &CGenariumApp::OnRecentFile);
  recent.call = [run = recent.call](ui::CommandTarget& target, int id) {
    run(target, id);
    static_cast<CGenariumApp&>(target).ShowProjectName();
  };
  entries.push_back(std::move(recent));
  messages_ = ui::MessageMap(std::move(entries));
  if (frame_) frame_->CommandsChanged();
}

const ui::MessageMap& CGenariumApp::Messages() const { return messages_; }

void CGenariumApp::MakePages() {
  for (int k = 0; k < kToolPageCount; ++k) pages_[k] = page_factory_(static_cast<ToolPageKind>(k));
  RebuildMessages();
}

bool CGenariumApp::PagesBuilt(std::initializer_list<ToolPageKind> kinds) const {
  for (ToolPageKind k : kinds)
    if (Page(k) == nullptr) return false;
  return true;
}

std::unique_ptr<ProjectData> CGenariumApp::MakeNewProject() {
  auto project = std::make_unique<ProjectData>();
  project->databases.Append(std::make_unique<FrequencyDatabase>(res::kUntitledDatabase));
  project->SetName(res::kUntitledName);
  const std::string told = ReadConfigFile(*project->GetParametersHolder(), program_dir_);
  if (!told.empty()) ui::MessageBox(told, {}, ui::MB_OK, frame_.get());
  // Every project the program opens from a file starts from these, and so would this one's file.
  project->opening_parameters = *project->GetParameters();
  return project;
}

void CGenariumApp::InstallProject(std::unique_ptr<ProjectData> project) {
  // The pages hold pointers into the old project: they go first.
  for (auto& page : pages_) page.reset();
  project_ = std::move(project);
  parameters_ = project_->GetParametersHolder();
  default_database_ = 0;
  import_options_ = ImportOptions{};
  mutation_defaults_ = DefaultMutationSettings{};
  MakePages();
}

void CGenariumApp::ShowProjectName() {
  if (project_) SetTitleName(project_->GetName());
}

void CGenariumApp::SetTitleName(const std::string& name) {
  if (frame_) frame_->SetWindowText(std::string(res::kTitlePrefix) + MessageName(name));
}
