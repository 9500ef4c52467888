// The desktop program: the application object on the wx host. "--smoke" makes a scripted run
// over every real window built so far and ends with its result.

#include <cstring>
#include <cstdio>

#include "app/smoke_run.h"
#include "app/the_application.h"
#include "ui/host.h"
#include "ui/wx/wx_host.h"

int main(int argc, char** argv) {
  bool smoke = false;
  for (int i = 1; i < argc; ++i) smoke = smoke || std::strcmp(argv[i], "--smoke") == 0;
  ui::wx::WxHost host;
  ui::App& app = TheApplication();
  std::function<void()> after_start;
  if (smoke) {
    host.check_layout = true;
    after_start = [&host, &app] {
      int rc = RunSmoke(app);
      std::printf("smoke run: %s\n", rc == 0 ? "passed" : "failed");
      host.PostQuit(rc);
    };
  }
  return host.Run(app, argc, argv, std::move(after_start));
}
