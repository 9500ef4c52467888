#!/usr/bin/env bash
# Installs the Debian packages Genarium needs to build, test and run.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev libutf8proc-dev libicu-dev
          libwxgtk3.2-dev libgtk-3-dev xvfb xauth clang libclang-rt-14-dev
          desktop-file-utils xdg-utils shared-mime-info libglib2.0-bin
          r-base-core)  # Rscript runs the exported R scripts in the tests
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
