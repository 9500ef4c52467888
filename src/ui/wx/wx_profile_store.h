#pragma once
// Settings in "~/.config/Genarium/settings.ini" (the platform's user configuration folder).

#include <memory>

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
  std::unique_ptr<wxFileConfig> config_;
};

}  // namespace ui::wx
