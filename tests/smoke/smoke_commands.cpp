#include "smoke/smoke_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/shell_ids.h"
#include "resources/shell_menus.h"
#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/host.h"

namespace {

// The commands that replace or reopen the project, or end the program: they run after the
// others, in an order of their own.
const std::set<int>& ProjectCommands() {
  static const std::set<int> ids{res::ID_NEW_PROJECT, res::ID_NEW_PROJECT_KEY, res::ID_FILE_OPEN,
                                 res::ID_FILE_MRU_FILE1, res::ID_EXIT};
  return ids;
}

void CollectMenu(const std::vector<ui::MenuItem>& items, std::vector<int>& out) {
  for (const ui::MenuItem& m : items) {
    if (m.command != 0 && std::find(out.begin(), out.end(), m.command) == out.end()) out.push_back(m.command);
    CollectMenu(m.items, out);
  }
}

// Every command a user can give from the menus and the keyboard, in menu order.
std::vector<int> UserCommands() {
  std::vector<int> ids;
  CollectMenu(res::MainMenu().items, ids);
  for (const ui::Accelerator& a : res::MainAccelerators().keys)
    if (std::find(ids.begin(), ids.end(), a.command) == ids.end()) ids.push_back(a.command);
  return ids;
}

// The first thing each command of this version opens over the example case; commands that
// later versions enable only need to open something.
const std::map<int, std::string>& FirstWindows() {
  static const std::map<int, std::string> first{
      {res::ID_NEW_WIZARD, "message Feature is not currently implemented"},
      {res::ID_FILE_SAVE, "save file dialog"},
      {res::ID_FILE_SAVE_AS, "save file dialog"},
      {res::ID_FILE_PRINT, "print window"},
      {res::ID_FILE_PRINT_PREVIEW, "print preview"},
      {res::ID_FILE_PRINT_SETUP, "print setup"},
      {res::ID_IMPORT_DATABASE, "open file dialog"},
      {res::ID_IMPORT_DNA, "open file dialog"},
      {res::ID_EXPORT_R, "window Export to R-Genarium"},
      {res::ID_CASE_NOTES, "window Case notes"},
      {res::ID_ADVANCED, "window Advanced"},
      {res::ID_GENERAL_DNA, "window Edit database"},
      {res::ID_CASE_DNA, "window Case-related DNA Data"},
      {res::ID_PERSONS, "window Persons"},
      {res::ID_KNOWN_RELATIONS, "window Known relations"},
      {res::ID_HOMEPAGE, "document index.html"},
      {res::ID_TUTORIAL, "document tutorial.html"},
      {res::ID_MANUAL, "document manual.html"},
      {res::ID_GETTING_STARTED_DVI, "document dvi.html"},
      {res::ID_APP_ABOUT, "window About Genarium"},
  };
  return first;
}

bool Offers(unsigned type, int button) {
  switch (type & ui::MB_TYPEMASK) {
    case ui::MB_OKCANCEL: return button == ui::IDOK || button == ui::IDCANCEL;
    case ui::MB_YESNO: return button == ui::IDYES || button == ui::IDNO;
    case ui::MB_YESNOCANCEL: return button == ui::IDYES || button == ui::IDNO || button == ui::IDCANCEL;
    case ui::MB_RETRYCANCEL: return button == ui::IDRETRY || button == ui::IDCANCEL;
    case ui::MB_ABORTRETRYIGNORE: return button == ui::IDABORT || button == ui::IDRETRY || button == ui::IDIGNORE;
    default: return button == ui::IDOK;
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool CommandWalkSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  opened_.push_back("window " + d.GetWindowText());
  if (d.Template().id == res::IDD_NOTES && !note_.empty()) {
    d.user_type(res::IDC_NOTES_TEXT, note_);
    d.user_click(res::IDC_NOTES_SAVE);
    return true;
  }
  if (d.Template().id == res::IDD_CASE_DNA && !case_dna_worked_) {
    // Over the example case the DNA entry and the comparison open from here too: the child's
    // typings, then all three persons side by side (each closed again by this walk).
    case_dna_worked_ = true;
    d.user_row_click(res::IDC_CASE_PERSONS, 1);
    d.user_click(res::IDC_CASE_EDIT_DNA);
    d.user_row_click(res::IDC_CASE_PERSONS, 0);
    d.user_row_click(res::IDC_CASE_PERSONS, 1, false, true);
    d.user_row_click(res::IDC_CASE_PERSONS, 2, false, true);
    d.user_click(res::IDC_CASE_COMPARE);
  }
  // Closed the way a user leaves a window: Escape, else its close box, else its Cancel or OK.
  closing_ = true;
  d.user_escape();
  if (!d.EndMarked()) d.user_close();
  for (int button : {ui::IDCANCEL, ui::IDOK}) {
    if (!d.EndMarked() && d.FindControl(button) != nullptr) d.user_click(button);
  }
  if (!d.EndMarked()) {
    expect_(false, "the window \"" + d.GetWindowText() + "\" does not close on Escape, its close box, Cancel or OK");
    d.EndDialog(ui::IDCANCEL);
  }
  closing_ = false;
  return true;
}

int CommandWalkSmoke::AnswerMessage(const std::string& text, unsigned type) {
  opened_.push_back("message " + text);
  const std::string lower = Lower(text);
  if (lower.rfind("do you want to save", 0) == 0 && save_answer_ != 0 && Offers(type, save_answer_))
    return save_answer_;
  // Leaving a window: its "Close without saving?" is answered Yes, as the user means to go.
  if (closing_ && lower.find("close") != std::string::npos && Offers(type, ui::IDYES)) return ui::IDYES;
  for (int button : {ui::IDOK, ui::IDNO, ui::IDCANCEL})
    if (Offers(type, button)) return button;
  return ui::IDIGNORE;  // abort, retry or ignore: ignore
}

ui::FileAnswer CommandWalkSmoke::AnswerFile(const ui::FileRequest& request) {
  opened_.push_back(request.open ? "open file dialog" : "save file dialog");
  return {};  // cancelled
}

bool CommandWalkSmoke::OpenDocument(const std::string& target) {
  const std::filesystem::path path(target);
  opened_.push_back("document " + path.filename().string());
  std::error_code ec;
  expect_(std::filesystem::is_regular_file(path, ec), "the help document " + target + " is missing");
  return true;  // shown to the walk, not to a browser
}

void CommandWalkSmoke::RunCommand(ui::Frame& frame, int id, const std::string& expected_first) {
  opened_.clear();
  frame.OnCommand(id);
  const std::string what = "command " + std::to_string(id) + " (" + frame.CommandPrompt(id) + ")";
  if (!expected_first.empty()) {
    expect_(!opened_.empty() && opened_.front() == expected_first,
            what + " opened \"" + (opened_.empty() ? std::string("nothing") : opened_.front()) + "\" instead of \"" +
                expected_first + "\"");
  }
}

void CommandWalkSmoke::EditCaseNotes(ui::Frame& frame, const std::string& note) {
  note_ = note;
  RunCommand(frame, res::ID_CASE_NOTES, "window Case notes");
  note_.clear();
}

void CommandWalkSmoke::Run(ui::App& app) {
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  ui::Frame* frame = app.GetMainWnd();
  if (genarium == nullptr || frame == nullptr) {
    expect_(false, "no application for the command walk");
    return;
  }
  ui::Host& host = ui::CurrentHost();
  host.message_pilot = [this](const std::string& text, unsigned type) { return AnswerMessage(text, type); };
  host.file_pilot = [this](const ui::FileRequest& request) { return AnswerFile(request); };
  host.print_pilot = [this](ui::PrintJob job) {
    opened_.push_back(job == ui::PrintJob::Print     ? "print window"
                      : job == ui::PrintJob::Preview ? "print preview"
                                                     : "print setup");
  };
  host.shell_pilot = [this](const std::string& target) { return OpenDocument(target); };
  running_ = true;

  expect_(frame->GetWindowText() == "Genarium - paternity" && genarium->Project().persons.GetCount() == 3,
          "the program did not start with the example case (title \"" + frame->GetWindowText() + "\")");

  // Every enabled command but the project's own, each opening its window and closing it again.
  int walked = 0;
  for (int id : UserCommands()) {
    if (ProjectCommands().count(id) || !frame->IsCommandEnabled(id)) continue;
    ++walked;
    if (id == ui::ID_VIEW_STATUS_BAR) {
      const bool shown = frame->IsCommandChecked(id);
      RunCommand(*frame, id, "");
      expect_(frame->IsCommandChecked(id) != shown, "the status bar did not toggle");
      RunCommand(*frame, id, "");
      continue;
    }
    const auto expected = FirstWindows().find(id);
    RunCommand(*frame, id, expected != FirstWindows().end() ? expected->second : "");
    expect_(!opened_.empty(), "command " + std::to_string(id) + " opened nothing");
    expect_(!genarium->Project().IsModified(), "command " + std::to_string(id) + " left the project modified");
  }
  expect_(walked >= static_cast<int>(FirstWindows().size()) + 1, "only " + std::to_string(walked) + " commands walked");
  expect_(frame->GetWindowText() == "Genarium - paternity", "the walk changed the title");

  // The project commands. A notes edit is work to save: Open asks first, and Cancel stops it.
  EditCaseNotes(*frame, "Walked by the smoke run");
  expect_(genarium->Project().IsModified(), "a case notes edit did not mark the project modified");
  save_answer_ = ui::IDCANCEL;
  RunCommand(*frame, res::ID_FILE_OPEN, "message Do you want to save current project?");
  expect_(opened_.size() == 1 && genarium->Project().GetCaseNotes() == "Walked by the smoke run",
          "Open went on after Cancel");

  // Yes asks for a file name (the case came from the command line, so it has no file of its own);
  // cancelling that Save As stops Open, New Project and Exit as Cancel does: nothing was saved.
  save_answer_ = ui::IDYES;
  for (const auto& [id, question] : {std::pair{res::ID_FILE_OPEN, "message Do you want to save current project?"},
                                     std::pair{res::ID_NEW_PROJECT, "message Do you want to save current project?"},
                                     std::pair{res::ID_EXIT, "message Do you want to save project before closing?"}}) {
    RunCommand(*frame, id, question);
    expect_(opened_ == std::vector<std::string>{question, "save file dialog"} &&
                genarium->Project().GetCaseNotes() == "Walked by the smoke run" &&
                genarium->Project().IsModified() && genarium->Project().persons.GetCount() == 3 &&
                frame->GetWindowText() == "Genarium - paternity",
            "command " + std::to_string(id) + " went on after its Save As was cancelled");
  }

  // The recent file (the example case, entered by the command line) asks twice, then reopens it.
  save_answer_ = ui::IDNO;
  expect_(frame->IsCommandEnabled(res::ID_FILE_MRU_FILE1) && genarium->RecentFiles().GetSize() >= 1,
          "the command-line project is not in the recent-file list");
  RunCommand(*frame, res::ID_FILE_MRU_FILE1, "message Do you want to save changes?");
  expect_(opened_.size() == 2 && opened_[1] == "message Do you want to save current project?",
          "the recent file did not ask the save question of New Project");
  expect_(frame->GetWindowText() == "Genarium - paternity" && genarium->Project().persons.GetCount() == 3 &&
              !genarium->Project().IsModified(),
          "the recent file did not reopen the example case");

  // Open without changes: the file dialog, cancelled; the case stays.
  RunCommand(*frame, res::ID_FILE_OPEN, "open file dialog");
  expect_(genarium->Project().persons.GetCount() == 3, "a cancelled Open dropped the case");

  // New Project after an edit asks; No drops the edit. Ctrl+N without changes asks nothing.
  EditCaseNotes(*frame, "Dropped by New Project");
  RunCommand(*frame, res::ID_NEW_PROJECT, "message Do you want to save current project?");
  RunCommand(*frame, res::ID_NEW_PROJECT_KEY, "");
  expect_(opened_.empty(), "New Project asked about an unchanged project");
  expect_(frame->GetWindowText() == "Genarium - Untitled" && genarium->Project().persons.IsEmpty(),
          "New Project did not start an empty project");
  save_answer_ = 0;
  running_ = false;
  host.message_pilot = nullptr;
  host.file_pilot = nullptr;
  host.print_pilot = nullptr;
  host.shell_pilot = nullptr;
}

void CommandWalkSmoke::Exit(ui::App& app) {
  ui::Frame* frame = app.GetMainWnd();
  if (frame == nullptr) return;
  expect_(frame->IsCommandEnabled(res::ID_EXIT), "Exit is greyed");
  auto* genarium = dynamic_cast<CGenariumApp*>(&app);
  if (genarium == nullptr) {
    expect_(false, "no application for Exit");
    return;
  }
  ui::Host& host = ui::CurrentHost();
  host.message_pilot = [this](const std::string& text, unsigned type) { return AnswerMessage(text, type); };
  const std::string question = "message Do you want to save project before closing?";
  // Unsaved work: the exit question's Cancel keeps the program and the work.
  genarium->Project().SetModified();
  save_answer_ = ui::IDCANCEL;
  opened_.clear();
  frame->OnCommand(res::ID_EXIT);
  expect_(opened_ == std::vector<std::string>{question} && genarium->Project().IsModified() &&
              app.GetMainWnd() == frame,
          "Exit answered Cancel did not keep the program running");
  // The smoke run's own edits are no work to keep: No ends the program.
  save_answer_ = ui::IDNO;
  opened_.clear();
  frame->OnCommand(res::ID_EXIT);
  host.message_pilot = nullptr;
  save_answer_ = 0;
  expect_(opened_ == std::vector<std::string>{question}, "Exit answered No asked \"" +
                                                              (opened_.empty() ? std::string() : opened_.back()) + "\"");
}
