#include "ui/wx/wx_profile_store.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "ui/wx/wx_util.h"

namespace ui::wx {
namespace {
wxString KeyPath(const std::string& section, const std::string& key) {
  return "/" + FromUtf8(section) + "/" + FromUtf8(key);
}
}  // namespace

WxProfileStore::WxProfileStore() {
  wxFileName file(wxStandardPaths::Get().GetUserConfigDir(), "settings.ini");
  file.AppendDir("Genarium");
  file.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  config_ = std::make_unique<wxFileConfig>("Genarium", wxEmptyString, file.GetFullPath(),
                                           wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

WxProfileStore::~WxProfileStore() {
  if (config_) config_->Flush();
}

std::optional<std::string> WxProfileStore::Read(const std::string& section, const std::string& key) {
  wxString value;
  if (!config_->Read(KeyPath(section, key), &value)) return std::nullopt;
  return ToUtf8(value);
}

void WxProfileStore::Write(const std::string& section, const std::string& key,
                           const std::string& value) {
  config_->Write(KeyPath(section, key), FromUtf8(value));
}

void WxProfileStore::Remove(const std::string& section, const std::string& key) {
  config_->DeleteEntry(KeyPath(section, key), false);
}

void WxProfileStore::Flush() { config_->Flush(); }

}  // namespace ui::wx
