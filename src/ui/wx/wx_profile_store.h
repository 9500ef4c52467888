#pragma once
// Settings in "~/.config/Genarium/settings.ini" (the platform's user configuration folder). The
// toolkit keeps and formats them; the file is written, as every file of the program is, through the
// program's one writer, only when something changed.

#include <memory>
#include <string>

#include "ui/profile.h"

class wxFileConfig;

namespace ui::wx {

class WxProfileStore : public ProfileStore {
 public:
  WxProfileStore();
  ~WxProfileStore() override;
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  void Remove(const std::string& section, const std::string& key) override;
  void Flush() override;

 private:
  std::string path_;
  std::unique_ptr<wxFileConfig> config_;  // held in memory: the toolkit writes no file itself
  bool changed_ = false;                  // since the file was read or last written
};

}  // namespace ui::wx
