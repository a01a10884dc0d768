#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/: a bench-like job, not a test.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Builds the libFuzzer programs with clang (preset fuzz), runs every target
# (or the ones named) for SECONDS each (default 60), as many at once as there
# are cores (FUZZ_JOBS=N to change), merges the inputs that reach new
# coverage into fuzz/corpus/TARGET (kept as a small covering set), and prints
# per target the executions per second, the coverage reached and the inputs
# that failed. Logs and failing inputs stay in build/fuzz/runs/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in fuzz/*_fuzz.cpp; do
        name=$(basename "$source" _fuzz.cpp)
        targets+=("$name")
    done
fi
jobs=${FUZZ_JOBS:-$(nproc)}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

runs=build/fuzz/runs/$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$runs"

run_target() {
    local name=$1 dir=$runs/$1
    mkdir -p "$dir/new" "$dir/findings"
    local options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix="$dir/findings/")
    [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
    "build/fuzz/fuzz/${name}_fuzz" "${options[@]}" "$dir/new" "fuzz/corpus/$name" \
        >"$dir/log" 2>&1 || true
    # The corpus keeps its named files (seeds and regression inputs) and, in
    # place of its other files, a small set of inputs that reaches every edge
    # that all of them and this run's new inputs reach.
    mkdir -p "$dir/merged"
    "build/fuzz/fuzz/${name}_fuzz" -set_cover_merge=1 -use_counters=0 -max_len=4096 \
        "$dir/merged" "fuzz/corpus/$name" "$dir/new" >"$dir/merge.log" 2>&1 || return 0
    local named_sums file
    find "fuzz/corpus/$name" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
    named_sums=$(sha1sum "fuzz/corpus/$name"/* | cut -d' ' -f1)
    for file in "$dir/merged"/*; do
        [ -f "$file" ] || continue
        grep -qx "$(basename "$file")" <<<"$named_sums" || cp "$file" "fuzz/corpus/$name/"
    done
}

echo "fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at once; logs in $runs"
running=0
for name in "${targets[@]}"; do
    if [ ! -x "build/fuzz/fuzz/${name}_fuzz" ]; then
        echo "no fuzz target $name" >&2
        exit 2
    fi
    run_target "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

printf '%-14s %10s %10s %8s %8s %7s %9s\n' target execs exec/s cov ft corpus findings
for name in "${targets[@]}"; do
    log=$runs/$name/log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    corpus=$(find "fuzz/corpus/$name" -type f | wc -l)
    findings=$(find "$runs/$name/findings" -type f | wc -l)
    printf '%-14s %10s %10s %8s %8s %7s %9s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" \
        "${ft:-?}" "$corpus" "$findings"
done
found=$(find "$runs" -path '*/findings/*' -type f | sort)
if [ -n "$found" ]; then
    echo "inputs that failed (each log says why):"
    echo "$found"
fi
