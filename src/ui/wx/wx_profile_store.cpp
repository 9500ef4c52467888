#include "ui/wx/wx_profile_store.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>
#include <wx/wfstream.h>

#include "core/files/file_writer.h"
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
  path_ = ToUtf8(file.GetFullPath());
  // Read from a stream, the settings belong to no file of the toolkit's, which therefore never
  // writes one; Flush writes them.
  if (file.FileExists()) {
    wxFileInputStream in(file.GetFullPath());
    if (in.IsOk()) config_ = std::make_unique<wxFileConfig>(in);
  }
  if (!config_) {
    wxStringInputStream empty(wxEmptyString);
    config_ = std::make_unique<wxFileConfig>(empty);
  }
}

WxProfileStore::~WxProfileStore() { Flush(); }

std::optional<std::string> WxProfileStore::Read(const std::string& section, const std::string& key) {
  wxString value;
  if (!config_->Read(KeyPath(section, key), &value)) return std::nullopt;
  return ToUtf8(value);
}

void WxProfileStore::Write(const std::string& section, const std::string& key,
                           const std::string& value) {
  config_->Write(KeyPath(section, key), FromUtf8(value));
  changed_ = true;
}

void WxProfileStore::Remove(const std::string& section, const std::string& key) {
  config_->DeleteEntry(KeyPath(section, key), false);
  changed_ = true;
}

void WxProfileStore::Flush() {
  if (!changed_) return;
  wxString text;
  wxStringOutputStream out(&text, wxConvUTF8);
  if (!config_->Save(out, wxConvUTF8)) return;
  const wxScopedCharBuffer bytes = text.utf8_str();
  // Settings that cannot be written are not worth a message: they are tried again next time.
  if (WriteWholeFile(path_, std::string(bytes.data(), bytes.length())).ok()) changed_ = false;
}

}  // namespace ui::wx
