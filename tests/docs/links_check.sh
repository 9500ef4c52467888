#!/usr/bin/env bash
# Checks the guide's internal links: every href and src of docs/*.html that names a local file must
# name one that exists, and every #anchor must be an id (or name) in the page it points to.
# Links to other sites (http:, https:, mailto:) are not followed: the guide must work offline, and
# this check only says whether it holds together.
# Argument: the docs folder.
set -euo pipefail
docs=${1:?usage: links_check.sh DOCS_FOLDER}
failures=0
fail() { echo "links check: $*"; failures=$((failures + 1)); }

pages=("$docs"/*.html)
[ -e "${pages[0]}" ] || { echo "links check: no pages in $docs"; exit 1; }

# Every anchor of every page, as "page#anchor", read once.
declare -A anchors=()
for page in "${pages[@]}"; do
  name=$(basename "$page")
  while IFS= read -r anchor; do
    [ -n "$anchor" ] && anchors["$name#$anchor"]=1
  done < <(grep -o -E '(id|name)="[^"]*"' "$page" | sed -E 's/^(id|name)="(.*)"$/\2/' || true)
  # A repeated id makes its anchor ambiguous.
  duplicates=$(grep -o -E 'id="[^"]*"' "$page" | sort | uniq -d || true)
  [ -z "$duplicates" ] || fail "$name: repeated $duplicates"
done

for page in "${pages[@]}"; do
  name=$(basename "$page")
  while IFS= read -r link; do
    [ -n "$link" ] || continue
    case "$link" in http:* | https:* | mailto:*) continue ;; esac
    target=${link%%#*}
    [ -n "$target" ] || target=$name
    if [ ! -e "$docs/$target" ]; then
      fail "$name links to $target, which does not exist"
      continue
    fi
    if [ "$link" != "${link%%#*}" ]; then
      anchor=${link#*#}
      case "$target" in
        *.html) [ -n "${anchors["$target#$anchor"]+x}" ] || fail "$name links to $link: no such anchor" ;;
        *) fail "$name links to $link: only pages have anchors" ;;
      esac
    fi
  done < <(grep -o -E '(href|src)="[^"]*"' "$page" | sed -E 's/^(href|src)="(.*)"$/\2/')
done
if [ "$failures" -ne 0 ]; then
  echo "links check: $failures broken link(s)"
  exit 1
fi
echo "links check: passed (${#pages[@]} pages)"
