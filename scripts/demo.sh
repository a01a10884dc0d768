#!/usr/bin/env bash
# Builds both programs and runs them on the bundled sample data:
# zebstrip on a throw-away copy of the sample drive, then diredit on a copy of
# the sample DIRMES.SYS in this terminal (headless, with a printed screen, when
# there is no terminal).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target zebstrip diredit

echo
echo "== zebstrip on a copy of the sample drive (ZEBSTRIP_DRIVE names it) =="
bash examples/zebstrip-demo.sh "$top/build/dev"

echo
echo "== diredit on a copy of the sample DIRMES.SYS =="
work="$(mktemp -d "${TMPDIR:-/tmp}/diredit-demo.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp examples/dirmes/DIRMES.SYS "$work/"
cd "$work"
if [ -t 0 ] && [ -t 1 ]; then
  echo "Keys: Up/Down row, PgDn/PgUp page, Alt+V view, Alt+B delete, Alt+S leave."
  echo "Press Enter to start."
  read -r _
  status=0
  "$top/build/dev/editor/diredit" || status=$?
  echo "diredit ended with exit code $status"
else
  # No terminal: drive it headless and print the screens it shows. They are
  # code page 1252 bytes; a UTF-8 locale gets them as its characters.
  show() {
    if [ "$(locale charmap 2>/dev/null)" = UTF-8 ] && command -v iconv >/dev/null; then
      iconv -c -f WINDOWS-1252 -t UTF-8
    else
      cat
    fi
  }
  status=0
  printf '%s\n' screen Enter PgDn Down Down Down screen Alt+B screen Alt+S screen Alt+O |
    DIREDIT_DISPLAY=headless "$top/build/dev/editor/diredit" >"$work/screens" || status=$?
  show <"$work/screens"
  echo "diredit ended with exit code $status"
fi
if [ -f DIRMES.OK ]; then
  echo "DIRMES.OK holds $(($(stat -c %s DIRMES.OK) / 194)) records (DIRMES.SYS: $(($(stat -c %s DIRMES.SYS) / 194)))."
else
  echo "No DIRMES.OK was written."
fi
