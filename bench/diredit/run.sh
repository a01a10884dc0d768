#!/usr/bin/env bash
# diredit measurements on a DIRMES.SYS of 5000 records: the start-up to the
# first headless screen against a floor that reads the file in one call, the
# scroll step (one PgDn or PgUp: page fill of 22 rows, painting, display) in
# the headless and the terminal display with the terminal's bytes per step,
# the start-up to the first full screen in a tmux pane against a floor
# program, and the peak resident memory.
#
#   bench/diredit/run.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/release (configured with the release preset when
# missing). Environment: BENCH_COUNT (records, 5000), BENCH_STEPS (scroll
# steps, 1000), BENCH_RUNS (start-ups of each program in tmux, 30),
# BENCH_SCREENS (headless start-ups of each program, 200).
# This is a measurement, not a test: it prints and always ends with status 0.
set -u

here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
build="${1:-$top/build/release}"
count="${BENCH_COUNT:-5000}"
steps="${BENCH_STEPS:-1000}"
runs="${BENCH_RUNS:-30}"

if [ ! -f "$build/build.ninja" ] && [ "$build" = "$top/build/release" ]; then
  (cd "$top" && cmake --preset release >&2)
fi
if ! cmake --build "$build" --target diredit diredit_step_bench diredit_floor gen_dirmes \
    diredit_first_screen_bench diredit_first_screen_floor >&2; then
  echo "diredit bench: the build failed, no figures"
  exit 0
fi

# The programs are started from the bench's own directory.
build="$(cd "$build" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/diredit-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/examples/gen_dirmes" "$count" "$work/DIRMES.SYS" >/dev/null

echo "== first screen headless, $count records =="
"$build/bench/diredit/diredit_first_screen_bench" "$build/editor/diredit" \
  "$build/bench/diredit/diredit_first_screen_floor" "$work" "${BENCH_SCREENS:-200}"

echo "== scroll step, $count records =="
"$build/bench/diredit/diredit_step_bench" headless "$work" "$steps"
"$build/bench/diredit/diredit_step_bench" terminal "$work" "$steps"

echo "== start-up and memory =="
if command -v tmux >/dev/null 2>&1; then
  python3 "$here/startup.py" "$build/editor/diredit" "$build/bench/diredit/diredit_floor" \
    "$work" "$runs"
else
  echo "tmux is not installed: no start-up figures"
fi
exit 0
