#!/usr/bin/env bash
# Remakes the guide's pictures from the real program: builds the smoke program (the program's
# application on the wx host under the scripted smoke run), runs it under Xvfb, which pictures
# every window it works (the example projects among them), and copies
# the pictures docs/images/pictures.txt names into docs/images. Run it after a window changes.
# Argument: the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target genarium_smoke
(cd "$build" && xvfb-run -a ctest -R '^genarium_smoke$' --output-on-failure)
pictures="$build/smoke-pictures"
failures=0
while read -r image name nth; do
  case "$image" in '' | '#'*) continue ;; esac
  # The smoke run numbers its pictures in the order taken; the guide names them without the number.
  source=$(find "$pictures" -maxdepth 1 -name "[0-9][0-9][0-9]-$name.png" | sort | sed -n "${nth}p")
  if [ -z "$source" ]; then
    echo "guide pictures: the smoke run took no picture \"$name\" (number $nth) for $image"
    failures=$((failures + 1))
    continue
  fi
  cp "$source" "docs/images/$image"
done < docs/images/pictures.txt
[ "$failures" -eq 0 ] && echo "guide pictures: docs/images remade from $pictures"
exit $(( failures > 0 ))
