#!/usr/bin/env bash
# diredit.exe, the native Windows build, under Wine on a virtual X display:
# seven sessions driven by keys and three by the mouse, each compared with the headless run of the
# same keys on our stand-in: DIRMES.OK byte for byte (or its absence) and the
# exit status, and both against the outcome the keys must have.  Then the
# conformance programs of tests/conformance, each run on both on its key
# script, their message logs compared apart from the expected differences.
# Every wait polls and is bounded.  The headless side is the dev build.
# Artefacts in build/wine-check/: a screenshot of the main window, a log of
# each session, and each conformance program's two logs.
set -euo pipefail
trap 'echo "wine check: FAILED at line $LINENO"' ERR
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/wine-check
sample=$root/examples/dirmes/DIRMES.SYS
headless=$root/build/dev/editor/diredit

# --- packages -------------------------------------------------------------
packages=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 xvfb xdotool x11-apps imagemagick)
if ! bash scripts/install-deps.sh "${packages[@]}"; then
  echo "wine check SKIPPED: could not install ${packages[*]}"
  exit 0
fi
wine=$(command -v wine || echo /usr/lib/wine/wine64)

# --- builds ---------------------------------------------------------------
cmake --preset windows >/dev/null
cmake --build --preset windows
# The program runs from a folder of its own that also holds a DIRMES.SYS of
# five records: a bare name must still be found in the working directory.
mkdir -p "$out/bin"
cp "$root/build/windows/editor/diredit.exe" "$root/build/windows/tests/conformance/conform_where.exe" "$out/bin/"
head -c $((5 * 194)) "$sample" >"$out/bin/DIRMES.SYS"
exe=$out/bin/diredit.exe
conformance=$root/tests/conformance
mapfile -t programs <"$conformance/programs"
cmake --preset dev >/dev/null
cmake --build --preset dev --target diredit conform_compare "${programs[@]/#/conform_}"

# --- display and Wine -----------------------------------------------------
rm -rf "$out/sessions" "$out/main-window.png"
mkdir -p "$out/sessions"
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails
# after SECONDS.
poll() {
  local tries=$(($1 * 10))
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Xvfb takes a free display and writes its number, with a line end, once it
# accepts clients.
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
poll 20 grep -qx '[0-9][0-9]*' "$out/display" || { echo "wine check: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$out/display")
poll 10 xdotool getdisplaygeometry || { echo "wine check: no X display $DISPLAY"; exit 1; }

if [ ! -f "$out/prefix/.diredit-ready" ]; then
  echo "wine check: making a Wine prefix"
  rm -rf "$out/prefix"
  timeout 120 "$wine" wineboot -i >"$out/wineboot.log" 2>&1
  # Wine places and sizes its windows itself, as there is no window manager
  # on the display: a maximized window then fills the screen.
  timeout 60 "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$out/wineboot.log" 2>&1
  timeout 60 wineserver -w
  touch "$out/prefix/.diredit-ready"
fi
# One server for all sessions, so that each start is quick; one left from an
# earlier run of this prefix is ended first.
wineserver -k 2>/dev/null || true
timeout 30 wineserver -w
wineserver -p

# --- one session ------------------------------------------------------------
# Steps: "@NAME" waits (Wine only) for a visible window whose title matches
# NAME and gives it the keyboard; "-NAME" waits until no such window is left;
# "=WHAT=COL ROW" is a click, under Wine where Win32 says WHAT is (click_at),
# headless at that cell; anything else is a key in the headless event
# language, sent to both.  A
# list without a selection takes its first key differently on the two (Wine
# selects the top row first), so each selection starts with Home.
COUNT='^ $' MAIN='^Editor DIRMES' EXIT='^73 DX' ERROR='^Error$'

visible() { xdotool search --onlyvisible --name "$1"; }
gone() { ! visible "$1"; }

xdo_key() {
  local k=$1 mods=""
  while [[ $k == *+?* ]]; do
    mods+="$(tr '[:upper:]' '[:lower:]' <<<"${k%%+*}")+"
    k=${k#*+}
  done
  case $k in
  Enter) k=Return ;; Esc) k=Escape ;; PgDn) k=Next ;; PgUp) k=Prior ;; Space) k=space ;;
  [A-Z]) k=$(tr '[:upper:]' '[:lower:]' <<<"$k") ;;
  esac
  echo "$mods$k"
}

# click_at WHAT [dblclick]: a click (or a double click) of the left button
# where Win32 says the part WHAT of diredit's windows is (conform_where: "row
# N", "scroll below", "menu N", "button TEXT", with "-c CLASS" and "-m ITEMS"
# for another program's window).
click_at() {
  local xy
  xy=$(cd "$out/bin" && "$wine" conform_where.exe $1 2>&1 | tr -d '\r') || return 1
  [[ $xy =~ ^[0-9]+\ [0-9]+$ ]] || { echo "$xy"; return 1; }
  if [ "${2:-}" = dblclick ]; then
    xdotool mousemove $xy click --repeat 2 --delay 100 1
  else
    xdotool mousemove $xy click 1
  fi
}

# The records in a DIRMES.OK, or "none" when there is no such file.
records_in() {
  if [ -f "$1" ]; then echo "$(($(stat -c %s "$1") / 194))"; else echo none; fi
}

# session NAME EXPECTED-STATUS EXPECTED-RECORDS|none STEPS...
failures=0
shot=""
session() {
  local name=$1 want_status=$2 want_records=$3
  shift 3
  local dir=$out/sessions/$name log=$out/sessions/$name.log keys=()
  mkdir -p "$dir/headless" "$dir/wine"
  cp "$sample" "$dir/headless/DIRMES.SYS"
  cp "$sample" "$dir/wine/DIRMES.SYS"
  for step in "$@"; do
    case $step in
    @* | -*) ;;
    =*) keys+=("click ${step##*=}") ;;
    *) keys+=("$step") ;;
    esac
  done

  local h_status=0
  (cd "$dir/headless" && printf '%s\n' "${keys[@]}" |
    DIREDIT_DISPLAY=headless timeout 30 "$headless" >"$log" 2>&1) || h_status=$?

  local w_status=0 pid ok=1 win attempt typed
  # A Wine that shows no window at all before any key was typed did not
  # start; it is started once more (the keys have not been sent yet, so
  # nothing of the session is lost or repeated).
  for attempt in 1 2; do
  ok=1 typed=0
  (cd "$dir/wine" && exec timeout 60 "$wine" "$exe" >>"$log" 2>&1) &
  pid=$!
  for step in "$@"; do
    case $step in
    @*)
      if ! poll 20 visible "${step#@}"; then
        echo "$name: no window ${step#@}" >>"$log"
        ok=0
        break
      fi
      win=$(visible "${step#@}" | head -n 1)
      xdotool windowfocus --sync "$win"
      if [ "$name" = ok ] && [ "${step#@}" = "$MAIN" ] && [ -z "$shot" ]; then
        shot=done
        xwd -silent -id "$win" | convert xwd:- "$out/main-window.png" || true
        # Maximized: at least as wide as the screen (its frame may lie outside).
        eval "$(xdotool getwindowgeometry --shell "$win")"
        if [ "$WIDTH" -lt "$(xdotool getdisplaygeometry | cut -d' ' -f1)" ]; then
          echo "$name: main window ${WIDTH}x$HEIGHT, not maximized" >>"$log"
          ok=0
        fi
      fi
      ;;
    -*)
      poll 10 gone "${step#-}" || { echo "$name: window ${step#-} stays" >>"$log"; ok=0; break; }
      ;;
    =*)
      if ! click_at "$(cut -d= -f2 <<<"$step")" >>"$log" 2>&1; then
        echo "$name: cannot click $(cut -d= -f2 <<<"$step")" >>"$log"
        ok=0
        break
      fi
      typed=1
      ;;
    *)
      xdotool key --clearmodifiers "$(xdo_key "$step")"
      typed=1
      ;;
    esac
  done
  # The program must end by itself; a session that hangs is killed by its
  # timeout, one whose keys went astray at once.
  [ "$ok" = 1 ] || kill "$pid" 2>/dev/null || true
  w_status=0
  wait "$pid" || w_status=$?
  if [ "$ok" = 1 ] || [ "$typed" = 1 ] || [ "$attempt" = 2 ]; then break; fi
  echo "wine check: $name: Wine showed no window before any key; started once more" | tee -a "$log"
  rm -f "$dir/wine/DIRMES.OK"
  done

  local verdict="same" h_ok="$dir/headless/DIRMES.OK" w_ok="$dir/wine/DIRMES.OK"
  local h_records w_records
  h_records=$(records_in "$h_ok")
  w_records=$(records_in "$w_ok")
  if [ "$ok" = 0 ]; then
    verdict="$(tail -n 1 "$log")"
  elif [ "$h_status" != "$w_status" ]; then
    verdict="exit status headless $h_status, Wine $w_status"
  elif [ "$h_records" != "$w_records" ]; then
    verdict="DIRMES.OK headless $h_records, Wine $w_records"
  elif [ "$h_records" != none ] && ! cmp -s "$h_ok" "$w_ok"; then
    verdict="DIRMES.OK differs"
  elif [ "$h_status" != "$want_status" ] || [ "$h_records" != "$want_records" ]; then
    verdict="status $h_status and DIRMES.OK $h_records on both, expected $want_status and $want_records"
  fi
  if [ "$verdict" = same ]; then
    echo "wine check: $name: same on both (status $w_status, DIRMES.OK $w_records)"
  else
    echo "wine check: $name: FAILED: $verdict (log: $log)"
    failures=$((failures + 1))
  fi
}

records=$(($(stat -c %s "$sample") / 194))
session ok 0 "$records" \
  "@$COUNT" Enter "@$MAIN" Alt+S "@$EXIT" Alt+O
session two-deletions 0 $((records - 2)) \
  "@$COUNT" Enter "@$MAIN" Home Down Down Alt+B PgDn Ctrl+PgDn Home End Alt+B Alt+S "@$EXIT" Alt+O
session no-grabar 0 none \
  "@$COUNT" Enter "@$MAIN" Home Alt+B Alt+S "@$EXIT" Alt+G
session esc 0 none \
  "@$COUNT" Enter "@$MAIN" Alt+S "@$EXIT" Esc
session ver-acerca 0 "$records" \
  "@$COUNT" Enter "@$MAIN" Home Down Alt+V "@Que te parece" Enter "-Que te parece" \
  "@$MAIN" Alt+A "@^Acerca de" Enter "-^Acerca de" "@$MAIN" Alt+S "@$EXIT" Alt+O
session ver-empty-row 1 none \
  "@$COUNT" Enter "@$MAIN" Home Alt+B Home Alt+V "@$ERROR" Enter
session alt-f4 0 $((records - 1)) \
  "@$COUNT" Enter "@$MAIN" Home End Alt+B Alt+F4 "@$EXIT" Alt+O
# The mouse: list rows at column 10 from row 2, the menu bar on row 1
# ("Ver!" from column 1, "Borra!" from 7, "Salir!" from 15), the scroll bar
# in column 79 with its thumb on row 3 at the start, the exit dialog's OK
# button on row 15 from column 21.
session mouse-row 0 $((records - 1)) \
  "@$COUNT" Enter "@$MAIN" "=row 3=10 5" "=menu 1=9 1" "=menu 2=17 1" "@$EXIT" "=button &OK=25 15"
session mouse-scroll 0 $((records - 1)) \
  "@$COUNT" Enter "@$MAIN" "=scroll below=79 20" "=row 4=10 6" "=menu 1=9 1" Alt+S "@$EXIT" Alt+O
session mouse-menu 0 $((records - 2)) \
  "@$COUNT" Enter "@$MAIN" "=row 1=10 3" "=row 5=10 7" "=menu 1=9 1" "=row 2=10 4" "=menu 1=9 1" \
  "=menu 2=17 1" "@$EXIT" "=button &OK=25 15"

# --- conformance programs ---------------------------------------------------
# A key script's lines are those of the headless event language, and "wait
# TITLE" (Wine only: a visible window whose title matches, which then gets the
# keyboard) and "gone TITLE" (until no such window is left).  A click or
# double click names after " @ " where Win32 says it goes (click_at).
conformance_program() {
  local name=$1
  local dir=$out/conformance/$name keys=$conformance/$name.keys
  local log=$dir/session.log ok=1 pid line
  mkdir -p "$dir/headless" "$dir/wine"
  (cd "$dir/headless" && grep -v -e '^wait ' -e '^gone ' "$keys" | sed 's/ @ .*//' |
    DIREDIT_DISPLAY=headless timeout 30 "$root/build/dev/tests/conformance/conform_$name" >"$log" 2>&1) || true
  cp "$root/build/windows/tests/conformance/conform_$name.exe" "$dir/wine/"
  (cd "$dir/wine" && exec timeout 60 "$wine" "conform_$name.exe" >>"$log" 2>&1) &
  pid=$!
  while IFS= read -r line; do
    case $line in
    '' | '#'*) ;;
    'wait '*)
      if ! poll 20 visible "${line#wait }"; then
        echo "$name: no window ${line#wait }" >>"$log"
        ok=0
        break
      fi
      xdotool windowfocus --sync "$(visible "${line#wait }" | head -n 1)"
      ;;
    'gone '*)
      poll 10 gone "${line#gone }" || { echo "$name: window ${line#gone } stays" >>"$log"; ok=0; break; }
      ;;
    'click '* | 'dblclick '*)
      if ! click_at "${line#* @ }" "${line%% *}" >>"$log" 2>&1; then
        echo "$name: cannot click ${line#* @ }" >>"$log"
        ok=0
        break
      fi
      ;;
    *) xdotool key --clearmodifiers "$(xdo_key "$line")" ;;
    esac
  done <"$keys"
  [ "$ok" = 1 ] || kill "$pid" 2>/dev/null || true
  wait "$pid" || true
  cp "$dir/headless/CONFORM.LOG" "$dir/standin.log" 2>/dev/null || : >"$dir/standin.log"
  cp "$dir/wine/CONFORM.LOG" "$dir/windows.log" 2>/dev/null || : >"$dir/windows.log"
  if [ "$ok" = 0 ]; then
    echo "wine check: conformance $name: FAILED: $(tail -n 1 "$log")"
    failures=$((failures + 1))
  elif "$root/build/dev/tests/conformance/conform_compare" "$name" "$dir/standin.log" \
    "$dir/windows.log" "$conformance/expected-differences" >"$dir/difference"; then
    echo "wine check: conformance $name: same on both apart from the expected differences"
  else
    echo "wine check: conformance $name: FAILED (logs: $dir)"
    cat "$dir/difference"
    failures=$((failures + 1))
  fi
}

rm -rf "$out/conformance"
for program in "${programs[@]}"; do
  conformance_program "$program"
done

total=$((10 + ${#programs[@]}))
if [ "$failures" -gt 0 ]; then
  echo "wine check: $failures of $total sessions FAILED"
  exit 1
fi
echo "wine: $total sessions passed"
