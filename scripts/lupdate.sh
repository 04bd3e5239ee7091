#!/usr/bin/env bash
# Refreshes the English translation sources translations/English/*.ts from the station's code
# and forms (lupdate); the build makes the .qm files from them (lrelease only).
#   scripts/lupdate.sh           refresh the .ts files: new texts come in unfinished,
#                                texts the code no longer has are dropped
#   scripts/lupdate.sh --check   change nothing; list the texts of the code that have no
#                                finished English translation and fail when there are any
# Translate the unfinished texts in Qt Linguist or by hand, then commit the .ts files.
# The texts the code reads back as keys keep their source text in every catalogue: the
# script writes them so.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=update
for arg in "$@"; do
  case "$arg" in
    --check) mode=check ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
  esac
done

# One catalogue per part of the station: the catalogue and the folders whose texts it holds.
catalogues=(
  "hxstation_en.ts:app core vision engine net viewer"
  "hxmodelui_en.ts:modelui"
  "hxsettings_en.ts:settings"
)

ts_dir="$root/translations/English"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for entry in "${catalogues[@]}"; do
  catalogue=${entry%%:*}
  read -r -a folders <<< "${entry#*:}"
  sources=()
  for folder in "${folders[@]}"; do
    sources+=("$root/$folder")
  done
  target="$ts_dir/$catalogue"
  if [ "$mode" = check ]; then
    # Refresh a copy, so the check sees exactly the texts the code has now.
    [ -f "$target" ] && cp "$target" "$work/$catalogue"
    target="$work/$catalogue"
  fi
  lupdate -silent -locations none -no-obsolete -source-language zh_CN -target-language en \
    -extensions cpp,h,ui "${sources[@]}" -ts "$target"
  python3 "$root/scripts/tskeys.py" "$target" "--$mode" || status=1
  # Back into Qt's own layout after the key texts were written.
  lconvert -locations none -i "$target" -o "$target"
done
exit $status
