#!/usr/bin/env bash
# What flushing each written file costs zebstrip.exe under Wine: the same
# drive cut by the Python script (on Linux), by zebstrip.exe leaving the
# write-out to the system, and by zebstrip.exe with ZEBSTRIP_FLUSH=1
# (FlushFileBuffers of each file it wrote, at its close; Wine makes it an
# fsync). Every timed run gets a fresh copy of the drive; the ways take turns
# in every round; the medians count. On /dev/shm and on the ordinary disk.
#
#   bench/zebstrip/wine_flush.sh
#
# Environment: BENCH_COUNT (messages, 2000), BENCH_RUNS (rounds, 5),
# BENCH_RAM (/dev/shm), BENCH_DISK (/var/tmp). Needs the windows preset's
# zebstrip.exe (built when missing) and wine. A measurement, not a test: it
# prints and always ends with status 0.
set -u

here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
count="${BENCH_COUNT:-2000}"
runs="${BENCH_RUNS:-5}"
call=N0CALL
python="$(python3 -c 'import sys; print(sys.executable)')"
exe=$top/build/windows/stripper/zebstrip.exe
say() { printf '%s\n' "$*" >&2; }

[ -f "$exe" ] || { cmake --preset windows -S "$top" >/dev/null && cmake --build "$top/build/windows" --target zebstrip >/dev/null; }
export WINEPREFIX=$top/build/wine-zebstrip/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wine=$(command -v wine || echo /usr/lib/wine/wine64)
# One server for all runs, so that no run pays for its start.
wineserver -p
trap 'wineserver -k 2>/dev/null' EXIT

way_python() { "$python" "$here/strip_sysop.py" "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_exe() { (cd "$1" && ZEBSTRIP_DRIVE="Z:${1//\//\\}" "$wine" "$exe" /C:"$call" '/F:\LIST.TXT' >"$1.out" 2>&1); }
way_flush() { (cd "$1" && ZEBSTRIP_FLUSH=1 ZEBSTRIP_DRIVE="Z:${1//\//\\}" "$wine" "$exe" /C:"$call" '/F:\LIST.TXT' >"$1.out" 2>&1); }
ways=(python exe flush)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local base=$1 label=$2
  declare -A times
  for ((r = 0; r < runs; r++)); do
    for ((k = 0; k < ${#ways[@]}; k++)); do
      local way=${ways[$(((r + k) % ${#ways[@]}))]}
      rm -rf "$base/run"
      cp -a "$base/drive" "$base/run"
      sync
      local start end
      start=$(date +%s.%N)
      "way_$way" "$base/run"
      end=$(date +%s.%N)
      times[$way]+="$(echo "$end - $start" | bc) "
    done
  done
  local py ex fl
  py=$(tr ' ' '\n' <<<"${times[python]}" | grep . | median)
  ex=$(tr ' ' '\n' <<<"${times[exe]}" | grep . | median)
  fl=$(tr ' ' '\n' <<<"${times[flush]}" | grep . | median)
  printf '%-9s python %6.2f s   zebstrip.exe %6.2f s (%.2fx python)   with a flush of each file %6.2f s (%.2fx python, %+.0f %% on zebstrip.exe)\n' \
    "$label" "$py" "$ex" "$(echo "$ex / $py" | bc -l)" "$fl" "$(echo "$fl / $py" | bc -l)" \
    "$(echo "($fl - $ex) * 100 / $ex" | bc -l)"
}

for place in "${BENCH_RAM:-/dev/shm}" "${BENCH_DISK:-/var/tmp}"; do
  base=$(mktemp -d "$place/zebwine.XXXXXX")
  say "building the drive ($count messages) in $base"
  "$python" "$here/make_drive.py" "$base/drive" --count "$count" --call "$call" >/dev/null
  measure "$base" "$place"
  rm -rf "$base"
done
exit 0
