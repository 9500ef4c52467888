#include "ui/profile.h"

#include <cstdlib>

namespace ui {
namespace {
const char kRecentSection[] = "Recent File List";
}

std::string Profile::GetString(const std::string& section, const std::string& key,
                               const std::string& fallback) const {
  return store_.Read(section, key).value_or(fallback);
}

void Profile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  store_.Write(section, key, value);
}

int Profile::GetInt(const std::string& section, const std::string& key, int fallback) const {
  std::optional<std::string> v = store_.Read(section, key);
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  return *end == '\0' ? static_cast<int>(n) : fallback;
}

void Profile::WriteInt(const std::string& section, const std::string& key, int value) {
  store_.Write(section, key, std::to_string(value));
}

void RecentFileList::Load(const Profile& profile) {
  paths_.clear();
  for (int i = 1; i <= capacity_; ++i) {
    std::string p = profile.GetString(kRecentSection, "File" + std::to_string(i));
    if (!p.empty()) paths_.push_back(p);
  }
}

void RecentFileList::Save(Profile& profile) const {
  for (int i = 1; i <= capacity_; ++i) {
    std::string key = "File" + std::to_string(i);
    if (i <= GetSize()) profile.WriteString(kRecentSection, key, paths_[i - 1]);
    else profile.store().Remove(kRecentSection, key);
  }
  profile.store().Flush();
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i] == path) {
      paths_.erase(paths_.begin() + static_cast<long>(i));
      break;
    }
  }
  paths_.insert(paths_.begin(), path);
  if (GetSize() > capacity_) paths_.resize(capacity_);
}

bool RecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return false;
  paths_.erase(paths_.begin() + index);
  return true;
}

std::optional<std::string> RecentFileList::Get(int index) const {
  if (index < 0 || index >= GetSize()) return std::nullopt;
  return paths_[index];
}

std::string RecentFileList::MenuText(int index) const {
  std::optional<std::string> p = Get(index);
  if (!p) return {};
  size_t slash = p->find_last_of("/\\");
  std::string name = slash == std::string::npos ? *p : p->substr(slash + 1);
  std::string escaped;
  for (char ch : name) {
    if (ch == '&') escaped += '&';  // a literal ampersand in a menu label
    escaped += ch;
  }
  return "&" + std::to_string(index + 1) + " " + escaped;
}

}  // namespace ui
