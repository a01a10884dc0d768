#!/usr/bin/env bash
# Runs clang-tidy's naming check (.clang-tidy, and the .clang-tidy files of
# the folders below it) over the stand-ins' sources: the Windows stand-in's
# libraries, the DOS stand-in, the host layer and the BASIC runtime with the
# tests of those three, all with the compile commands of build/dev; and the
# Win32 sides of the DOS stand-in and the host layer (platform/*/win32) with
# those of build/windows. Their own headers are checked through them. Every
# finding is shown and fails the run (status 1); a clean run prints
# "tidy: N files clean". Configures build/dev, and build/windows when the
# mingw-w64 compiler is installed, if they are not; without that compiler the
# Win32 sides are left out, and a line says so.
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
windows=no
if command -v x86_64-w64-mingw32-g++ >/dev/null; then
    windows=yes
    if [ ! -f build/windows/compile_commands.json ]; then
        cmake --preset windows >/dev/null || {
            echo "tidy: FAILED: cmake --preset windows"
            exit 1
        }
    fi
else
    echo "tidy: the Win32 sides (platform/*/win32) are not checked: x86_64-w64-mingw32-g++ is not installed"
fi

# sources BUILD FOLDER...: the sources under the folders that BUILD compiles.
sources() {
    python3 - "$root" "$@" <<'PY'
import json, os, sys
root, build, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
scope = [os.path.join(root, f) + os.sep for f in folders]
seen = set()
for entry in json.load(open(os.path.join(root, build, "compile_commands.json"))):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if any(path.startswith(s) for s in scope) and path not in seen:
        seen.add(path)
        print(path)
PY
}

mapfile -t files < <(sources build/dev \
    platform/win/{codepage,entry,headless,kernel,screen,term,user} \
    platform/dos platform/host platform/basic \
    tests/platform/dos tests/platform/host tests/platform/basic)
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: FAILED: no sources of platform/ in build/dev/compile_commands.json"
    exit 1
fi
win32_files=()
if [ "$windows" = yes ]; then
    mapfile -t win32_files < <(sources build/windows platform/dos/win32 platform/host/win32)
    if [ ${#win32_files[@]} -eq 0 ]; then
        echo "tidy: FAILED: no sources of platform/*/win32 in build/windows/compile_commands.json"
        exit 1
    fi
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc)" -n 4 "$tidy" --quiet -p build/dev >"$log" 2>&1
status=$?
if [ ${#win32_files[@]} -gt 0 ]; then
    # clang takes the target from the compiler's name but does not find the
    # C++ library of Debian's mingw-w64 (its folder is named "12-win32", not
    # a version): the compiler's own list of its C++ and C headers is passed
    # on, without its intrinsics, which are the compiler's own.
    cxx=$(python3 -c 'import json,shlex,sys; print(shlex.split(json.load(open(sys.argv[1]))[0]["command"])[0])' \
        build/windows/compile_commands.json)
    extra=(--extra-arg=--target=x86_64-w64-mingw32)
    while read -r dir; do
        extra+=("--extra-arg=-isystem$dir")
    done < <("$cxx" -xc++ -E -v /dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/s/^ //p' |
        grep -vE '/lib/gcc/[^/]+/[^/]+/include(-fixed)?$')
    printf '%s\n' "${win32_files[@]}" |
        xargs -P "$(nproc)" -n 4 "$tidy" --quiet -p build/windows "${extra[@]}" >>"$log" 2>&1
    win32_status=$?
    [ "$status" != 0 ] || status=$win32_status
fi
count=$((${#files[@]} + ${#win32_files[@]}))
# clang-tidy's own count lines ("12 warnings generated.") are noise here.
# A finding in a header shows once for each source that includes it.
findings=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u | wc -l)
if [ "$status" = 0 ] && [ "$findings" = 0 ]; then
    echo "tidy: $count files clean"
    exit 0
fi
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' "$log"
echo "tidy: FAILED: $findings findings in $count files (clang-tidy status $status)"
exit 1
