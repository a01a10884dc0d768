#!/usr/bin/env bash
# Builds everything and runs every test: once as built for use, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, once built with clang; then
# the naming check (clang-tidy), every fuzz target for a short time, and
# diredit.exe and zebstrip.exe, the Windows builds, under Wine against the
# headless display and the Linux build.
#
# Builds and test runs write to logs in build/logs/; what is shown is one
# line a step, a failure in full (compiler errors, the output of each failed
# test, the fuzz finding) and, last, one verdict line: "all passed: dev N,
# ..." with the counts of this run, or "FAILED: ..." naming what failed (the
# exit status is then 1). A failed step does not stop the steps after it.
set -uo pipefail
cd "$(dirname "$0")/.."

logs=build/logs
mkdir -p "$logs"
passed=()
failed=()
started=$SECONDS

took() {
    local s=$((SECONDS - $1))
    if [ "$s" -ge 60 ]; then echo "$((s / 60)) min $((s % 60)) s"; else echo "$s s"; fi
}

# A build log without ninja's progress lines: what the compiler said.
show_build_log() {
    grep -v '^\[[0-9]*/[0-9]*\] ' "$1" || true
}

if ! bash scripts/install-deps.sh >"$logs/install-deps.log" 2>&1; then
    cat "$logs/install-deps.log"
    echo "FAILED: installing the packages the build needs (scripts/install-deps.sh)"
    exit 1
fi

# build_and_test PRESET: configure, build, ctest (jobs and output from the
# test preset); the count of tests that passed goes to the verdict.
build_and_test() {
    local preset=$1 step=$SECONDS
    local build_log=$logs/$preset-build.log test_log=$logs/$preset-test.log
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset"; } >"$build_log" 2>&1; then
        show_build_log "$build_log"
        echo "$preset: build FAILED (log: $build_log)"
        failed+=("$preset build")
        return
    fi
    ctest --preset "$preset" >"$test_log" 2>&1
    local status=$?
    local summary total bad
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$test_log" | tail -n 1)
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    if [ "$status" = 0 ] && [ -n "$summary" ] && [ "$bad" = 0 ]; then
        echo "$preset: $total tests passed ($(took "$step"))"
        passed+=("$preset $total")
        return
    fi
    # The log without the lines of tests that passed: the failed tests'
    # output in full, then ctest's list of them.
    grep -vE '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$test_log"
    local names
    names=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$test_log" | paste -sd ' ' -)
    if [ -n "$summary" ]; then
        echo "$preset: $bad of $total tests FAILED: $names (log: $test_log)"
        failed+=("$preset $bad of $total tests ($names)")
    else
        echo "$preset: ctest ended with status $status and no summary (log: $test_log)"
        failed+=("$preset tests (ctest status $status, no summary)")
    fi
}

for preset in dev asan clang; do
    build_and_test "$preset"
done

# The naming rule, checked by clang-tidy over the stand-in's sources with
# build/dev's compile commands: "tidy: N files clean".
step=$SECONDS
if bash scripts/tidy.sh >"$logs/tidy.log" 2>&1; then
    files=$(sed -n 's/^tidy: \([0-9]*\) files clean$/\1/p' "$logs/tidy.log")
    echo "tidy: $files files clean ($(took "$step"))"
    passed+=("tidy $files files")
else
    grep -v '^tidy: ' "$logs/tidy.log" | tail -n 20
    tail -n 1 "$logs/tidy.log"
    failed+=("tidy (log: $logs/tidy.log)")
fi

# Every libFuzzer target for a set number of inputs at once, on top of the corpus tests above.
step=$SECONDS
bash scripts/fuzz.sh --check 15 >"$logs/fuzz.log" 2>&1
fuzz_status=$?
targets=$(sed -n 's/^fuzz: \([0-9]*\) targets passed$/\1/p' "$logs/fuzz.log")
if [ "$fuzz_status" = 0 ] && [ -n "$targets" ]; then
    echo "fuzz: $targets targets passed ($(took "$step"))"
    passed+=("fuzz $targets targets")
else
    grep -v '^fuzz: ' "$logs/fuzz.log" | tail -n 20
    if grep -q '^fuzz: FAILED: ' "$logs/fuzz.log"; then
        grep '^fuzz: FAILED: ' "$logs/fuzz.log"
        while read -r what; do
            failed+=("fuzz $what")
        done < <(sed -n 's/^fuzz: FAILED: \([^:]*\): \([^ ]*\).*/\1 \2/p' "$logs/fuzz.log")
    else
        echo "fuzz: FAILED with status $fuzz_status (log: $logs/fuzz.log)"
        failed+=("fuzz (status $fuzz_status; log: $logs/fuzz.log)")
    fi
fi

# The Wine check's count: its summary line "wine: N sessions passed" when it
# prints one, else its lines of sessions that were the same on both.
step=$SECONDS
bash scripts/wine-check.sh >"$logs/wine.log" 2>&1
wine_status=$?
grep '^wine check' "$logs/wine.log"
sessions=$(sed -n 's/^wine: \([0-9]*\) sessions passed$/\1/p' "$logs/wine.log" | tail -n 1)
[ -n "$sessions" ] || sessions=$(grep -c '^wine check: [^ ]*: same on both' "$logs/wine.log")
if [ "$wine_status" = 0 ] && grep -q '^wine check SKIPPED' "$logs/wine.log"; then
    passed+=("wine skipped")
elif [ "$wine_status" = 0 ] && [ "$sessions" -gt 0 ]; then
    echo "wine: $sessions sessions passed ($(took "$step"))"
    passed+=("wine $sessions sessions")
else
    [ "$wine_status" = 0 ] || show_build_log "$logs/wine.log" | grep -v '^wine check' | tail -n 20
    failed+=("wine (status $wine_status, $sessions sessions the same; log: $logs/wine.log)")
fi

# zebstrip.exe under Wine against the Linux build, drive by drive: its
# summary line "wine zebstrip: N drives passed".
step=$SECONDS
bash scripts/wine-zebstrip.sh >"$logs/wine-zebstrip.log" 2>&1
zeb_status=$?
drives=$(sed -n 's/^wine zebstrip: \([0-9]*\) drives passed$/\1/p' "$logs/wine-zebstrip.log" | tail -n 1)
if [ "$zeb_status" = 0 ] && grep -q '^wine zebstrip SKIPPED' "$logs/wine-zebstrip.log"; then
    passed+=("wine zebstrip skipped")
elif [ "$zeb_status" = 0 ] && [ -n "$drives" ] && [ "$drives" -gt 0 ]; then
    echo "wine zebstrip: $drives drives passed ($(took "$step"))"
    passed+=("wine zebstrip $drives drives")
else
    grep '^wine zebstrip' "$logs/wine-zebstrip.log" | tail -n 20
    show_build_log "$logs/wine-zebstrip.log" | grep -v '^wine zebstrip' | tail -n 20
    failed+=("wine zebstrip (status $zeb_status; log: $logs/wine-zebstrip.log)")
fi

# The items of a list, joined by ", ".
joined() {
    local first=1 item
    for item in "$@"; do
        [ "$first" = 1 ] || printf ', '
        printf '%s' "$item"
        first=0
    done
}
if [ ${#failed[@]} -eq 0 ]; then
    echo "all passed: $(joined "${passed[@]}") ($(took "$started"))"
    exit 0
fi
[ ${#passed[@]} -gt 0 ] || passed=(nothing)
echo "FAILED: $(joined "${failed[@]}"); passed: $(joined "${passed[@]}") ($(took "$started"))"
exit 1
