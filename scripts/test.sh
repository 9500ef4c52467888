#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: once in a plain build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
# Line tables are all a failing test's stack trace needs; full debug information nearly doubles
# the compile time of every test file.
lines_only=-g1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $lines_only -DNDEBUG"
cmake --build build -j "$jobs"
(cd build && xvfb-run -a ctest --output-on-failure -j "$jobs")
# The Debian package builds from the install rules and carries the program, not the smoke program.
(cd build && cpack > /dev/null 2>&1 && contents=$(dpkg-deb -c genarium_*.deb) &&
   grep -q '/usr/bin/genarium$' <<< "$contents" && ! grep -q 'smoke' <<< "$contents")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$lines_only" \
      -DGENARIUM_SANITIZE=ON \
      -DGENARIUM_BENCH=OFF -DGENARIUM_WX=OFF
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs")

scripts/fuzz.sh 20
