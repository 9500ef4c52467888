#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 60) from its seed corpus in fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
ls fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "no fuzz targets"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DGENARIUM_FUZZ=ON -DGENARIUM_BENCH=OFF -DGENARIUM_WX=OFF
# Only the fuzz targets (and what they link): the test programs are built and run elsewhere.
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  work=$(mktemp -d)
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzzing $name for ${seconds}s"
  build-fuzz/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=0 "$work" "${seeds[@]}" \
      > "$work.log" 2>&1 || { tail -60 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
