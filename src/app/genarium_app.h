#pragma once
// CGenariumApp: the one application object. It owns the project, the records that live as long
// as the program (the import options, the default mutation settings, the default database, the
// case-notes dialog, the eleven tool pages), runs the start-up and the shut-down, and receives
// every menu command of the program's own.
//
// Adding a window to a command: each command id is routed to one handler in the command table
// (CommandTable in genarium_app.cpp). A command marked kNotBuilt there is greyed in the menu;
// write its handler (the comment in it says what to hand the window) and mark it kBuilt. The
// tool pages of the wizards and the blind search join in tool_pages.cpp instead: their commands
// are enabled as soon as MakeToolPage returns their pages.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/tool_page.h"
#include "case/notes_dlg.h"
#include "core/project/import_options.h"
#include "ui/app.h"
#include "ui/message_map.h"
#include "ui/profile.h"

class ProjectData;
class CalculationParametersHolder;

class CGenariumApp : public ui::App {
 public:
  CGenariumApp();
  ~CGenariumApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  const ui::MessageMap& Messages() const override;

  // ---- What the windows are given ----
  CMainFrame* MainFrame() const { return frame_.get(); }
  ProjectData& Project() { return *project_; }
  CNotesDlg& NotesDialog() { return notes_; }
  ImportOptions& GetImportOptions() { return import_options_; }
  DefaultMutationSettings& MutationDefaults() { return mutation_defaults_; }
  // The project's parameters holder, as "config.ini" last filled it.
  CalculationParametersHolder* Parameters() const { return parameters_; }
  // The database position given to case persons that have none (0: none).
  int* DefaultDatabase() { return &default_database_; }
  const std::string& CurrentPath() const { return current_path_; }
  ui::RecentFileList& RecentFiles() { return recent_; }
  // The tool page of a kind, or null while it is not built.
  ToolPage* Page(ToolPageKind kind) const { return pages_[static_cast<int>(kind)].get(); }

  // The main window's title: "Genarium - " and the name.
  void SetTitleName(const std::string& name);
  // The title shows the project's own name, the one every window and default file name reads;
  // done after every command, so that a window that renamed the project (a first save before a
  // calculation or a search, the case notes) is followed by the title.
  void ShowProjectName();

  // ---- Set-up for tests and the smoke run (before InitInstance) ----
  // Makes the tool pages (default: MakeToolPage); pages are made again on New Project.
  using PageFactory = std::function<std::unique_ptr<ToolPage>(ToolPageKind)>;
  void SetPageFactory(PageFactory factory);
  // The folder of the program: "config.ini" beside it when the current directory has none,
  // the shipped documents of the Help menu. Set by InitInstance from the program's path.
  void SetProgramDir(const std::string& dir) { program_dir_ = dir; }
  const std::string& ProgramDir() const { return program_dir_; }

  // ---- Project commands (project_commands.cpp) ----
  void OnNewProject();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnRecentFile(int id);
  void OnImportDatabase();
  void OnImportDna();
  void OnCaseNotes();
  void OnExit();
  // The project named on the command line: 1 when read, 0 when it could not be.
  int OpenProjectPath(const std::string& path);
  // The save question of New Project, the openers and closing: false when the command must stop
  // (Cancel or Escape, or Yes with a save that did not happen: the Save As cancelled, the write
  // failed and no other name saved it, the left-out data question answered No).
  bool SaveModifiedProject(const char* question, unsigned buttons);
  // Asked before the program ends (File > Exit, the close box): false keeps it running.
  bool QueryClose();

  // ---- Tool commands (tool_commands.cpp) ----
  void OnPersons();
  void OnKnownRelations();
  void OnPedigrees();
  void OnCaseDna();
  void OnGeneralDnaData();
  void OnCreateDatabase();
  void OnExportR();
  void OnAdvanced();
  void OnNewWizard();
  void OnAbout();
  void OnFileNewDocument();

  // ---- Wizard loops and blind search (wizard_loops.cpp) ----
  void OnDviAddUnidentified();
  void OnDviAddReferenceFamilies();
  void OnDviSearch();
  void OnOlderDviReferencePersons();
  void OnOlderDviUnidentified();
  void OnOlderDviPedigrees();
  void OnOlderDviResults();
  void OnFamilialSearching();
  void OnBlindSearch();

  // ---- Help (help_commands.cpp) ----
  void OnHomepage();
  void OnTutorial();
  void OnManual();
  void OnGettingStartedDvi();
  // Where a help command's document is: the PDF beside the program or in the current
  // directory when there is one, else the shipped HTML page. Empty when neither exists.
  std::string HelpDocument(const char* pdf, const char* page) const;

 private:
  // kDeclined: the user would not save a file that leaves out data the project holds; callers
  // stop as after a failed write, so that nothing unsaved is discarded.
  enum class SaveOutcome { kSaved, kCancelled, kFailed, kDeclined };
  // Save and Save As; a failed write has been reported when kFailed comes back.
  SaveOutcome SaveProject();
  SaveOutcome SaveProjectAs();
  // Asks for a file, writes the project there and makes the file and its name the project's.
  SaveOutcome SaveUnderNewName();
  // Writes the project; a written project is no longer marked modified. A failure is told; where
  // another name is the way out (a read-only file, a folder that takes no new file) the user is
  // asked whether to save under another name, and other_name says Yes.
  bool WriteTo(const std::string& path, bool& other_name);
  // Asks before a save whose file would leave out data the project holds; false when declined. After
  // a Yes the save that writes the file makes the project take what the file gives back (SavedAnyway).
  bool AcceptLeftOutData();
  // A new project as New Project makes it: "Untitled database", the name "Untitled", the
  // parameters from "config.ini".
  std::unique_ptr<ProjectData> MakeNewProject();
  // Makes `project` the program's project: new tool pages and option records, the notes
  // dialog's text, the title (the project's name).
  void InstallProject(std::unique_ptr<ProjectData> project);
  // Reads the project file at `path` (checked first, `size` bytes long) into a new project, a
  // piece at a time. The project is null after a failure (the reader, or this function when the
  // file could no longer be read, showed its message). is_dvi_file and the reader's result come back.
  std::unique_ptr<ProjectData> ReadIntoNewProject(const std::string& path, std::size_t size, bool& is_dvi_file,
                                                  int& result);
  // Makes a project read from `path` the program's: no file path yet, the file's name as its
  // name, its notes in the notes dialog, the title.
  void OpenReadProject(std::unique_ptr<ProjectData> project, const std::string& path);
  // How opening a project file ended: opened; not read (the file could not be read or is no text
  // file); refused by the reader.
  enum class OpenOutcome { kOpened, kNotRead, kRefused };
  // Opens the project file at `path` as the program's project: the one way of opening that File >
  // Open, the command line and the recent files share, so that each gives the same project in the
  // mode the file gives. Every failure has been told when it comes back; `result` is the reader's.
  OpenOutcome OpenProjectFile(const std::string& path, int& result);
  void MakePages();
  bool PagesBuilt(std::initializer_list<ToolPageKind> kinds) const;
  ToolPageContext Context(ItemList<PersonRecord>* data_set = nullptr);
  // Runs a page and returns its result; -2 (stop) when the page is not built.
  int RunPage(ToolPageKind kind, ItemList<PersonRecord>* data_set = nullptr);
  // Opens a help document; one that is missing or cannot be opened is reported.
  void OpenHelp(const char* pdf, const char* page);
  void RebuildMessages();

  std::unique_ptr<ProjectData> project_;
  CNotesDlg notes_;
  std::string current_path_;
  int default_database_ = 0;
  CalculationParametersHolder* parameters_ = nullptr;
  ImportOptions import_options_;
  DefaultMutationSettings mutation_defaults_;
  std::array<std::unique_ptr<ToolPage>, kToolPageCount> pages_;
  PageFactory page_factory_;
  std::unique_ptr<CMainFrame> frame_;
  ui::RecentFileList recent_{4};
  std::string program_dir_;
  ui::MessageMap messages_;
  bool close_asked_ = false;
  bool let_go_ = false;  // the save under way was answered Yes at the question of what the file leaves out
};
