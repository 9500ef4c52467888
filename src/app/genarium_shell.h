#pragma once
// The program's start-up and its main-window commands that need no case window: the About
// box, the case notes, the help pages, "New Wizard" and Exit. Every other command has no
// handler yet and shows greyed until its window is built.

#include <memory>
#include <string>

#include "app/main_frame.h"
#include "case/notes_dlg.h"
#include "ui/app.h"
#include "ui/profile.h"

class ProjectData;

class CGenariumShell : public ui::App {
 public:
  CGenariumShell();
  ~CGenariumShell() override;

  bool InitInstance() override;
  int ExitInstance() override;
  const ui::MessageMap& Messages() const override;

  CMainFrame* MainFrame() { return frame_.get(); }
  ProjectData& Project() { return *project_; }
  CNotesDlg& NotesDialog() { return notes_; }
  // The main window's title: "Genarium - " and the name.
  void SetTitleName(const std::string& name);

  void OnAbout();
  void OnCaseNotes();
  void OnNewWizard();
  void OnHomepage();
  void OnTutorial();
  void OnManual();
  void OnGettingStartedDvi();
  void OnExit();

 private:
  std::unique_ptr<ProjectData> project_;
  CNotesDlg notes_;
  std::unique_ptr<CMainFrame> frame_;
  ui::RecentFileList recent_{4};
};
