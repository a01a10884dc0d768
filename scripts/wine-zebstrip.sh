#!/usr/bin/env bash
# zebstrip.exe, the native Windows build, under Wine against the Linux build:
# each drive below is copied twice, the Linux zebstrip runs on one copy and
# zebstrip.exe on the other with the same command line and standard input,
# and the two must leave the same tree (names and bytes), write the same
# standard output (cmp), the same standard error lines and end with status
# 0.  Standard output and error are files there, as in a script.  Then a
# few runs on a screen: each side in a tmux pane of 80 x 25, where the Linux
# build has its terminal and zebstrip.exe the console Wine makes of it, with
# its own screen buffer; the key of /V and Ctrl-C are typed into the pane.
# No X display is needed.  Artefacts in build/wine-zebstrip/drives/NAME/.
set -euo pipefail
trap 'echo "wine zebstrip: FAILED at line $LINENO"' ERR
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/wine-zebstrip
linux=$root/build/dev/stripper/zebstrip
exe=$root/build/windows/stripper/zebstrip.exe

# --- packages -------------------------------------------------------------
packages=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 tmux)
if ! bash scripts/install-deps.sh "${packages[@]}"; then
  echo "wine zebstrip SKIPPED: could not install ${packages[*]}"
  exit 0
fi
wine=$(command -v wine || echo /usr/lib/wine/wine64)

# --- builds ---------------------------------------------------------------
cmake --preset windows >/dev/null
cmake --build --preset windows --target zebstrip host_win32_test program_faults_test fault_injector
[ -x "$linux" ] || { cmake --preset dev >/dev/null && cmake --build --preset dev --target zebstrip; }

# --- Wine -----------------------------------------------------------------
# No Wine debugger for a program that faults (it would write its report to
# the program's standard output): the fault then ends the program at once.
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
unset DISPLAY
cleanup() { wineserver -k 2>/dev/null || true; }
trap cleanup EXIT
if [ ! -f "$out/prefix/.zebstrip-ready" ]; then
  echo "wine zebstrip: making a Wine prefix"
  rm -rf "$out/prefix"
  mkdir -p "$out"
  timeout 180 "$wine" wineboot -i >"$out/wineboot.log" 2>&1
  timeout 60 wineserver -w
  touch "$out/prefix/.zebstrip-ready"
fi
wineserver -k 2>/dev/null || true
timeout 30 wineserver -w
wineserver -p

# The Windows path of a host path: Wine's drive Z: is the host's root.
winpath() { echo "Z:${1//\//\\}"; }

# --- the Win32 host pieces on their own ------------------------------------
# A folder with several spellings of one name, which only the Linux side can
# make: Wine itself finds names without regard to case.
spellings=$out/spellings
rm -rf "$spellings"
mkdir -p "$spellings"
touch "$spellings/zebstrip.\$\$\$" "$spellings/ZEBSTRIP.\$\$\$" "$spellings/Zebstrip.\$\$\$" "$spellings/list.txt"
if ! timeout 60 "$wine" "$root/build/windows/tests/win32/host_win32_test.exe" "$(winpath "$spellings")" \
  >"$out/host_win32_test.log" 2>&1; then
  echo "wine zebstrip: host_win32_test failed:"
  cat "$out/host_win32_test.log"
  exit 1
fi

# Each kind of fault raised in a child of the test, which must run its
# ending once and end with the fault's own code.
if ! timeout 120 "$wine" "$root/build/windows/tests/win32/program_faults_test.exe" \
  >"$out/program_faults_test.log" 2>&1; then
  echo "wine zebstrip: program_faults_test failed:"
  grep -v '^wine: Unhandled' "$out/program_faults_test.log"
  exit 1
fi

# --- the drives -------------------------------------------------------------
# Each side is a folder holding the drive and, beside it, a file outside the
# drive that no run may change.
rm -rf "$out/drives"
mkdir -p "$out/drives"
crlf() { printf '%s\r\n' "$@"; }
rline() { echo "R:921203/1200z @:Q1ZEB.#NCA.CA.USA.NOAM [Bayside BBS] #:$1 Z:94401"; }

# make_NAME SIDE: fills SIDE/drive with the drive of that name.
make_sample() { cp -r "$root/examples/drive/." "$1/drive/"; }
make_missing_message() {
  make_sample "$1"
  crlf "$(rline 12340)" "$(rline 777)" "$(rline 12341)" >"$1/drive/LIST.TXT"
}
make_read_only_message() {
  make_sample "$1"
  chmod a-w "$1/drive/zeb/mail/mail1/M_012341.MES"
}
make_list_missing() {
  make_sample "$1"
  rm "$1/drive/LIST.TXT"
}
make_list_empty() {
  make_sample "$1"
  : >"$1/drive/LIST.TXT"
}
make_list_directory() {
  make_sample "$1"
  rm "$1/drive/LIST.TXT"
  mkdir "$1/drive/LIST.TXT"
}
make_title_key() { make_sample "$1"; }
# A message whose line end falls across its first 512-byte buffer: the CR is
# byte 512, its LF the first byte of the next buffer.
make_cut_at_512() {
  make_sample "$1"
  local head m=$1/drive/zeb/mail/mail0/M_012340.MES
  head=$(crlf "First line" "$(rline 1)" "$(rline 2)"; echo .)
  head=${head%.}
  {
    printf '%s' "$head"
    head -c $((511 - ${#head})) /dev/zero | tr '\0' 'x'
    printf '\r\nR:after\r\nlast line\r\n'
  } >"$m"
  [ "$(head -c 512 "$m" | tail -c 1 | od -An -tx1 | tr -d ' ')" = 0d ]
}
make_bad_number() {
  make_sample "$1"
  crlf "$(rline 12340)" "$(rline '12/34')" >"$1/drive/LIST.TXT"
}
# Every name on the host in lower case: found without regard to case, and
# the rewritten files keep their host spelling.
make_lower_case() {
  make_sample "$1"
  (cd "$1/drive" && find . -depth -mindepth 1 | while read -r p; do
    lower=$(dirname "$p")/$(basename "$p" | tr '[:upper:]' '[:lower:]')
    [ "$p" = "$lower" ] || mv "$p" "$lower"
  done)
}
# A message that is a symbolic link to a file outside the drive: refused,
# and the file behind it stays as it is.
make_linked_message() {
  make_sample "$1"
  mv "$1/drive/zeb/mail/mail1/M_012341.MES" "$1/outside.MES"
  ln -s ../../../../outside.MES "$1/drive/zeb/mail/mail1/M_012341.MES"
}
# A work file that a run which died left with text: kept first, and said.
make_earlier_work_file() {
  make_sample "$1"
  crlf "text of a run that died" >"$1/drive/zeb/zebstrip.\$\$\$"
}
make_break_in_wait() { make_sample "$1"; }
# Several spellings of the work file, which only the Linux side can make (a
# case-sensitive folder): the spelling the program gives, else the first in
# byte order, is its work file; the run deletes only the file it wrote or
# found empty, and each other spelling holding text is kept as text of a
# dead run.
make_work_file_spellings() {
  make_sample "$1"
  : >"$1/drive/zeb/zebstrip.\$\$\$"
  crlf "text of a run that died" >"$1/drive/zeb/ZEBSTRIP.\$\$\$"
}
make_work_file_spellings_not_given() {
  make_sample "$1"
  crlf "text of a run that died" "1" >"$1/drive/zeb/Zebstrip.\$\$\$"
  crlf "text of a run that died" "2" >"$1/drive/zeb/ZEBSTRIP.\$\$\$"
}
# expect_NAME SIDE: what the run must have left on that side, beyond the
# two sides' trees being alike.
expect_work_file_spellings() {
  [ ! -s "$1/drive/zeb/ZEBSTRIP.\$\$\$" ] &&
    [ "$(cat "$1/drive/zeb/ZEBSTRIP.SAV")" = "$(crlf "text of a run that died")" ]
}
expect_work_file_spellings_not_given() {
  [ ! -s "$1/drive/zeb/Zebstrip.\$\$\$" ] && [ ! -s "$1/drive/zeb/ZEBSTRIP.\$\$\$" ] &&
    [ "$(cat "$1/drive/zeb/ZEBSTRIP.SAV")" = "$(crlf "text of a run that died" 2)" ] &&
    [ "$(cat "$1/drive/zeb/ZEBSTRIP.S01")" = "$(crlf "text of a run that died" 1)" ]
}

# name | command line | standard input ("wait": none comes, a break ends the run)
drives=(
  "sample|/C:Q1ZEB /F:\\LIST.TXT|"
  "missing_message|/C:Q1ZEB /F:\\LIST.TXT|"
  "read_only_message|/C:Q1ZEB /F:\\LIST.TXT|"
  "list_missing|/C:Q1ZEB /F:\\LIST.TXT|"
  "list_empty|/C:Q1ZEB /F:\\LIST.TXT|"
  "list_directory|/C:Q1ZEB /F:\\LIST.TXT|"
  "title_key|/V|k"
  "cut_at_512|/C:Q1ZEB /F:\\LIST.TXT|"
  "bad_number|/C:Q1ZEB /F:\\LIST.TXT|"
  "lower_case|/C:Q1ZEB /F:\\LIST.TXT|"
  "linked_message|/C:Q1ZEB /F:\\LIST.TXT|"
  "earlier_work_file|/C:Q1ZEB /F:\\LIST.TXT|"
  "break_in_wait|/V|wait"
  "work_file_spellings|/C:Q1ZEB /F:\\LIST.TXT|"
  "work_file_spellings_not_given|/C:Q1ZEB /F:\\LIST.TXT|"
)

# The files of a side, each with its bytes' checksum, the read-only ones
# and the links marked: what the two runs must leave alike.
tree_of() {
  (cd "$1" && find . -mindepth 1 -printf '%y %p %l\n' | sort | while read -r kind path target; do
    if [ "$kind" = f ]; then
      ro=""
      [ "$(stat -c %A "$path" | cut -c3)" = w ] || ro=" read-only"
      echo "f $path $(sha1sum <"$path" | cut -c1-40)$ro"
    else
      echo "$kind $path $target"
    fi
  done)
}

# run SIDE-DIR NAME COMMAND...: runs the command in the drive with standard
# output and error to NAME.out and NAME.err; a break when the run waits for
# its key (its output shows the prompt). Prints the exit status.
run() {
  local side=$1 name=$2 keys=$3
  shift 3
  local status=0
  if [ "$keys" = wait ]; then
    sleep 60 | (cd "$side/drive" && exec "$@" >"$side.out" 2>"$side.err") &
    local pid=$! tries=300
    until grep -q 'continue_' "$side.out" 2>/dev/null || [ $tries -eq 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
    kill -INT "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
  else
    (cd "$side/drive" && exec "$@" <<<"$keys" >"$side.out" 2>"$side.err") || status=$?
  fi
  echo "$status"
}

passed=0 failed=0
# tally: counts the case $name as passed when it found no problems, else
# says them with the start of its differences (those it wrote in $dir).
tally() {
  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "wine zebstrip: $name: ${problems[*]}"
    cat "$dir/tree.diff" "$dir/stderr.diff" 2>/dev/null | head -20 || true
  fi
}
for entry in "${drives[@]}"; do
  IFS='|' read -r name tail keys <<<"$entry"
  dir=$out/drives/$name
  mkdir -p "$dir/linux/drive" "$dir/wine/drive"
  "make_$name" "$dir/linux"
  "make_$name" "$dir/wine"
  read -r -a args <<<"$tail"
  linux_status=$(ZEBSTRIP_DRIVE="$dir/linux/drive" run "$dir/linux" "$name" "$keys" "$linux" "${args[@]}")
  wine_status=$(ZEBSTRIP_DRIVE="$(winpath "$dir/wine/drive")" run "$dir/wine" "$name" "$keys" \
    timeout 120 "$wine" "$exe" "${args[@]}")
  # A break ends the Linux build by its signal, zebstrip.exe with
  # STATUS_CONTROL_C_EXIT (0xC000013A, of which Wine passes on the low byte).
  want_linux=0 want_wine=0
  [ "$keys" = wait ] && want_linux=130 want_wine=58
  problems=()
  [ "$linux_status" = "$want_linux" ] || problems+=("Linux exit status $linux_status, not $want_linux")
  [ "$wine_status" = "$want_wine" ] || problems+=("Wine exit status $wine_status, not $want_wine")
  tree_of "$dir/linux" >"$dir/linux.tree"
  tree_of "$dir/wine" >"$dir/wine.tree"
  diff -u "$dir/linux.tree" "$dir/wine.tree" >"$dir/tree.diff" || problems+=("trees differ (tree.diff)")
  if declare -F "expect_$name" >/dev/null; then
    for side in linux wine; do
      "expect_$name" "$dir/$side" || problems+=("$side drive not as expected")
    done
  fi
  cmp -s "$dir/linux.out" "$dir/wine.out" ||
    problems+=("standard output differs: $(cmp "$dir/linux.out" "$dir/wine.out" 2>&1 || true)")
  # Host paths aside: the drive's folder as each side spells it; and the
  # lines of Wine itself (a process ended while a thread waits on a pipe
  # makes its client say "wine client error:...").
  sed "s|$dir/linux/drive|DRIVE|g" "$dir/linux.err" >"$dir/linux.err.lines"
  sed "s|$(winpath "$dir/wine/drive" | sed 's/\\/\\\\/g')|DRIVE|g" "$dir/wine.err" |
    grep -v '^wine client error:' >"$dir/wine.err.lines" || true
  diff -u "$dir/linux.err.lines" "$dir/wine.err.lines" >"$dir/stderr.diff" ||
    problems+=("standard error differs (stderr.diff)")
  tally
done
# --- on a screen -------------------------------------------------------------
# console_run SIDE KEY COMMAND...: runs the command in a tmux pane of 80 x 25
# in SIDE/drive, standard error to SIDE.err; KEY (a tmux key name, or
# "none") is typed once the pane shows the wait prompt, whose screen is kept
# in SIDE.screen. Prints the exit status. The pane's shell outlives a
# Ctrl-C (its trap) to write the status of the program it ended.
console_run() {
  local side=$1 key=$2
  shift 2
  local sock=zebwine-$$ tries=300
  rm -f "$side.status" "$side.screen"
  tmux -L "$sock" new-session -d -x 80 -y 25 \
    "trap : INT; cd $(printf '%q' "$side/drive") && $(printf '%q ' "$@") 2>$(printf '%q' "$side.err"); echo \$? >$(printf '%q' "$side.status")"
  if [ "$key" != none ]; then
    until tmux -L "$sock" capture-pane -p 2>/dev/null | grep -q 'continue_' || [ $tries -eq 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
    tmux -L "$sock" capture-pane -p >"$side.screen"
    tmux -L "$sock" send-keys "$key"
  fi
  tries=600
  until [ -s "$side.status" ] || [ $tries -eq 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  tmux -L "$sock" kill-server 2>/dev/null || true
  cat "$side.status" 2>/dev/null || echo none
}

# name | command line | key typed at the prompt | exit statuses (Linux Wine)
screens=(
  "screen_sample|/C:Q1ZEB /F:\\LIST.TXT|none|0 0"
  "screen_title_key|/V|x|0 0"
  "screen_ctrl_c|/V|C-c|130 58"
)
for entry in "${screens[@]}"; do
  IFS='|' read -r name tail key statuses <<<"$entry"
  read -r want_linux want_wine <<<"$statuses"
  dir=$out/drives/$name
  mkdir -p "$dir/linux/drive" "$dir/wine/drive"
  make_sample "$dir/linux"
  make_sample "$dir/wine"
  read -r -a args <<<"$tail"
  linux_status=$(console_run "$dir/linux" "$key" env ZEBSTRIP_DRIVE="$dir/linux/drive" "$linux" "${args[@]}")
  wine_status=$(console_run "$dir/wine" "$key" env WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
    ZEBSTRIP_DRIVE="$(winpath "$dir/wine/drive")" "$wine" "$exe" "${args[@]}")
  problems=()
  [ "$linux_status" = "$want_linux" ] || problems+=("Linux exit status $linux_status, not $want_linux")
  [ "$wine_status" = "$want_wine" ] || problems+=("Wine exit status $wine_status, not $want_wine")
  tree_of "$dir/linux" >"$dir/linux.tree"
  tree_of "$dir/wine" >"$dir/wine.tree"
  diff -u "$dir/linux.tree" "$dir/wine.tree" >"$dir/tree.diff" || problems+=("trees differ (tree.diff)")
  sed "s|$dir/linux/drive|DRIVE|g" "$dir/linux.err" >"$dir/linux.err.lines"
  sed "s|$(winpath "$dir/wine/drive" | sed 's/\\/\\\\/g')|DRIVE|g" "$dir/wine.err" |
    grep -v '^wine client error:' >"$dir/wine.err.lines" || true
  diff -u "$dir/linux.err.lines" "$dir/wine.err.lines" >"$dir/stderr.diff" ||
    problems+=("standard error differs (stderr.diff)")
  # While it waits for its key, the run's own screen shows the title and
  # the prompt on its first row, and nothing else.
  if [ "$key" != none ]; then
    for side in linux wine; do
      first=$(head -n 1 "$dir/$side.screen" 2>/dev/null | sed 's/ *$//')
      rest=$(tail -n +2 "$dir/$side.screen" 2>/dev/null | tr -d ' \n')
      [ "$first" = "ZEBS Header Stripper Version 5.14a - 051792 ...any key to continue_" ] && [ -z "$rest" ] ||
        problems+=("$side screen at the prompt: $(head -c 200 "$dir/$side.screen" 2>/dev/null)")
    done
  fi
  tally
done

# --- a break while a message is written back ---------------------------------
# A message large enough that its write-back lasts: SIGINT (Ctrl-C to
# zebstrip.exe) comes once the message was created anew and before it is
# whole again. The break waits: the message is completed, the run ends
# through its clean-up with status 0 and says so, and the later messages of
# the list are left alone. Windows hands a console's Ctrl-C to a thread of
# its own, which may run only once a later message is being written back:
# the break then waits for that one. So the report's count of messages
# rewritten says where the break came, and the Linux build, run on a list
# of that many of the lines, gives the tree the Wine run must leave.
# The console's Ctrl-C thread may also run between two holds (while the
# next message is filtered into the work file): then the break ends the
# run at once, as on Windows (status 58, the low byte of
# STATUS_CONTROL_C_EXIT), which is right but is not what this case looks
# at; that outcome is recognised and the case is run again, three times at
# most.
name=break_in_write_back
dir=$out/drives/$name
attempt=0
while true; do
  attempt=$((attempt + 1))
  rm -rf "$dir"
  mkdir -p "$dir/linux/drive" "$dir/wine/drive"
  for side in linux wine; do
    make_sample "$dir/$side"
    big=$dir/$side/drive/zeb/mail/mail0/M_012340.MES
    {
      crlf "First line" "$(rline 1)" "$(rline 2)"
      for ((i = 0; i < 40000; i++)); do printf 'line %06d of a long bulletin, a hundred bytes or so, with nothing to cut in it........\r\n' "$i"; done
    } >"$big"
  done
  crlf "$(rline 12340)" "$(rline 12341)" "$(rline 12342)" >"$dir/wine/drive/LIST.TXT"
  big=$dir/wine/drive/zeb/mail/mail0/M_012340.MES
  work=$dir/wine/drive/zeb/zebstrip.\$\$\$
  whole=$(stat -c %s "$big")
  (cd "$dir/wine/drive" && ZEBSTRIP_DRIVE="$(winpath "$dir/wine/drive")" exec timeout 300 "$wine" "$exe" \
    /C:Q1ZEB '/F:\LIST.TXT' >"$dir/wine.out" 2>"$dir/wine.err") &
  pid=$! tries=3000 sent=no
  while [ $tries -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
    # The message may be gone between the look and the stat: taken as whole.
    if [ -f "$work" ] && [ "$(stat -c %s "$big" 2>/dev/null || echo "$whole")" -lt "$whole" ]; then
      kill -INT "$pid" && sent=yes
      break
    fi
    sleep 0.02
    tries=$((tries - 1))
  done
  wine_status=0
  wait "$pid" || wine_status=$?
  grep -v '^wine client error:' "$dir/wine.err" >"$dir/wine.err.lines" || true
  if [ "$wine_status" = 58 ] && [ $attempt -lt 3 ] &&
    grep -q '^zebstrip: ended by a break in [0-9]* (SIGINT)' "$dir/wine.err.lines"; then
    echo "wine zebstrip: $name: the break came between two holds ($(head -c 120 "$dir/wine.err.lines")); again"
    continue
  fi
  break
done
problems=()
[ "$sent" = yes ] || problems+=("no break was sent inside the write-back")
[ "$wine_status" = 0 ] || problems+=("Wine exit status $wine_status, not 0")
rewritten=$(sed -n 's/^zebstrip: ended by a break after \([123]\) messages\{0,1\} rewritten;.*/\1/p' "$dir/wine.err.lines")
case $rewritten in
  1 | 2 | 3) ;;
  *) problems+=("no count of messages rewritten before the break"); rewritten=1 ;;
esac
lines=("$(rline 12340)" "$(rline 12341)" "$(rline 12342)")
crlf "${lines[@]:0:rewritten}" >"$dir/linux/drive/LIST.TXT"
(cd "$dir/linux/drive" && ZEBSTRIP_DRIVE="$dir/linux/drive" "$linux" /C:Q1ZEB '/F:\LIST.TXT' >"$dir/linux.out" 2>"$dir/linux.err")
tree_of "$dir/linux" >"$dir/linux.tree"
tree_of "$dir/wine" >"$dir/wine.tree"
diff -u "$dir/linux.tree" "$dir/wine.tree" >"$dir/tree.diff" || problems+=("trees differ (tree.diff)")
# The one line the report gives (its wording is the Linux build's report's).
[ "$(wc -l <"$dir/wine.err.lines")" = 1 ] && grep -q '^zebstrip: ended by a break after [123] messages\{0,1\} rewritten;' "$dir/wine.err.lines" ||
  problems+=("standard error: $(head -c 300 "$dir/wine.err.lines")")
tally

# --- a fault while it waits for its key --------------------------------------
# The program is made to fault from outside, with nothing in it for that:
# SIGSEGV sent to the Linux build, a thread started at address 0 in
# zebstrip.exe (an access violation there). Both write out what they hold,
# give the console back, say where they were, and end by the fault: the
# Linux build by its signal (139), zebstrip.exe with the exception's code
# (0xC0000005, of which Wine passes on the low byte). The lines are the
# same but for the fault's name; Wine adds one line of its own.
name=fault_in_wait
dir=$out/drives/$name
mkdir -p "$dir/linux/drive" "$dir/wine/drive"
make_sample "$dir/linux"
make_sample "$dir/wine"
# fault_run SIDE INJECT COMMAND...: as run's wait, with INJECT (a command,
# given the pid) in place of the break. Prints the exit status.
fault_run() {
  local side=$1 inject=$2
  shift 2
  local status=0 tries=300
  sleep 60 | (cd "$side/drive" && ulimit -c 0 && exec "$@" >"$side.out" 2>"$side.err") &
  local pid=$!
  until grep -q 'continue_' "$side.out" 2>/dev/null || [ $tries -eq 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  $inject "$pid" >"$side.inject" 2>&1 || true
  wait "$pid" || status=$?
  echo "$status"
}
segv() { kill -SEGV "$1"; }
inject() { timeout 60 "$wine" "$root/build/windows/tests/win32/fault_injector.exe" zebstrip.exe; }
linux_status=$(ZEBSTRIP_DRIVE="$dir/linux/drive" fault_run "$dir/linux" segv "$linux" /V)
wine_status=$(ZEBSTRIP_DRIVE="$(winpath "$dir/wine/drive")" fault_run "$dir/wine" inject \
  timeout 120 "$wine" "$exe" /V)
problems=()
[ "$linux_status" = 139 ] || problems+=("Linux exit status $linux_status, not 139")
[ "$wine_status" = 5 ] || problems+=("Wine exit status $wine_status, not 5 ($(cat "$dir/wine.inject"))")
tree_of "$dir/linux" >"$dir/linux.tree"
tree_of "$dir/wine" >"$dir/wine.tree"
diff -u "$dir/linux.tree" "$dir/wine.tree" >"$dir/tree.diff" || problems+=("trees differ (tree.diff)")
cmp -s "$dir/linux.out" "$dir/wine.out" ||
  problems+=("standard output differs: $(cmp "$dir/linux.out" "$dir/wine.out" 2>&1 || true)")
sed 's/ (SIGSEGV)/ (FAULT)/' "$dir/linux.err" >"$dir/linux.err.lines"
grep -v '^wine: Unhandled page fault\|^wine client error:' "$dir/wine.err" |
  sed 's/ (EXCEPTION_ACCESS_VIOLATION)/ (FAULT)/' >"$dir/wine.err.lines" || true
diff -u "$dir/linux.err.lines" "$dir/wine.err.lines" >"$dir/stderr.diff" ||
  problems+=("standard error differs (stderr.diff)")
grep -q '^zebstrip: ended by a fault in [0-9]* (FAULT); no message was being rewritten$' "$dir/wine.err.lines" ||
  problems+=("no fault line: $(head -c 300 "$dir/wine.err")")
tally

if [ "$failed" -ne 0 ]; then
  echo "wine zebstrip: $failed of $((passed + failed)) drives differ; see $out/drives"
  exit 1
fi
echo "wine zebstrip: $passed drives passed"
