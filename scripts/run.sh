#!/usr/bin/env bash
# Installs what is needed, builds the desktop program and starts it with the example case
# (or with the project files given as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target genarium
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Genarium needs a desktop: no display was found (DISPLAY is not set)." >&2
  echo "Run it from a graphical session, or try: xvfb-run -a build/src/ui/wx/genarium" >&2
  exit 1
fi
# Without a project of the caller's own, the program opens the example paternity case.
if [ $# -eq 0 ]; then
  set -- "$PWD/examples/paternity.gnr"
fi
exec build/src/ui/wx/genarium "$@"
