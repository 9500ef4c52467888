// The application's commands on the project as a whole: New Project, Open, the command-line
// project, the recent files, Save, Save As, the two imports, Case notes and Exit.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

#include "app/case_import_mirror.h"
#include "app/genarium_app.h"
#include "app/project_path.h"
#include "case/dialog_import_questions.h"
#include "case/new_allele_dlg.h"
#include "core/project/frequency_database.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import.h"
#include "io/imports/frequency_table.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_writer.h"
#include "resources/app_strings.h"
#include "resources/command_ids.h"
#include "ui/host.h"
#include "ui/services.h"

namespace {

// The notes text the case-notes dialog starts with: a new project does not inherit the notes
// of the case before it.
constexpr const char* kInitialNotes = CNotesDlg::kPrompt;

// A project file checked for the reader, the user told when some of it will be read as
// Windows-1252: its size in bytes; nothing (the user told why) when the file cannot be read or is
// no text file. The text itself is not kept: the reader reads it again, a piece at a time.
std::optional<std::size_t> CheckedProjectFile(const std::string& path, ui::Window* owner) {
  std::size_t size = 0;
  const TextFile file = CheckProjectText(path, &size);
  if (file.status == TextFileStatus::kUnreadable) {
    ui::MessageBox(res::kCouldNotOpenFile, {}, ui::MB_OK, owner);
    return std::nullopt;
  }
  if (file.status == TextFileStatus::kRefused) {
    ui::MessageBox(file.refusal, {}, ui::MB_OK, owner);
    return std::nullopt;
  }
  if (!file.notice.empty()) ui::MessageBox(file.notice, {}, ui::MB_OK, owner);
  return size;
}

bool HasCase(const ProjectData& project) {
  return !project.pedigrees.IsEmpty() || !project.persons.IsEmpty();
}

}  // namespace

bool CGenariumApp::SaveModifiedProject(const char* question, unsigned buttons) {
  if (!project_ || !project_->IsModified()) return true;
  const int answer = ui::MessageBox(question, {}, buttons, frame_.get());
  if (answer == ui::IDCANCEL) return false;
  if (answer != ui::IDYES) return true;
  // Yes asked for the work to be kept: the command may drop it only once it is on disk. A
  // cancelled Save As, a failed write or a declined save of a file that leaves data out end the
  // command as Cancel does.
  return SaveProject() == SaveOutcome::kSaved;
}

void CGenariumApp::OnNewProject() {
  if (!SaveModifiedProject(res::kSaveCurrentProject, ui::MB_YESNOCANCEL)) return;
  current_path_.clear();
  InstallProject(MakeNewProject());
  notes_.SetNotes(kInitialNotes);
  SetTitleName(res::kUntitledName);
}

std::unique_ptr<ProjectData> CGenariumApp::ReadIntoNewProject(const std::string& path, std::size_t size,
                                                             bool& is_dvi_file, int& result) {
  // The file is read into a project of its own, so a file the reader refuses leaves the
  // program's project as it was.
  auto project = MakeNewProject();
  project->databases.RemoveAt(1);
  project->SetMode(0);
  ProjectTextBuffer text(path, kProjectTextPiece, size);
  std::istream in(&text);
  is_dvi_file = false;
  result = ReadProjectFile(in, is_dvi_file, *project, std::filesystem::path(path).filename().string(), size,
                           AskNewAlleleWithDialog);
  if (result != 1) return nullptr;
  if (text.failed()) {
    // The file changed or became unreadable since it was checked: what was read is not the file.
    ui::MessageBox(text.refusal().empty() ? std::string(res::kCouldNotOpenFile) : text.refusal(), {}, ui::MB_OK,
                   frame_.get());
    result = -1;
    return nullptr;
  }
  return project;
}

void CGenariumApp::OpenReadProject(std::unique_ptr<ProjectData> project, const std::string& path) {
  project->SetFilePath("");  // the first Save asks for a file name
  project->SetName(ProjectNameFromPath(path));
  InstallProject(std::move(project));
  notes_.SetNotes(project_->GetCaseNotes());
  SetTitleName(project_->GetName());
}

CGenariumApp::OpenOutcome CGenariumApp::OpenProjectFile(const std::string& path, int& result) {
  result = 0;
  const std::optional<std::size_t> size = CheckedProjectFile(path, frame_.get());
  if (!size) return OpenOutcome::kNotRead;
  bool is_dvi_file = false;
  std::unique_ptr<ProjectData> project = ReadIntoNewProject(path, *size, is_dvi_file, result);
  if (!project) return OpenOutcome::kRefused;  // the reader has said why
  // The mode is the one the file gives: the file's mark (DVI, familial searching) decides what it
  // holds, so a project whose mode came from anywhere else would save another file than it opened
  // from. A file without a mark that holds a case is casework.
  if (is_dvi_file) project->SetMode(project_file::kModeDvi);
  if (project->GetMode() == project_file::kModeUnspecified && HasCase(*project))
    project->SetMode(project_file::kModeCase);
  OpenReadProject(std::move(project), path);
  return OpenOutcome::kOpened;
}

void CGenariumApp::OnFileOpen() {
  if (!SaveModifiedProject(res::kSaveCurrentProject, ui::MB_YESNOCANCEL)) return;
  ui::FileDialog dialog(true, {}, {}, 0, res::kProjectFilter, frame_.get());
  const bool chosen = dialog.DoModal() == ui::IDOK;
  current_path_ = chosen ? dialog.GetPathName() : std::string();
  if (!chosen) return;  // the project stays as it was
  int result = 0;
  OpenProjectFile(current_path_, result);
}

int CGenariumApp::OpenProjectPath(const std::string& path) {
  int result = 0;
  if (OpenProjectFile(path, result) != OpenOutcome::kOpened) return 0;  // the start-up project stays
  // Only a file that opened is worth offering again.
  recent_.Add(path);
  if (frame_) frame_->CommandsChanged();
  return 1;
}

void CGenariumApp::OnRecentFile(int id) {
  const int k = id - res::ID_FILE_MRU_FILE1;
  // Cancel (or Escape) at either question leaves the open project as it is.
  if (!SaveModifiedProject(res::kSaveChanges, ui::MB_YESNOCANCEL)) return;
  if (!SaveModifiedProject(res::kSaveCurrentProject, ui::MB_YESNOCANCEL)) return;
  const std::optional<std::string> path = recent_.Get(k);
  if (!path) return;

  int result = 0;
  const OpenOutcome outcome = OpenProjectFile(*path, result);
  if (outcome == OpenOutcome::kOpened) return;
  // An entry that did not open would fail the same way next time: it leaves the list.
  recent_.Remove(k);
  if (frame_) frame_->CommandsChanged();
  if (outcome == OpenOutcome::kRefused && result == -1)
    ui::MessageBox(res::kFileNotFound, {}, ui::MB_OK, frame_.get());
}

bool CGenariumApp::WriteTo(const std::string& path, bool& other_name) {
  other_name = false;
  std::string reason;
  WriteFailure failure = WriteFailure::kNone;
  const int rc = WriteProjectFile(*project_, path, &reason, &failure);
  if (rc == 0) {
    // The user let go what the file gives back otherwise: the project takes it as the file gives it.
    if (let_go_) SavedAnyway(*project_);
    let_go_ = false;
    // What is on disk is what the project holds: the save questions have nothing to protect.
    project_->modified = false;
    return true;
  }
  if (rc == -1) {
    ui::MessageBox(res::kNoDatabaseToSave, {}, ui::MB_OK, frame_.get());
  } else if (AnotherPlaceHelps(failure)) {
    other_name = ui::MessageBox(std::string(res::kCouldNotSave) + path + "\n" + reason + "\n" +
                                    res::kSaveUnderAnotherName,
                                {}, ui::MB_YESNO, frame_.get()) == ui::IDYES;
  } else {
    ui::MessageBox(std::string(res::kCouldNotSave) + path + "\n" + reason, {}, ui::MB_OK, frame_.get());
  }
  return false;
}

bool CGenariumApp::AcceptLeftOutData() {
  const std::string question = SaveQuestion(*project_);
  let_go_ = !question.empty() && ui::MessageBox(question, "Warning", ui::MB_YESNO, frame_.get()) == ui::IDYES;
  return question.empty() || let_go_;
}

CGenariumApp::SaveOutcome CGenariumApp::SaveUnderNewName() {
  for (;;) {
    ui::FileDialog dialog(false, res::kProjectExtension, project_->GetName(), ui::file_flags::kOverwritePrompt,
                          res::kProjectFilter, frame_.get());
    const bool chosen = dialog.DoModal() == ui::IDOK;
    current_path_ = chosen ? dialog.GetPathName() : std::string();
    if (!chosen) return SaveOutcome::kCancelled;
    // The project takes the file as its own only once it is written, so a failed write leaves
    // the next Save asking again. Its name is the file's from then on, in every window.
    bool other_name = false;
    if (WriteTo(current_path_, other_name)) break;
    if (!other_name) return SaveOutcome::kFailed;
  }
  project_->saved_under_name = true;
  project_->SetFilePath(current_path_);
  project_->SetName(ProjectNameFromPath(current_path_));
  ShowProjectName();
  return SaveOutcome::kSaved;
}

CGenariumApp::SaveOutcome CGenariumApp::SaveProject() {
  if (!AcceptLeftOutData()) return SaveOutcome::kDeclined;
  current_path_ = project_->GetFilePath();
  if (!project_->saved_under_name) return SaveUnderNewName();
  bool other_name = false;
  if (WriteTo(current_path_, other_name)) return SaveOutcome::kSaved;
  return other_name ? SaveUnderNewName() : SaveOutcome::kFailed;
}

CGenariumApp::SaveOutcome CGenariumApp::SaveProjectAs() {
  if (!AcceptLeftOutData()) return SaveOutcome::kDeclined;
  return SaveUnderNewName();
}

void CGenariumApp::OnFileSave() { SaveProject(); }
void CGenariumApp::OnFileSaveAs() { SaveProjectAs(); }

void CGenariumApp::OnImportDatabase() {
  ui::FileDialog dialog(true, {}, {}, 0, {}, frame_.get());
  if (dialog.DoModal() != ui::IDOK) return;
  if (project_->databases.IsEmpty())
    project_->databases.Append(std::make_unique<FrequencyDatabase>(res::kImportedDatabaseName));
  DialogImportQuestions questions(nullptr);
  if (ImportDatabaseFile(mutation_defaults_, *project_, dialog.GetPathName(), 1, questions) == kDatabaseTableRead)
    default_database_ = 1;
}

void CGenariumApp::OnImportDna() {
  const int old_count = project_->persons.GetCount();
  ui::FileDialog dialog(true, {}, {}, 0, {}, frame_.get());
  if (dialog.DoModal() != ui::IDOK) return;
  // Results go stale only when the import changed the case: a refused file or a No changes nothing.
  const bool was_modified = project_->IsModified();
  project_->modified = false;
  DialogImportQuestions questions(&import_options_);
  ImportDnaFile(dialog.GetPathName(), questions, 1, *project_);
  const std::vector<std::string> problems = MirrorCaseImport(*project_, old_count);
  const bool changed = project_->IsModified();
  project_->modified = was_modified || changed;
  if (changed) project_->InvalidateResults();
  for (const std::string& problem : problems) ui::MessageBox(problem, {}, ui::MB_OK, frame_.get());
}

void CGenariumApp::OnCaseNotes() {
  notes_.SetParent(frame_.get());
  notes_.SetProjectName(project_->GetName());
  const std::string notes_before = notes_.GetNotes();
  notes_.DoModal();
  // Both buttons end the same way: the dialog's texts always come back.
  const bool changed = notes_.GetProjectName() != project_->GetName() || notes_.GetNotes() != notes_before;
  project_->SetName(notes_.GetProjectName());
  SetTitleName(project_->GetName());
  project_->SetCaseNotes(notes_.GetNotes());
  // New notes or a new name are work the save questions must protect.
  if (changed) project_->SetModified();
}

void CGenariumApp::OnExit() {
  if (QueryClose()) ui::CurrentHost().PostQuit(0);
}
