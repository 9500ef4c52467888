#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 60) from its seed corpus in fuzz/corpus/<target>. The targets run side by side,
# as many at once as there are processors, so the whole run takes about as long as the
# slowest batch rather than the sum of them all.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
ls fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "no fuzz targets"; exit 0; }
# Line tables are enough for a crash's stack trace and compile much faster than full debug information.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DGENARIUM_FUZZ=ON -DGENARIUM_BENCH=OFF -DGENARIUM_WX=OFF
# Only the fuzz targets (and what they link): the test programs are built and run elsewhere.
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
fuzz_one() {
  local name=$1 work
  work=$(mktemp -d)
  local seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  if build-fuzz/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=0 "$work" "${seeds[@]}" \
       > "$logs/$name.log" 2>&1; then
    rm -rf "$work"
  else
    rm -rf "$work"
    return 1
  fi
}

declare -A running=()   # pid -> target name
failed=()
reap_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  if [ "$status" -ne 0 ]; then failed+=("${running[$pid]}"); fi
  unset "running[$pid]"
}
for name in "${targets[@]}"; do
  while [ "${#running[@]}" -ge "$(nproc)" ]; do reap_one; done
  echo "fuzzing $name for ${seconds}s"
  fuzz_one "$name" &
  running[$!]=$name
done
while [ "${#running[@]}" -gt 0 ]; do reap_one; done

for name in "${failed[@]}"; do
  echo "---- $name failed ----"
  tail -60 "$logs/$name.log"
done
[ "${#failed[@]}" -eq 0 ]
