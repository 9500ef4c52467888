#!/usr/bin/env bash
# Renders the program icon (icons/genarium.svg) into the PNG sizes of the hicolor theme; run it
# after changing the drawing and commit the PNGs (the build does not need librsvg).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" genarium.svg -o "hicolor/${size}x${size}/genarium.png"
done
