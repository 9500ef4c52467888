// The Help menu: documents shipped with the program (docs/), or the PDF manuals where they
// are installed beside the program or in the current directory.

#include <filesystem>
#include <system_error>

#include "app/genarium_app.h"
#include "resources/app_strings.h"
#include "ui/services.h"

#ifndef GENARIUM_SOURCE_DOCS
#define GENARIUM_SOURCE_DOCS ""
#endif

namespace {

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string CGenariumApp::HelpDocument(const char* pdf, const char* page) const {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (pdf != nullptr) {
    candidates.push_back(fs::path(pdf));
    if (!program_dir_.empty()) candidates.push_back(fs::path(program_dir_) / pdf);
  }
  if (!program_dir_.empty()) {
    candidates.push_back(fs::path(program_dir_) / "docs" / page);
    candidates.push_back(fs::path(program_dir_) / ".." / "share" / "genarium" / "docs" / page);
  }
  // A program run from its build folder finds the guide in the source tree.
  if (*GENARIUM_SOURCE_DOCS != '\0') candidates.push_back(fs::path(GENARIUM_SOURCE_DOCS) / page);
  for (const fs::path& candidate : candidates) {
    if (!IsFile(candidate)) continue;
    std::error_code ec;
    const fs::path absolute = fs::absolute(candidate, ec);
    return (ec ? candidate : absolute.lexically_normal()).string();
  }
  return {};
}

void CGenariumApp::OpenHelp(const char* pdf, const char* page) {
  const std::string document = HelpDocument(pdf, page);
  if (document.empty()) {
    ui::MessageBox(std::string(res::kDocumentMissing) + (pdf != nullptr ? pdf : page), {}, ui::MB_OK,
                   frame_.get());
    return;
  }
  if (!ui::ShellOpen(document))
    ui::MessageBox(std::string(res::kCouldNotOpenDocument) + document, {}, ui::MB_OK, frame_.get());
}

void CGenariumApp::OnHomepage() { OpenHelp(nullptr, res::kHomePage); }
void CGenariumApp::OnTutorial() { OpenHelp(nullptr, res::kTutorialPage); }
void CGenariumApp::OnManual() { OpenHelp(res::kManualPdf, res::kManualPage); }
void CGenariumApp::OnGettingStartedDvi() { OpenHelp(res::kDviPdf, res::kDviPage); }
