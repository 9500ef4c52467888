#!/usr/bin/env bash
# The smoke program keeps its settings to itself: after a whole run, the settings file of the
# home folder it ran in (and with it the user's recent-file list) is byte for byte what it was.
# Arguments: the smoke program and the project it starts with.
set -euo pipefail
program=$1
project=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "settings check: $*"; exit 1; }

mkdir -p "$home/.config/gtk-3.0"
printf '[Settings]\ngtk-enable-animations=0\n' > "$home/.config/gtk-3.0/settings.ini"
# The program's settings file, where the desktop program keeps it (and the other place a
# toolkit may look), holding a recent-file list of the user's.
settings='[Recent\ File\ List]
File1=/cases/kept-first.gnr
File2=/cases/kept-second.gnr
'
for folder in "$home/Genarium" "$home/.config/Genarium"; do
  mkdir -p "$folder"
  printf '%s' "$settings" > "$folder/settings.ini"
done

output=$(HOME="$home" NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory "$program" "$project" 2>&1) || true
grep -q "smoke run: passed" <<< "$output" || fail "the smoke run did not pass: $output"
for folder in "$home/Genarium" "$home/.config/Genarium"; do
  [ "$(cat "$folder/settings.ini")" = "${settings%$'\n'}" ] ||
    fail "$folder/settings.ini changed: $(cat "$folder/settings.ini")"
done
echo "settings check: passed"
