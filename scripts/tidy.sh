#!/usr/bin/env bash
# Runs clang-tidy's naming check (.clang-tidy, and the .clang-tidy files of
# the folders below it) over the Windows stand-in's sources, with the compile
# commands of build/dev; their own headers are checked through them. Every
# finding is shown and fails the run (status 1); a clean run prints
# "tidy: N files clean". Needs a built build/dev (configured by it if not).
#
# platform/dos and platform/host are not in its scope yet.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || {
    echo "tidy: FAILED: clang-tidy is not installed"
    exit 1
}
if [ ! -f build/dev/compile_commands.json ]; then
    cmake --preset dev >/dev/null || {
        echo "tidy: FAILED: cmake --preset dev"
        exit 1
    }
fi

# The sources of the stand-in's libraries that build/dev compiles.
mapfile -t files < <(python3 - "$root" <<'PY'
import json, os, sys
root = sys.argv[1]
scope = [os.path.join(root, "platform", "win", d) + os.sep
         for d in ("codepage", "entry", "headless", "kernel", "screen", "term", "user")]
seen = set()
for entry in json.load(open(os.path.join(root, "build", "dev", "compile_commands.json"))):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if any(path.startswith(s) for s in scope) and path not in seen:
        seen.add(path)
        print(path)
PY
)
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: FAILED: no sources of platform/win in build/dev/compile_commands.json"
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc)" -n 4 "$tidy" --quiet -p build/dev >"$log" 2>&1
status=$?
# clang-tidy's own count lines ("12 warnings generated.") are noise here.
# A finding in a header shows once for each source that includes it.
findings=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u | wc -l)
if [ "$status" = 0 ] && [ "$findings" = 0 ]; then
    echo "tidy: ${#files[@]} files clean"
    exit 0
fi
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' "$log"
echo "tidy: FAILED: $findings findings in ${#files[@]} files (clang-tidy status $status)"
exit 1
