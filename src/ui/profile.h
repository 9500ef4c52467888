#pragma once
// Settings kept between runs (sections of key/value texts) and the recent-file list.
// The host provides the store: a file in the user's configuration folder for the real
// program, memory for tests.

#include <optional>
#include <string>
#include <vector>

namespace ui {

class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  virtual std::optional<std::string> Read(const std::string& section, const std::string& key) = 0;
  virtual void Write(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void Remove(const std::string& section, const std::string& key) = 0;
  virtual void Flush() = 0;
};

class Profile {
 public:
  explicit Profile(ProfileStore& store) : store_(store) {}
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& fallback = {}) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  int GetInt(const std::string& section, const std::string& key, int fallback) const;
  void WriteInt(const std::string& section, const std::string& key, int value);
  ProfileStore& store() const { return store_; }

 private:
  ProfileStore& store_;
};

// Most recent first; a path added again moves to the front; at most `capacity` entries.
// Stored as "File1".."FileN" under the section "Recent File List".
class RecentFileList {
 public:
  explicit RecentFileList(int capacity = 4) : capacity_(capacity) {}
  void Load(const Profile& profile);
  void Save(Profile& profile) const;
  void Add(const std::string& path);
  bool Remove(int index);                 // 0-based; false when out of range
  int GetSize() const { return static_cast<int>(paths_.size()); }
  int GetCapacity() const { return capacity_; }
  std::optional<std::string> Get(int index) const;  // none when out of range
  const std::vector<std::string>& Paths() const { return paths_; }
  // Menu text of entry k: "&1 name" with the file's name (its folder dropped).
  std::string MenuText(int index) const;

 private:
  int capacity_;
  std::vector<std::string> paths_;
};

}  // namespace ui
