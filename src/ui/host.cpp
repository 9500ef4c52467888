#include "ui/host.h"

#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {
Host* g_host = nullptr;
}

Host& CurrentHost() {
  if (!g_host) {
    // No window can be shown without a host; this is a start-up bug, not a user error.
    std::fputs("Genarium: no user-interface host is installed\n", stderr);
    std::abort();
  }
  return *g_host;
}

Host* CurrentHostOrNull() { return g_host; }

void SetCurrentHost(Host* host) { g_host = host; }

}  // namespace ui
