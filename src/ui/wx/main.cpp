// The desktop program: the application object on the wx host.

#include "app/the_application.h"
#include "ui/wx/wx_host.h"

int main(int argc, char** argv) {
  ui::wx::WxHost host;
  return host.Run(TheApplication(), argc, argv);
}
