// The desktop program: the application object on the wx host. "--smoke" makes a scripted run
// over every real window built so far and ends with its result; "--pictures=FOLDER" with it
// writes a picture of the main window with its File menu open and of every window the run
// opens into that folder.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/smoke_run.h"
#include "app/the_application.h"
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
  bool smoke = false;
  std::string pictures;
  for (int i = 1; i < argc; ++i) {
    smoke = smoke || std::strcmp(argv[i], "--smoke") == 0;
    if (std::strncmp(argv[i], kPicturesSwitch, std::strlen(kPicturesSwitch)) == 0)
      pictures = argv[i] + std::strlen(kPicturesSwitch);
  }
  ui::wx::WxHost host;
  ui::App& app = TheApplication();
  std::function<void()> after_start;
  if (smoke) {
    host.check_layout = true;
    host.picture_folder = pictures;
    after_start = [&host, &app, pictures] {
      const int rc = Smoke(host, app, pictures);
      std::printf("smoke run: %s\n", rc == 0 ? "passed" : "failed");
      host.PostQuit(rc);
    };
  }
  return host.Run(app, argc, argv, std::move(after_start));
}
