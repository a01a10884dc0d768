#!/usr/bin/env bash
# Runs zebstrip on a throw-away copy of the sample drive and shows what changed.
# Usage: examples/zebstrip-demo.sh BUILD_DIR   (e.g. build/dev)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)"
exe="$build/stripper/zebstrip"
[ -x "$exe" ] || { echo "no zebstrip in $build/stripper (build the target zebstrip first)" >&2; exit 1; }

drive="$(mktemp -d "${TMPDIR:-/tmp}/zebstrip-drive.XXXXXX")"
before="$(mktemp -d "${TMPDIR:-/tmp}/zebstrip-before.XXXXXX")"
trap 'rm -rf "$drive" "$before" "$before.screen"' EXIT
cp -R "$here/drive/." "$drive/"
cp -R "$here/drive/." "$before/"

echo "Drive C: is $drive (zebstrip refuses to start without ZEBSTRIP_DRIVE)"
echo "Command: ZEBSTRIP_DRIVE=$drive zebstrip /C:Q1ZEB '/F:\\LIST.TXT'"
echo "-- report on standard error (a summary line when it is a terminal) --"
# Output goes to a file, so zebstrip writes plain lines instead of driving the terminal.
status=0
(cd "$drive" && ZEBSTRIP_DRIVE="$drive" "$exe" '/C:Q1ZEB' '/F:\LIST.TXT' </dev/null >"$before.screen") || status=$?
echo "-- screen output (CR removed) --"
tr -d '\r' <"$before.screen"
echo
echo "-- exit status: $status --"

echo "-- files that changed --"
# One short line a file, so that the list fits an 80-column terminal.
diff -rq "$before" "$drive" |
  sed "s#^Files $before/\(.*\) and $drive/.* differ\$#changed: \1#; s#^Only in $before\(.*\): #gone: \1/#; s#^Only in $drive\(.*\): #new: \1/#; s#: /#: #" || true

echo "-- M_012345.MES before and after (CR shown as \\r) --"
show() { sed 's/\r$/\\r/' "$1"; }
diff -u --label before/zeb/mail/mail5/M_012345.MES --label after/zeb/mail/mail5/M_012345.MES \
  <(show "$before/zeb/mail/mail5/M_012345.MES") <(show "$drive/zeb/mail/mail5/M_012345.MES") || true
