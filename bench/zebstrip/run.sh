#!/usr/bin/env bash
# Times the routing-header cut over a drive of 10,000 messages, done four ways:
# zebstrip, the floor program (the same file operations with no logic), a
# one-process Python script and a shell loop that runs awk per message. Every
# timed run gets a fresh copy of the drive. It runs on /dev/shm (RAM), once on
# the ordinary disk, and once with the tree spelled in lower case, then prints
# messages per second, the ratios and whether the results agree.
#
#   bench/zebstrip/run.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/release (configured with the release preset when
# missing). Environment: BENCH_COUNT (messages, 10000), BENCH_RUNS (rounds on
# /dev/shm, one timed run of every way each, the best counts; 5),
# BENCH_DISK_RUNS (rounds on disk, 2), BENCH_RAM (/dev/shm), BENCH_DISK
# (/var/tmp), BENCH_KEEP=1 keeps the trees.
# This is a measurement, not a test: it prints and always ends with status 0.
set -u

here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
build="${1:-$top/build/release}"
count="${BENCH_COUNT:-10000}"
runs="${BENCH_RUNS:-5}"
disk_runs="${BENCH_DISK_RUNS:-2}"
ram="${BENCH_RAM:-/dev/shm}"
disk="${BENCH_DISK:-/var/tmp}"
call=N0CALL

say() { printf '%s\n' "$*" >&2; }

# The interpreter itself, not a version-manager shim that would add its own
# start-up to every timed Python run.
python="$(python3 -c 'import sys; print(sys.executable)')"

# --- programs -------------------------------------------------------------
if [ ! -f "$build/CMakeCache.txt" ]; then
    say "configuring $build with the release preset"
    cmake --preset release -B "$build" -S "$top" >/dev/null || say "configure failed"
fi
cmake --build "$build" --target zebstrip_floor >/dev/null || say "building zebstrip_floor failed"
cmake --build "$build" --target zebstrip >/dev/null 2>&1 || say "building zebstrip failed (not there yet?)"
zebstrip="$(find "$build" -type f -name zebstrip -perm -u+x 2>/dev/null | head -n 1)"
floor="$(find "$build" -type f -name zebstrip_floor -perm -u+x 2>/dev/null | head -n 1)"

# --- drives ---------------------------------------------------------------
ram_base="$(mktemp -d "$ram/zebbench.XXXXXX")"
disk_base="$(mktemp -d "$disk/zebbench.XXXXXX")"
cleanup() {
    if [ "${BENCH_KEEP:-0}" = 1 ]; then
        say "trees kept in $ram_base and $disk_base"
    else
        rm -rf "$ram_base" "$disk_base"
    fi
}
trap cleanup EXIT

say "building the drives ($count messages)"
"$python" "$here/make_drive.py" "$ram_base/upper" --count "$count" --call "$call" >/dev/null
"$python" "$here/make_drive.py" "$ram_base/lower" --count "$count" --call "$call" --lower >/dev/null
cp -a "$ram_base/upper" "$disk_base/upper"
# The shell loop gets every tenth line of the list.
awk 'NR % 10 == 1' "$ram_base/upper/LIST.TXT" >"$ram_base/tenth.txt"
grep "^R:.*$call" "$ram_base/tenth.txt" | sed 's/.*#:\([^ ]*\).*/\1/' >"$ram_base/tenth-numbers.txt"
full_count=$(grep -c "^R:.*$call" "$ram_base/upper/LIST.TXT")
tenth_count=$(wc -l <"$ram_base/tenth-numbers.txt")

# --- the four ways, each given a fresh drive DIR --------------------------
way_zebstrip() { ZEBSTRIP_DRIVE="$1" "$zebstrip" "/C:$call" '/F:\LIST.TXT' </dev/null >"$1.out" 2>&1; }
way_floor() { "$floor" "$1" "$call" "$2" $3 >"$1.out" 2>&1; }
way_python() { "$python" "$here/strip_sysop.py" "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_shell() { sh "$here/strip_sysop.sh" "$1" "$call" LIST.TXT >"$1.out" 2>&1; }

# measure KEY MASTER LIST_COPY COMMAND...: times COMMAND once on a fresh copy
# of MASTER (with LIST_COPY as its LIST.TXT when not empty) and keeps the best
# run of KEY so far (wall clock; its user + system time is kept too). The tree
# of the last run stays as $base/KEY.
declare -A secs cpu status
measure() {
    local key=$1 master=$2 list=$3
    shift 3
    local base rc wall user sys TIMEFORMAT='%R %U %S'
    base="$(dirname "$master")"
    rm -rf "${base:?}/$key" "$base/$key.out"
    cp -a "$master" "$base/$key"
    [ -n "$list" ] && cp "$list" "$base/$key/LIST.TXT"
    sync -f "$base/$key"
    { time "$@" "$base/$key"; } 2>"$base/$key.time"
    rc=$?
    read -r wall user sys <"$base/$key.time"
    if [ -z "${secs[$key]:-}" ] || awk -v a="$wall" -v b="${secs[$key]}" 'BEGIN { exit !(a < b) }'; then
        secs[$key]=$wall
        cpu[$key]=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    fi
    status[$key]=$rc
}

floor_upper() { way_floor "$1" LIST.TXT ""; }
floor_lower() { way_floor "$1" list.txt --lower; }

# The ways take turns in every round, so a change in the machine's load
# falls on all of them alike.
for ((r = 1; r <= runs; r++)); do
    say "round $r of $runs on $ram_base"
    [ -n "$zebstrip" ] && measure ram-zebstrip "$ram_base/upper" "" way_zebstrip
    [ -n "$floor" ] && measure ram-floor "$ram_base/upper" "" floor_upper
    measure ram-python "$ram_base/upper" "" way_python
    measure ram-shell "$ram_base/upper" "$ram_base/tenth.txt" way_shell
    [ -n "$zebstrip" ] && measure ram-lower-zebstrip "$ram_base/lower" "" way_zebstrip
    [ -n "$floor" ] && measure ram-lower-floor "$ram_base/lower" "" floor_lower
done
for ((r = 1; r <= disk_runs; r++)); do
    say "round $r of $disk_runs on $disk_base"
    [ -n "$zebstrip" ] && measure disk-zebstrip "$disk_base/upper" "" way_zebstrip
    [ -n "$floor" ] && measure disk-floor "$disk_base/upper" "" floor_upper
    measure disk-python "$disk_base/upper" "" way_python
    measure disk-shell "$disk_base/upper" "$ram_base/tenth.txt" way_shell
done

# --- report ---------------------------------------------------------------
fs_of() { df -PT "$1" | awk 'NR == 2 { print $2 }'; }
rate() { # KEY MESSAGES
    if [ -n "${secs[$1]:-}" ]; then
        awk -v m="$2" -v s="${secs[$1]}" -v c="${cpu[$1]}" \
            'BEGIN { printf "%9d %9.3f %9.3f %10.0f", m, s, c, m / s }'
    else
        printf '%9s %9s %9s %10s' - - - "not run"
    fi
}
# ratio A_KEY A_MESSAGES B_KEY B_MESSAGES: time per message of A over that of B
ratio() {
    if [ -n "${secs[$1]:-}" ] && [ -n "${secs[$3]:-}" ]; then
        awk -v sa="${secs[$1]}" -v ma="$2" -v sb="${secs[$3]}" -v mb="$4" \
            'BEGIN { printf "%.2f", (sa / ma) / (sb / mb) }'
    else
        printf 'n/a'
    fi
}
# cpu_ratio A_KEY B_KEY: user + system time of A over that of B (same messages)
cpu_ratio() {
    if [ -n "${cpu[$1]:-}" ] && [ -n "${cpu[$2]:-}" ]; then
        awk -v a="${cpu[$1]}" -v b="${cpu[$2]}" 'BEGIN { printf "%.2f", a / b }'
    else
        printf 'n/a'
    fi
}
# goal VALUE OP LIMIT: "met" or "NOT met"
goal() {
    [ "$1" = n/a ] && { printf 'n/a'; return; }
    awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN {
        ok = (op == "<=") ? v <= l : v >= l; printf "%s", ok ? "met" : "NOT met" }'
}

echo
echo "zebstrip benchmark: $full_count messages of 2 to 8 KB with 3 to 12 routing lines, seed fixed;"
echo "best of $runs fresh copies on $ram ($(fs_of "$ram")), $disk_runs on $disk ($(fs_of "$disk"));"
echo "seconds: wall clock of the best run, msg/s from it; cpu s: that run's user + system time"
echo
printf '%-22s %-32s %9s %9s %9s %10s\n' place way messages seconds "cpu s" "msg/s"
for where in ram disk; do
    if [ $where = ram ]; then place="$ram"; else place="$disk"; fi
    printf '%-22s %-32s %s\n' "$place" zebstrip "$(rate $where-zebstrip "$full_count")"
    printf '%-22s %-32s %s\n' "$place" "floor (same file operations)" "$(rate $where-floor "$full_count")"
    printf '%-22s %-32s %s\n' "$place" "python script" "$(rate $where-python "$full_count")"
    printf '%-22s %-32s %s\n' "$place" "shell+awk loop (tenth of tree)" "$(rate $where-shell "$tenth_count")"
done
printf '%-22s %-32s %s\n' "$ram lower-case" zebstrip "$(rate ram-lower-zebstrip "$full_count")"
printf '%-22s %-32s %s\n' "$ram lower-case" "floor (same file operations)" "$(rate ram-lower-floor "$full_count")"

echo
echo "ratios of time per message"
N=$full_count T=$tenth_count
r=$(ratio ram-zebstrip $N ram-floor $N)
printf '  %-42s %6s   goal <= 1.3: %s\n' "$ram zebstrip/floor" "$r" "$(goal "$r" '<=' 1.3)"
r=$(ratio ram-python $N ram-zebstrip $N)
printf '  %-42s %6s   goal >= 4:   %s\n' "$ram python/zebstrip" "$r" "$(goal "$r" '>=' 4)"
r=$(ratio ram-shell $T ram-zebstrip $N)
printf '  %-42s %6s   goal >= 50:  %s\n' "$ram shell+awk/zebstrip" "$r" "$(goal "$r" '>=' 50)"
r=$(ratio ram-lower-zebstrip $N ram-zebstrip $N)
printf '  %-42s %6s   goal <= 1.3: %s\n' "$ram zebstrip lower/upper" "$r" "$(goal "$r" '<=' 1.3)"
printf '  %-42s %6s\n' "$ram zebstrip/floor, cpu time" "$(cpu_ratio ram-zebstrip ram-floor)"
printf '  %-42s %6s\n' "$ram floor lower/upper" "$(ratio ram-lower-floor $N ram-floor $N)"
zl=$(ratio ram-lower-zebstrip $N ram-zebstrip $N) fl=$(ratio ram-lower-floor $N ram-floor $N)
if [ "$zl" != n/a ] && [ "$fl" != n/a ]; then
    printf '  %-42s %6s\n' "$ram zebstrip lower/upper over floor's" \
        "$(awk -v z="$zl" -v f="$fl" 'BEGIN { printf "%.2f", z / f }')"
fi
printf '  %-42s %6s\n' "$ram python/floor" "$(ratio ram-python $N ram-floor $N)"
printf '  %-42s %6s\n' "$ram shell+awk/floor" "$(ratio ram-shell $T ram-floor $N)"
printf '  %-42s %6s\n' "$disk zebstrip/floor" "$(ratio disk-zebstrip $N disk-floor $N)"
printf '  %-42s %6s\n' "$disk python/zebstrip" "$(ratio disk-python $N disk-zebstrip $N)"
printf '  %-42s %6s\n' "$disk shell+awk/zebstrip" "$(ratio disk-shell $T disk-zebstrip $N)"
echo "  (the python and shell ways write nothing out to the disk; zebstrip and the floor do)"

echo
echo "checks"
if [ -n "$zebstrip" ]; then
    printf '  %-44s %s\n' "zebstrip vs python, $ram, whole tree:" \
        "$("$python" "$here/same_tree.py" "$ram_base/ram-zebstrip" "$ram_base/ram-python")"
    printf '  %-44s %s\n' "zebstrip vs python, $disk, whole tree:" \
        "$("$python" "$here/same_tree.py" "$disk_base/disk-zebstrip" "$disk_base/disk-python")"
    printf '  %-44s %s\n' "zebstrip lower-case vs upper-case tree:" \
        "$("$python" "$here/same_tree.py" "$ram_base/ram-zebstrip" "$ram_base/ram-lower-zebstrip" --fold)"
    upper_names=$(find "$ram_base/ram-lower-zebstrip" -name '*[A-Z]*' | wc -l)
    printf '  %-44s %s\n' "names with upper case after lower-case run:" "$upper_names"
    for key in ram-zebstrip disk-zebstrip ram-lower-zebstrip; do
        b=$ram_base
        [ "$key" = disk-zebstrip ] && b=$disk_base
        left=$(find "$b/$key" -maxdepth 1 -iname list.txt | wc -l)
        work=$(find "$b/$key/zeb" -maxdepth 1 -iname 'zebstrip.$$$' | wc -l)
        rewrites=$(grep -c 'rewriting' "$b/$key.out")
        failure=$(tr '\r' '\n' <"$b/$key.out" | grep -cE '^ *-?[0-9]+ +-?[0-9]+ *$')
        printf '  %-44s exit %s, %s rewrites, %s failure lines, list file left %s, work file left %s\n' \
            "zebstrip run $key:" "${status[$key]}" "$rewrites" "$failure" "$left" "$work"
    done
else
    echo "  zebstrip not built: no zebstrip checks"
fi
printf '  %-44s %s\n' "shell+awk vs python, its tenth of the tree:" \
    "$("$python" "$here/same_tree.py" "$ram_base/ram-shell" "$ram_base/ram-python" --only "$ram_base/tenth-numbers.txt")"
exit 0
