#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/.
#
#   bash scripts/fuzz.sh [--check] [SECONDS] [TARGET...]
#
# Builds the libFuzzer programs with clang (preset fuzz), runs every target
# (or the ones named) for SECONDS each, as many at once as there are cores
# (FUZZ_JOBS=N to change), and prints per target the executions per second,
# the coverage reached and the inputs that failed.
#
# Without --check (a bench-like job, default 60 s): the inputs that reach new
# coverage are merged into fuzz/corpus/TARGET (kept as a small covering set);
# logs and failing inputs stay in build/fuzz/runs/.
#
# With --check (what scripts/test.sh runs, default 15 s): a fixed seed and
# the number of inputs fuzz/check_runs gives each target, the corpus left as it is, every target at once; new inputs, logs and failing
# inputs in build/fuzz/check/TARGET/. The last line is
# "fuzz: N targets passed", or one "fuzz: FAILED: ..." line per target that
# failed, naming the input and how to run it again; the exit status is then 1.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
seconds=${1:-$([ "$check" = 1 ] && echo 15 || echo 60)}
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
if [ "$check" = 1 ]; then
    jobs=${FUZZ_JOBS:-${#targets[@]}}
else
    jobs=${FUZZ_JOBS:-$(nproc)}
fi

mkdir -p build
if ! { cmake --preset fuzz && cmake --build --preset fuzz; } >build/fuzz-build.log 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\] ' build/fuzz-build.log >&2 || true
    echo "fuzz: FAILED: the fuzz build (log: build/fuzz-build.log)"
    exit 2
fi

if [ "$check" = 1 ]; then
    runs=build/fuzz/check
    rm -rf "$runs"
else
    runs=build/fuzz/runs/$(date -u +%Y%m%d-%H%M%S)
fi
mkdir -p "$runs"

# fuzz_target NAME OPTION...: one run of a target on its corpus, new inputs
# into $runs/NAME/new, failing ones into $runs/NAME/findings; its status is
# the fuzzer's.
fuzz_target() {
    local name=$1 dir=$runs/$1
    shift
    mkdir -p "$dir/new" "$dir/findings"
    local options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix="$dir/findings/" "$@")
    [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
    local status=0
    "build/fuzz/fuzz/${name}_fuzz" "${options[@]}" "$dir/new" "fuzz/corpus/$name" \
        >"$dir/log" 2>&1 || status=$?
    echo "$status" >"$dir/status"
}

# The corpus keeps its named files (seeds and regression inputs) and, in
# place of its other files, a small set of inputs that reaches every edge
# that all of them and this run's new inputs reach.
merge_into_corpus() {
    local name=$1 dir=$runs/$1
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

# In the check, a target runs the number of inputs fuzz/check_runs gives it
# with the fixed seed, its time four times SECONDS at most.
check_runs() {
    awk -v name="$1" '$1 == name { print $2 }' fuzz/check_runs
}

run_target() {
    if [ "$check" = 1 ]; then
        local count
        count=$(check_runs "$1")
        if [ -n "$count" ]; then
            fuzz_target "$1" -seed=1 -runs="$count" -max_total_time=$((seconds * 4))
        else
            fuzz_target "$1" -seed=1
        fi
    else
        fuzz_target "$1"
        merge_into_corpus "$1"
    fi
}

echo "fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at once; logs in $runs"
for name in "${targets[@]}"; do
    if [ ! -x "build/fuzz/fuzz/${name}_fuzz" ]; then
        echo "fuzz: FAILED: no fuzz target $name"
        exit 2
    fi
done
running=0
for name in "${targets[@]}"; do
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
    # A target that failed on its corpus at once has no figures.
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
    corpus=$(find "fuzz/corpus/$name" -type f | wc -l)
    findings=$(find "$runs/$name/findings" -type f | wc -l)
    printf '%-14s %10s %10s %8s %8s %7s %9s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" \
        "${ft:-?}" "$corpus" "$findings"
done

if [ "$check" = 0 ]; then
    found=$(find "$runs" -path '*/findings/*' -type f | sort)
    if [ -n "$found" ]; then
        echo "inputs that failed (each log says why):"
        echo "$found"
    fi
    exit 0
fi

# A target fails when it saved an input or its fuzzer did not end well.
failed=0
for name in "${targets[@]}"; do
    dir=$runs/$name
    status=$(cat "$dir/status")
    input=$(find "$dir/findings" -type f | sort | head -n 1)
    [ "$status" = 0 ] && [ -z "$input" ] && continue
    failed=$((failed + 1))
    why=$(grep -m 1 -E 'property failed|ERROR: [A-Za-z]+Sanitizer|ERROR: libFuzzer|runtime error' \
        "$dir/log" || true)
    if [ -n "$input" ]; then
        echo "fuzz: FAILED: $name: $input (${why:-see $dir/log}); again: build/fuzz/fuzz/${name}_fuzz $input"
    else
        echo "fuzz: FAILED: $name: fuzzer status $status, no input saved (${why:-see $dir/log})"
    fi
done
[ "$failed" = 0 ] || exit 1
echo "fuzz: ${#targets[@]} targets passed"
