#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: once in a plain build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && xvfb-run -a ctest --output-on-failure -j "$jobs")
# The Debian package builds from the install rules and carries the program, not the smoke program.
(cd build && cpack > /dev/null 2>&1 && contents=$(dpkg-deb -c genarium_*.deb) &&
   grep -q '/usr/bin/genarium$' <<< "$contents" && ! grep -q 'smoke' <<< "$contents")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGENARIUM_SANITIZE=ON \
      -DGENARIUM_BENCH=OFF -DGENARIUM_WX=OFF
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs")

scripts/fuzz.sh 20
