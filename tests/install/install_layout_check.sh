#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs: the program, the
# guide where the program looks for it, the examples, a valid launcher entry, the icon, and a
# .gnr file type that resolves to the program, as the desktop's own tools resolve it.
# Arguments: the build folder and the source folder.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install check: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
share="$prefix/share"
for f in bin/genarium share/genarium/docs/index.html share/genarium/examples/paternity.gnr \
         share/applications/genarium.desktop share/mime/packages/genarium.xml \
         share/icons/hicolor/scalable/apps/genarium.svg share/icons/hicolor/48x48/apps/genarium.png; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
[ -x "$prefix/bin/genarium" ] || fail "bin/genarium is not executable"
# The program alone: the smoke program and the scripted run it makes stay in the build.
[ "$(ls "$prefix/bin")" = "genarium" ] || fail "bin/ holds more than the program: $(ls "$prefix/bin" | tr '\n' ' ')"
if command -v nm > /dev/null; then
  smoke_symbols=$(nm -C "$prefix/bin/genarium" | grep -ci smoke || true)
  [ "$smoke_symbols" -eq 0 ] || fail "the installed program carries $smoke_symbols symbols of the smoke run"
fi
# Every page the Help menu opens is where the program looks: beside bin/, in ../share/genarium/docs.
for page in $(grep -o '"[a-z_]*\.html"' "$source/src/resources/app_strings.h" | tr -d '"' | sort -u); do
  [ -e "$share/genarium/docs/$page" ] || fail "the Help page $page is not installed"
done

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$share/applications/genarium.desktop" || fail "the launcher entry is not valid"
fi
if command -v xmllint > /dev/null; then
  xmllint --noout "$share/mime/packages/genarium.xml" || fail "the MIME type file is not valid XML"
fi

# The desktop's view: a project file (and a renamed one, by its first line) is a Genarium
# project, and the program is the one to open it.
if command -v update-mime-database > /dev/null && command -v update-desktop-database > /dev/null &&
   command -v gio > /dev/null; then
  update-mime-database "$share/mime" > /dev/null 2>&1
  update-desktop-database "$share/applications"
  scratch=$(mktemp -d)
  cp "$source/examples/paternity.gnr" "$scratch/case.gnr"
  cp "$source/examples/paternity.gnr" "$scratch/case-renamed.dat"
  export XDG_DATA_DIRS="$share" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
  export XDG_CONFIG_DIRS="$scratch/config-dirs" PATH="$prefix/bin:$PATH"  # a launcher whose program is not on PATH is hidden
  for file in case.gnr case-renamed.dat; do
    type=$(gio info -a standard::content-type "$scratch/$file" | sed -n 's/^ *standard::content-type: //p')
    [ "$type" = "application/x-genarium-project" ] || fail "$file is taken for '$type'"
  done
  opener=$(gio mime application/x-genarium-project 2> /dev/null)
  opener=${opener%%$'\n'*}  # the first line (a pipe into head could cut gio short under pipefail)
  case "$opener" in
    "Default application"*": genarium.desktop") ;;
    *) fail "a project file does not open with genarium.desktop: $opener" ;;
  esac
  rm -rf "$scratch"
fi
echo "install check: passed"
