#!/usr/bin/env bash
# Times the routing-header cut over a drive of 10,000 messages: zebstrip
# against a one-process Python script, the floor of the rewrite's steps (the
# 15 calls a message the steps require, with the real line rules and cut;
# also without the line work, and with each of zebstrip's further calls put
# back to price it) and two floors of zebstrip's own file operations with no
# line logic (every 512-byte read and write a system call of its own, or
# reads through 64 KiB and the full chunks written together).
# Every timed run gets a fresh copy of the drive; the ways take turns in every
# round. It runs on /dev/shm (RAM), on the ordinary disk, and with the tree
# spelled in lower case, then prints the medians, the ratios and whether the
# results agree.
#
#   bench/zebstrip/run.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/release (configured with the release preset when
# missing). Environment: BENCH_COUNT (messages, 10000), BENCH_RUNS (rounds on
# /dev/shm, 11), BENCH_DISK_RUNS (rounds on disk, 7), BENCH_RAM (/dev/shm),
# BENCH_DISK (/var/tmp), BENCH_JOURNAL=0 leaves out the ext4 image with a
# journal (made on BENCH_DISK and mounted through a loop device when run as
# root), BENCH_SHELL=1 adds a shell loop that runs awk per
# message (on a tenth of the list), BENCH_PRICES=0 leaves out the floors of
# the steps with zebstrip's further calls put back, BENCH_CPUS (a taskset
# list, e.g. 3,4) pins every timed run, BENCH_OTHER (a zebstrip program,
# e.g. an earlier build) adds it as one more way on /dev/shm to compare
# with, BENCH_KEEP=1 keeps the trees, BENCH_GOALS=1 runs only the ways the
# goals and the floors' claims need (more rounds in the same time), BENCH_LOG
# (a file) gets every timed run: place-way key, round, wall, cpu.
# This is a measurement, not a test: it prints and always ends with status 0.
set -u
# Pinned, the whole run with everything it starts stays on the CPUs given.
if [ -n "${BENCH_CPUS:-}" ] && [ -z "${BENCH_PINNED:-}" ]; then
    BENCH_PINNED=1 exec taskset -c "$BENCH_CPUS" bash "$0" "$@"
fi

here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
build="${1:-$top/build/release}"
count="${BENCH_COUNT:-10000}"
runs="${BENCH_RUNS:-11}"
disk_runs="${BENCH_DISK_RUNS:-7}"
ram="${BENCH_RAM:-/dev/shm}"
disk="${BENCH_DISK:-/var/tmp}"
with_shell="${BENCH_SHELL:-0}"
with_prices="${BENCH_PRICES:-1}"
goals_only="${BENCH_GOALS:-0}"
log="${BENCH_LOG:-}"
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
cmake --build "$build" --target zebstrip_steps >/dev/null || say "building zebstrip_steps failed"
cmake --build "$build" --target zebstrip >/dev/null 2>&1 || say "building zebstrip failed"
zebstrip="$(find "$build" -type f -name zebstrip -perm -u+x 2>/dev/null | head -n 1)"
floor="$(find "$build" -type f -name zebstrip_floor -perm -u+x 2>/dev/null | head -n 1)"
steps="$(find "$build" -type f -name zebstrip_steps -perm -u+x 2>/dev/null | head -n 1)"

# --- drives ---------------------------------------------------------------
ram_base="$(mktemp -d "$ram/zebbench.XXXXXX")"
disk_base="$(mktemp -d "$disk/zebbench.XXXXXX")"
journal=""
cleanup() {
    [ -n "$journal" ] && umount "$journal"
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
# The ordinary disk may be an ext4 without a journal, whose allocator of new
# files looks at every file deleted in the last minutes: there a way that
# creates two files a message pays twice what one that creates one pays. An
# ext4 with a journal, as ext4 is made by default, on the same disk shows the
# other case.
if [ "${BENCH_JOURNAL:-1}" = 1 ] && [ "$(id -u)" = 0 ] && command -v mkfs.ext4 >/dev/null; then
    mkdir -p "$disk_base/journal"
    if truncate -s 2G "$disk_base/journal.img" &&
        mkfs.ext4 -q -F -N 262144 "$disk_base/journal.img" >/dev/null 2>&1 &&
        mount -o loop "$disk_base/journal.img" "$disk_base/journal" 2>/dev/null; then
        journal="$disk_base/journal"
        cp -a "$ram_base/upper" "$journal/upper"
    else
        say "no ext4 image with a journal (mkfs.ext4 or the loop mount failed)"
    fi
fi
# The shell loop gets every tenth line of the list.
awk 'NR % 10 == 1' "$ram_base/upper/LIST.TXT" >"$ram_base/tenth.txt"
grep "^R:.*$call" "$ram_base/tenth.txt" | sed 's/.*#:\([^ ]*\).*/\1/' >"$ram_base/tenth-numbers.txt"
full_count=$(grep -c "^R:.*$call" "$ram_base/upper/LIST.TXT")
tenth_count=$(wc -l <"$ram_base/tenth-numbers.txt")

# --- the ways, each given a fresh drive DIR -------------------------------
way_zebstrip() { ZEBSTRIP_DRIVE="$1" "$zebstrip" "/C:$call" '/F:\LIST.TXT' </dev/null >"$1.out" 2>&1; }
way_python() { "$python" "$here/strip_sysop.py" "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_shell() { sh "$here/strip_sysop.sh" "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_strict() { "$floor" --strict "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_deferred() { "$floor" --deferred "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_deferred_lower() { "$floor" --deferred "$1" "$call" list.txt --lower >"$1.out" 2>&1; }
way_other() { ZEBSTRIP_DRIVE="$1" "$BENCH_OTHER" "/C:$call" '/F:\LIST.TXT' </dev/null >"$1.out" 2>&1; }
way_steps() { "$steps" "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_steps_no_lines() { "$steps" --no-lines "$1" "$call" LIST.TXT >"$1.out" 2>&1; }
way_steps_plus() { # WHAT DIR: the steps with zebstrip's further calls WHAT put back
    "$steps" "--add=$1" "$2" "$call" LIST.TXT >"$2.out" 2>&1
}
way_steps_confirm() { way_steps_plus confirm "$1"; }
way_steps_identity() { way_steps_plus identity "$1"; }
way_steps_fstat() { way_steps_plus fstat "$1"; }
way_steps_lstat() { way_steps_plus lstat "$1"; }
way_steps_note() { way_steps_plus note "$1"; }
way_steps_all() { way_steps_plus all "$1"; }
way_steps_now() { way_steps_plus now "$1"; }
way_steps_notefile() { way_steps_plus notefile "$1"; }

# measure KEY MASTER LIST_COPY COMMAND...: times COMMAND once on a fresh copy
# of MASTER (with LIST_COPY as its LIST.TXT when not empty) and adds the wall
# clock and the user + system time to the figures of KEY. The tree of the
# last run stays as $base/KEY.
declare -A walls cpus status
round=0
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
    walls[$key]="${walls[$key]:-} $wall"
    cpus[$key]="${cpus[$key]:-} $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')"
    status[$key]=$rc
    [ -n "$log" ] && printf '%s\t%s\t%s\t%s\n' "$key" "$round" "$wall" "${cpus[$key]##* }" >>"$log"
}

# The ways take turns in every round, so a change in the machine's load
# falls on all of them alike, and every round starts at another way, so that
# none always runs right after the same other: a file system that remembers
# recent deletions makes the way after another's clean-up pay for it.
# in_turn ROUND KEY|MASTER|LIST_COPY|WAY...
in_turn() {
    local r=$1
    shift
    local entries=("$@") n=$# i key master list way
    round=$r
    for ((i = 0; i < n; i++)); do
        IFS='|' read -r key master list way <<<"${entries[$(((i + r) % n))]}"
        measure "$key" "$master" "$list" "$way"
    done
}
# ways_on PREFIX MASTER: the entries of the ways on every drive
ways_on() {
    [ -n "$zebstrip" ] && echo "$1-zebstrip|$2||way_zebstrip"
    echo "$1-python|$2||way_python"
    [ -n "$steps" ] && echo "$1-steps|$2||way_steps"
    if [ -n "$floor" ] && [ "$goals_only" != 1 ]; then
        echo "$1-strict|$2||way_strict"
        echo "$1-deferred|$2||way_deferred"
    fi
}
# The floor of the steps with each of zebstrip's further calls put back;
# on the ext4 image only those zebstrip makes now.
# With BENCH_GOALS=1 only the 18-call floor and the note's two places.
prices=(confirm identity fstat lstat note notefile now all)
journal_prices=(identity fstat note notefile now)
if [ "$goals_only" = 1 ]; then
    prices=(note notefile now)
    journal_prices=(note notefile now)
    disk_runs_plain=0
else
    disk_runs_plain=$disk_runs
fi
mapfile -t ram_ways < <(
    ways_on ram "$ram_base/upper"
    [ -n "$steps" ] && [ "$goals_only" != 1 ] && echo "ram-steps-no-lines|$ram_base/upper||way_steps_no_lines"
    [ -x "${BENCH_OTHER:-}" ] && echo "ram-other|$ram_base/upper||way_other"
    if [ -n "$steps" ] && [ "$with_prices" = 1 ]; then
        for what in "${prices[@]}"; do echo "ram-steps-$what|$ram_base/upper||way_steps_$what"; done
    fi
    [ -n "$zebstrip" ] && echo "ram-lower-zebstrip|$ram_base/lower||way_zebstrip"
    [ -n "$floor" ] && [ "$goals_only" != 1 ] && echo "ram-lower-deferred|$ram_base/lower||way_deferred_lower"
    [ "$with_shell" = 1 ] && echo "ram-shell|$ram_base/upper|$ram_base/tenth.txt|way_shell"
)
mapfile -t disk_ways < <(ways_on disk "$disk_base/upper")
for ((r = 1; r <= runs; r++)); do
    say "round $r of $runs on $ram_base"
    in_turn "$r" "${ram_ways[@]}"
done
for ((r = 1; r <= disk_runs_plain; r++)); do
    say "round $r of $disk_runs on $disk_base"
    in_turn "$r" "${disk_ways[@]}"
done
if [ -n "$journal" ]; then
    mapfile -t journal_ways < <(
        ways_on jdisk "$journal/upper"
        if [ -n "$steps" ] && [ "$with_prices" = 1 ]; then
            for what in "${journal_prices[@]}"; do
                echo "jdisk-steps-$what|$journal/upper||way_steps_$what"
            done
        fi
    )
    for ((r = 1; r <= disk_runs; r++)); do
        say "round $r of $disk_runs on $journal"
        in_turn "$r" "${journal_ways[@]}"
    done
fi

# --- report ---------------------------------------------------------------
fs_of() { # DIR: its file system's type, and whether an ext4 one has no journal
    local type dev
    type=$(df -PT "$1" | awk 'NR == 2 { print $2 }')
    dev=$(df -P "$1" | awk 'NR == 2 { sub(".*/", "", $1); print $1 }')
    if [ "$type" = ext4 ] && [ "$(cat "/sys/fs/ext4/$dev/journal_task" 2>/dev/null)" = "<none>" ]; then
        type="ext4 without journal"
    fi
    discards "$1" && type="$type, mounted with discard"
    printf '%s' "$type"
}
# discards DIR: whether DIR's file system is mounted with "discard", which
# has every deletion of a written file wait for the device to drop its
# blocks: there the deletions decide, and a way's time says little.
discards() {
    local options
    options=$(findmnt -no OPTIONS --target "$1" 2>/dev/null ||
        awk -v m="$(df -P "$1" | awk 'NR == 2 { print $6 }')" '$2 == m { o = $4 } END { print o }' /proc/mounts)
    case ",$options," in
    *,discard,* | *,discard=*) return 0 ;;
    esac
    return 1
}
median() { # VALUES...: the median, or empty when there are none
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) exit; if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
spread() { # VALUES...: the interquartile range in per cent of the median
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) exit; lo = v[int((NR + 3) / 4)]; hi = v[NR + 1 - int((NR + 3) / 4)]
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.0f", (m > 0) ? (hi - lo) / m * 100 : 0 }'
}
declare -A wall cpu iqr
for key in "${!walls[@]}"; do
    # shellcheck disable=SC2086
    wall[$key]=$(median ${walls[$key]})
    # shellcheck disable=SC2086
    cpu[$key]=$(median ${cpus[$key]})
    # shellcheck disable=SC2086
    iqr[$key]=$(spread ${walls[$key]})
done

rate() { # KEY MESSAGES
    if [ -n "${wall[$1]:-}" ]; then
        awk -v m="$2" -v s="${wall[$1]}" -v c="${cpu[$1]}" -v q="${iqr[$1]}" \
            'BEGIN { printf "%9d %9.3f %9.3f %9.1f %6s%%", m, s, c, s / m * 1e6, q }'
    else
        printf '%9s %9s %9s %9s' - - - "not run"
    fi
}
# round_ratios A_KEY A_MESSAGES B_KEY B_MESSAGES: per round, the time per
# message of A over that of B, both timed in that round (every round times
# every way of its place once, so the n-th figures of two ways are of one
# round); nothing when either was not run or their rounds differ in number
round_ratios() {
    [ -n "${walls[$1]:-}" ] && [ -n "${walls[$3]:-}" ] || return 0
    awk -v a="${walls[$1]}" -v ma="$2" -v b="${walls[$3]}" -v mb="$4" 'BEGIN {
        n = split(a, x, " "); if (split(b, y, " ") != n) exit
        for (i = 1; i <= n; i++) if (y[i] > 0) printf "%.6f\n", (x[i] / ma) / (y[i] / mb) }'
}
# ratio A_KEY A_MESSAGES B_KEY B_MESSAGES: time per message of A over that of
# B, from their medians
ratio() {
    if [ -n "${wall[$1]:-}" ] && [ -n "${wall[$3]:-}" ]; then
        awk -v sa="${wall[$1]}" -v ma="$2" -v sb="${wall[$3]}" -v mb="$4" \
            'BEGIN { printf "%.2f", (sa / ma) / (sb / mb) }'
    else
        printf 'n/a'
    fi
}
# round_ratio A_KEY A_MESSAGES B_KEY B_MESSAGES: the median over the rounds
# of each round's own ratio, which a change in the machine's speed from one
# round to the next does not move
round_ratio() {
    local r
    # shellcheck disable=SC2046
    r=$(median $(round_ratios "$@"))
    if [ -n "$r" ]; then
        awk -v r="$r" 'BEGIN { printf "%.2f", r }'
    else
        printf 'n/a'
    fi
}
# ratio_spread A_KEY A_MESSAGES B_KEY B_MESSAGES: the interquartile range of
# the rounds' ratios in per cent of their median
ratio_spread() {
    # shellcheck disable=SC2046
    spread $(round_ratios "$@")
}
# goal VALUE OP LIMIT: "met" or "NOT met"
goal() {
    [ "$1" = n/a ] && { printf 'n/a'; return; }
    awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN {
        ok = (op == "<=") ? v <= l : v >= l; printf "%s", ok ? "met" : "NOT met" }'
}
# line PLACE WAY FIGURES and info LABEL VALUE: a way's figures, another
# figure; with BENCH_GOALS=1 what was not run is left out
line() {
    [ "$goals_only" = 1 ] && [[ "$3" == *"not run"* ]] && return
    printf '%-22s %-40s %s\n' "$1" "$2" "$3"
}
info() {
    [ "$goals_only" = 1 ] && [[ "$2" == n/a* ]] && return
    printf '  %-48s %6s\n' "$1" "$2"
}
# price WHAT [PLACE]: what putting back zebstrip's further calls WHAT adds to
# the floor of the steps on PLACE (ram), in per cent of it
price() {
    local r where=${2:-ram}
    r=$(ratio "$where-steps-$1" "$N" "$where-steps" "$N")
    [ "$r" = n/a ] && { printf 'n/a'; return; }
    awk -v r="$r" 'BEGIN { printf "%+.0f %%", (r - 1) * 100 }'
}

echo
echo "zebstrip benchmark: $full_count messages of 2 to 8 KB with 3 to 12 routing lines, seed fixed;"
if [ "$disk_runs_plain" -gt 0 ]; then
    echo "medians of $runs fresh copies on $ram ($(fs_of "$ram")), $disk_runs_plain on $disk ($(fs_of "$disk"))"
else
    echo "medians of $runs fresh copies on $ram ($(fs_of "$ram")), only the ways the goals need"
fi
[ -n "$journal" ] && echo "and $disk_runs on an image on $disk ($(fs_of "$journal"), loop device; shown as ext4 journal)"
[ "$disk_runs_plain" -gt 0 ] && discards "$disk" &&
    echo "NOTE: $disk is mounted with discard: every deletion of a written file waits for the device; figures and ratios there are noise"
echo "seconds: wall clock; cpu s: user + system time; us/msg: wall clock per message;"
echo "spread: interquartile range of the wall clock in per cent of its median${BENCH_CPUS:+; pinned to CPUs $BENCH_CPUS}"
echo "ratios: of the medians; beside the goals also the median of each round's own ratio and the spread of those"
echo
printf '%-22s %-40s %9s %9s %9s %9s %7s\n' place way messages seconds "cpu s" "us/msg" spread
N=$full_count T=$tenth_count
for where in ram disk jdisk; do
    case $where in
    ram) place="$ram" ;;
    disk)
        place="$disk"
        discards "$disk" && place="$disk (discard)"
        ;;
    jdisk)
        [ -n "$journal" ] || continue
        place="ext4 journal"
        ;;
    esac
    line "$place" zebstrip "$(rate $where-zebstrip "$N")"
    line "$place" "python script (temp file, rename)" "$(rate $where-python "$N")"
    line "$place" "floor: the steps' 15 calls, line rules" "$(rate $where-steps "$N")"
    line "$place" "floor: 512-byte system calls" "$(rate $where-strict "$N")"
    line "$place" "floor: 64 KiB reads, chunks together" "$(rate $where-deferred "$N")"
done
line "$ram" "floor: the steps' 15 calls, no line work" "$(rate ram-steps-no-lines "$N")"
if [ "$with_prices" = 1 ]; then
    line "$ram" "steps + reads that confirm the end" "$(rate ram-steps-confirm "$N")"
    line "$ram" "steps + fstat of the new work file" "$(rate ram-steps-identity "$N")"
    line "$ram" "steps + fstat of the work file" "$(rate ram-steps-fstat "$N")"
    line "$ram" "steps + lstat before both deletions" "$(rate ram-steps-lstat "$N")"
    line "$ram" "steps + note on the work file" "$(rate ram-steps-note "$N")"
    line "$ram" "steps + note in a file held open" "$(rate ram-steps-notefile "$N")"
    line "$ram" "steps + both fstats, note: zebstrip's 18" "$(rate ram-steps-now "$N")"
    line "$ram" "steps + all these: zebstrip's 23 calls" "$(rate ram-steps-all "$N")"
    if [ -n "$journal" ]; then
        line "ext4 journal" "steps + fstat of the new work file" "$(rate jdisk-steps-identity "$N")"
        line "ext4 journal" "steps + fstat of the work file" "$(rate jdisk-steps-fstat "$N")"
        line "ext4 journal" "steps + note on the work file" "$(rate jdisk-steps-note "$N")"
        line "ext4 journal" "steps + note in a file held open" "$(rate jdisk-steps-notefile "$N")"
        line "ext4 journal" "steps + both fstats, note: zebstrip's 18" "$(rate jdisk-steps-now "$N")"
    fi
fi
[ -x "${BENCH_OTHER:-}" ] && line "$ram" "zebstrip given as BENCH_OTHER" "$(rate ram-other "$N")"
line "$ram lower-case" zebstrip "$(rate ram-lower-zebstrip "$N")"
line "$ram lower-case" "floor: 64 KiB reads, chunks together" "$(rate ram-lower-deferred "$N")"
[ "$with_shell" = 1 ] && line "$ram" "shell+awk loop (tenth of tree)" "$(rate ram-shell "$T")"

echo
echo "ratios of time per message"
# goal_line LABEL A_KEY B_KEY OP LIMIT
goal_line() {
    local r
    r=$(ratio "$2" "$N" "$3" "$N")
    printf '  %-48s %6s   goal %s %s:  %-7s (rounds: %s, spread %s%%)\n' "$1" "$r" "$4" "$5" \
        "$(goal "$r" "$4" "$5")" "$(round_ratio "$2" "$N" "$3" "$N")" "$(ratio_spread "$2" "$N" "$3" "$N")"
}
goal_line "$ram python/zebstrip" ram-python ram-zebstrip '>=' 1.4
[ -n "$journal" ] && goal_line "ext4 journal python/zebstrip" jdisk-python jdisk-zebstrip '>=' 1.3
goal_line "$ram zebstrip/floor of the steps" ram-zebstrip ram-steps '<=' 1.2
goal_line "$ram zebstrip lower-case/upper-case" ram-lower-zebstrip ram-zebstrip '<=' 1.1
# What the same goals give for the floor that makes zebstrip's own calls and
# nothing more: where it misses a goal, no program making those calls meets it.
if [ "$with_prices" = 1 ] && [ -n "$steps" ]; then
    goal_line "$ram python/floor with zebstrip's 18 calls" ram-python ram-steps-now '>=' 1.4
    [ -n "$journal" ] && goal_line "ext4 journal python/floor, zebstrip's 18 calls" jdisk-python jdisk-steps-now '>=' 1.3
    goal_line "$ram floor with zebstrip's 18 calls/floor" ram-steps-now ram-steps '<=' 1.2
    goal_line "$ram zebstrip/floor with zebstrip's 18 calls" ram-zebstrip ram-steps-now '<=' 1.0
    [ -n "$journal" ] && goal_line "ext4 journal zebstrip/floor, zebstrip's 18" jdisk-zebstrip jdisk-steps-now '<=' 1.0
fi
[ "$disk_runs_plain" -gt 0 ] && printf '  %-48s %6s%s\n' "$disk python/zebstrip" \
    "$(ratio disk-python $N disk-zebstrip $N)" "$(discards "$disk" && printf '   (discard: noise)')"
info "$ram python/floor of the steps" "$(ratio ram-python $N ram-steps $N)"
[ -x "${BENCH_OTHER:-}" ] && info "$ram BENCH_OTHER/zebstrip" "$(ratio ram-other $N ram-zebstrip $N)"
info "$ram floor of the steps/same without line work" "$(ratio ram-steps $N ram-steps-no-lines $N)"
info "$ram zebstrip/floor with chunks together" "$(ratio ram-zebstrip $N ram-deferred $N)"
info "$ram zebstrip/floor with 512-byte calls" "$(ratio ram-zebstrip $N ram-strict $N)"
info "$ram floor with 512-byte calls/chunks together" "$(ratio ram-strict $N ram-deferred $N)"
info "$ram python/floor with chunks together" "$(ratio ram-python $N ram-deferred $N)"
info "$ram floor lower-case/upper-case" "$(ratio ram-lower-deferred $N ram-deferred $N)"
info "$disk zebstrip/floor with chunks together" "$(ratio disk-zebstrip $N disk-deferred $N)"
info "$disk zebstrip/floor with 512-byte calls" "$(ratio disk-zebstrip $N disk-strict $N)"
info "$disk python/floor with chunks together" "$(ratio disk-python $N disk-deferred $N)"
if [ -n "$journal" ]; then
    info "ext4 journal zebstrip/floor with chunks together" "$(ratio jdisk-zebstrip $N jdisk-deferred $N)"
    info "ext4 journal python/floor with chunks together" "$(ratio jdisk-python $N jdisk-deferred $N)"
    info "ext4 journal zebstrip/floor of the steps" "$(ratio jdisk-zebstrip $N jdisk-steps $N)"
    info "ext4 journal python/floor of the steps" "$(ratio jdisk-python $N jdisk-steps $N)"
fi
if [ "$with_prices" = 1 ]; then
    echo
    echo "what zebstrip's further calls cost on $ram, against the floor of the steps"
    info "reads that confirm the end (+2 reads, +2 writes)" "$(price confirm)"
    info "fstat of the work file created (its identity)" "$(price identity)"
    info "fstat of the work file opened for reading" "$(price fstat)"
    info "lstat of the message and of the work file" "$(price lstat)"
    info "note on the work file (fsetxattr)" "$(price note)"
    info "note in a file held open instead (2 pwrites)" "$(price notefile)"
    info "zebstrip's calls now (both fstats, note: 18)" "$(price now)"
    info "all of the earlier ones (23 calls a message)" "$(price all)"
    r=$(ratio ram-zebstrip "$N" ram-steps-now "$N")
    info "zebstrip/floor with zebstrip's 18 calls" "$r"
    if [ -n "$journal" ]; then
        echo "the same on the ext4 image with a journal"
        info "fstat of the work file created (its identity)" "$(price identity jdisk)"
        info "fstat of the work file opened for reading" "$(price fstat jdisk)"
        info "note on the work file (fsetxattr)" "$(price note jdisk)"
        info "note in a file held open instead (2 pwrites)" "$(price notefile jdisk)"
        info "zebstrip's calls now (both fstats, note: 18)" "$(price now jdisk)"
        info "zebstrip/floor with zebstrip's 18 calls" \
            "$(ratio jdisk-zebstrip "$N" jdisk-steps-now "$N")"
    fi
fi
[ "$with_shell" = 1 ] && info "$ram shell+awk/zebstrip" "$(ratio ram-shell $T ram-zebstrip $N)"
echo "  (the python script writes nothing out to the disk; zebstrip and the floors end with syncfs)"

echo
echo "checks"
if [ -n "$zebstrip" ]; then
    printf '  %-44s %s\n' "zebstrip vs python, $ram, whole tree:" \
        "$("$python" "$here/same_tree.py" "$ram_base/ram-zebstrip" "$ram_base/ram-python")"
    [ "$disk_runs_plain" -gt 0 ] && printf '  %-44s %s\n' "zebstrip vs python, $disk, whole tree:" \
        "$("$python" "$here/same_tree.py" "$disk_base/disk-zebstrip" "$disk_base/disk-python")"
    [ -n "$journal" ] && printf '  %-44s %s\n' "zebstrip vs python, ext4 journal, whole tree:" \
        "$("$python" "$here/same_tree.py" "$journal/jdisk-zebstrip" "$journal/jdisk-python")"
    printf '  %-44s %s\n' "zebstrip lower-case vs upper-case tree:" \
        "$("$python" "$here/same_tree.py" "$ram_base/ram-zebstrip" "$ram_base/ram-lower-zebstrip" --fold)"
    upper_names=$(find "$ram_base/ram-lower-zebstrip" -name '*[A-Z]*' | wc -l)
    printf '  %-44s %s\n' "names with upper case after lower-case run:" "$upper_names"
    for key in ram-zebstrip disk-zebstrip jdisk-zebstrip ram-lower-zebstrip; do
        b=$ram_base
        if [ "$key" = disk-zebstrip ]; then
            [ "$disk_runs_plain" -gt 0 ] || continue
            b=$disk_base
        fi
        if [ "$key" = jdisk-zebstrip ]; then
            [ -n "$journal" ] || continue
            b=$journal
        fi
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
if [ -n "$steps" ]; then
    printf '  %-44s %s\n' "floor of the steps vs python, $ram, whole tree:" \
        "$("$python" "$here/same_tree.py" "$ram_base/ram-steps" "$ram_base/ram-python")"
fi
if [ -x "${BENCH_OTHER:-}" ]; then
    printf '  %-44s %s\n' "BENCH_OTHER vs python, $ram, whole tree:" \
        "$("$python" "$here/same_tree.py" "$ram_base/ram-other" "$ram_base/ram-python")"
fi
for key in ram-strict ram-deferred disk-strict disk-deferred jdisk-strict jdisk-deferred ram-lower-deferred \
    ram-steps disk-steps jdisk-steps ram-steps-no-lines "${prices[@]/#/ram-steps-}" \
    "${journal_prices[@]/#/jdisk-steps-}"; do
    [ -n "${status[$key]:-}" ] && printf '  %-44s exit %s\n' "floor run $key:" "${status[$key]}"
done
if [ "$with_shell" = 1 ]; then
    printf '  %-44s %s\n' "shell+awk vs python, its tenth of the tree:" \
        "$("$python" "$here/same_tree.py" "$ram_base/ram-shell" "$ram_base/ram-python" --only "$ram_base/tenth-numbers.txt")"
fi
exit 0
