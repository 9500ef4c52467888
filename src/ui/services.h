#pragma once
// What windows ask of the system: message boxes, file dialogs, opening a document or web
// page with its associated program, settings, and the clock. Each goes through the current
// host, so tests script the answers.

#include <ctime>
#include <string>
#include <vector>

#include "ui/ids.h"
#include "ui/host_requests.h"
#include "ui/profile.h"

namespace ui {

class Window;

// The caption of message boxes that give none of their own.
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// A modal message box; the button pressed (IDOK, IDCANCEL, IDYES, IDNO, ...).
// An empty caption shows the application title.
int MessageBox(const std::string& text, const std::string& caption = {}, unsigned type = MB_OK,
               Window* owner = nullptr);

namespace file_flags {
// Every save dialog asks before it replaces an existing file; the flag says so where a dialog
// is made and changes nothing.
inline constexpr unsigned kOverwritePrompt = 1u << 0;
inline constexpr unsigned kAllowMultiSelect = 1u << 1;
}  // namespace file_flags

// One entry of a filter text such as "Genarium files (*.gnr)|*.gnr|All Files (*.*)|*.*||".
struct FileFilter {
  std::string label;
  std::string patterns;  // ";"-separated
};
std::vector<FileFilter> ParseFilter(const std::string& filter);

class FileDialog {
 public:
  FileDialog(bool open, const std::string& default_ext = {}, const std::string& file_name = {},
             unsigned flags = 0, const std::string& filter = {}, Window* owner = nullptr);
  int DoModal();  // IDOK or IDCANCEL
  std::string GetPathName() const;               // the first chosen path
  const std::vector<std::string>& GetPathNames() const { return paths_; }
  std::string GetFileName() const;               // without its folder
  std::string GetFileTitle() const;              // without folder and extension
  FileRequest& request() { return request_; }

 private:
  FileRequest request_;
  Window* owner_;
  std::vector<std::string> paths_;
};

// Opens a document or web page with its associated program; relative names are taken from the
// current directory. False when the system could not open it; the caller decides whether to
// report that.
bool ShellOpen(const std::string& target);

Profile GetProfile();
std::time_t Now();

}  // namespace ui
