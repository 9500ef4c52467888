// The smoke program: the real application object on the wx host, driven by the scripted run
// over every window built so far; its result ends the program. "--pictures=FOLDER" writes a
// picture of the main window with its File menu open and of every window the run opens into
// that folder. Every other argument reaches the application as the desktop program's would
// (the first file named is the project it starts with). Its settings live in memory, so the
// user's recent-file list is never touched.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/the_application.h"
#include "smoke/smoke_run.h"
#include "ui/headless/headless_host.h"
#include "ui/host.h"
#include "ui/wx/wx_host.h"

namespace {

constexpr char kPicturesSwitch[] = "--pictures=";

// The smoke run after start-up; its result ends the program.
int Smoke(ui::wx::WxHost& host, ui::App& app, const std::string& pictures) {
  int rc = 0;
  if (!pictures.empty()) {
    // Pictures of an earlier run go first, so the folder shows this run's windows only.
    std::error_code ec;
    std::filesystem::create_directories(pictures, ec);
    for (const auto& entry : std::filesystem::directory_iterator(pictures, ec)) {
      if (entry.path().extension() == ".png") std::filesystem::remove(entry.path(), ec);
    }
    std::string error;
    if (!host.SaveMenuPicture(0, pictures + "/000-main-window-file-menu.png", error)) {
      std::fprintf(stderr, "smoke: no picture of the main window with its File menu open: %s\n", error.c_str());
      rc = 1;
    }
  }
  if (RunSmoke(app) != 0) rc = 1;
  if (host.OpenWindowCount() != 0) {
    std::fprintf(stderr, "smoke: %d windows are still open after the run\n", host.OpenWindowCount());
    rc = 1;
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pictures;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kPicturesSwitch, std::strlen(kPicturesSwitch)) == 0)
      pictures = argv[i] + std::strlen(kPicturesSwitch);
  }
  ui::wx::WxHost host;
  host.UseSettings(std::make_unique<ui::headless::MemoryProfileStore>());
  host.check_layout = true;
  host.picture_folder = pictures;
  ui::App& app = TheApplication();
  return host.Run(app, argc, argv, [&host, &app, pictures] {
    const int rc = Smoke(host, app, pictures);
    std::printf("smoke run: %s\n", rc == 0 ? "passed" : "failed");
    host.PostQuit(rc);
  });
}
