#include "ui/services.h"

#include <filesystem>

#include "ui/host.h"

namespace ui {
namespace {

std::string& TitleStorage() {
  static std::string title = "Genarium";
  return title;
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const std::string& ApplicationTitle() { return TitleStorage(); }
void SetApplicationTitle(const std::string& title) { TitleStorage() = title; }

int MessageBox(const std::string& text, const std::string& caption, unsigned type, Window* owner) {
  return CurrentHost().ShowMessageBox(owner, text, caption.empty() ? ApplicationTitle() : caption,
                                      type);
}

std::vector<FileFilter> ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::string cur;
  for (char ch : filter) {
    if (ch == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  std::vector<FileFilter> out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
    out.push_back({parts[i], parts[i + 1]});
  }
  return out;
}

FileDialog::FileDialog(bool open, const std::string& default_ext, const std::string& file_name,
                       unsigned flags, const std::string& filter, Window* owner)
    : owner_(owner) {
  request_.open = open;
  request_.default_ext = default_ext;
  while (!request_.default_ext.empty() && request_.default_ext.front() == '.') {
    request_.default_ext.erase(0, 1);
  }
  request_.file_name = file_name;
  request_.filter = filter;
  request_.multi_select = (flags & file_flags::kAllowMultiSelect) != 0;
}

int FileDialog::DoModal() {
  paths_.clear();
  for (;;) {
    FileAnswer answer = CurrentHost().AskFile(owner_, request_);
    if (!answer.ok || answer.paths.empty()) return IDCANCEL;
    if (request_.open) {
      paths_ = answer.paths;
      return IDOK;
    }
    // A saved name typed without an extension gets the default one. Every save asks before it
    // replaces a file, here rather than in the toolkit's dialog, which would see only the typed name.
    std::string path = answer.paths.front();
    if (!request_.default_ext.empty() && !std::filesystem::path(NameOf(path)).has_extension())
      path += "." + request_.default_ext;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      int yes = MessageBox(NameOf(path) + " already exists.\nDo you want to replace it?",
                           "Confirm Save As", MB_YESNO, owner_);
      if (yes != IDYES) continue;
    }
    paths_ = {path};
    return IDOK;
  }
}

std::string FileDialog::GetPathName() const { return paths_.empty() ? std::string() : paths_[0]; }

std::string FileDialog::GetFileName() const { return NameOf(GetPathName()); }

std::string FileDialog::GetFileTitle() const {
  std::string name = GetFileName();
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool ShellOpen(const std::string& target) { return CurrentHost().OpenShell(target); }

Profile GetProfile() { return Profile(CurrentHost().Settings()); }

std::time_t Now() { return CurrentHost().Clock(); }

}  // namespace ui
