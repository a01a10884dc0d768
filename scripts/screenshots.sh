#!/usr/bin/env bash
# Makes the pictures of diredit in the README: runs it on the sample
# DIRMES.SYS in a real tmux pane (80 x 25, xterm-256color, UTF-8), captures
# the pane with its colours and renders each capture to a PNG.
#
#   bash scripts/screenshots.sh [OUTPUT_DIR]    (default docs/images)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/docs/images}"
cd "$top"

# python3-pil and fonts-dejavu-core are needed by this script only.
bash scripts/install-deps.sh python3-pil fonts-dejavu-core tmux
[ -x build/dev/editor/diredit ] || { cmake --preset dev && cmake --build --preset dev --target diredit; }

work="$(mktemp -d "${TMPDIR:-/tmp}/diredit-pictures.XXXXXX")"
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp examples/dirmes/DIRMES.SYS "$work/"
mkdir -p "$out"

# xterm-256color without back-colour erase (bce): curses then writes the
# blanks of every coloured area instead of clearing to their colour, and the
# capture, which leaves cleared cells out, holds every cell the program drew.
infocmp -x xterm-256color | sed 's/\bbce, //' > "$work/xterm.src"
tic -x -o "$work/terminfo" "$work/xterm.src"

tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "cd '$work' && TERMINFO='$work/terminfo' TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 '$top/build/dev/editor/diredit'; sleep 60"

# Waits until the pane shows a text (at most 10 s).
wait_for() {
  for _ in $(seq 200); do
    tmux -S "$socket" capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "screenshots: \"$1\" did not show" >&2
  return 1
}
# Captures the pane, blanks at the ends of rows kept, and renders it to
# OUTPUT_DIR/NAME.png; a cell still left out would be the desktop's (cyan).
shoot() {
  tmux -S "$socket" capture-pane -p -e -N > "$work/$1.txt"
  /usr/bin/python3 scripts/ansi_to_png.py --fill 6 "$work/$1.txt" "$out/$1.png"
  echo "wrote $out/$1.png"
}

wait_for "mensajes en su DIRMES.SYS"
tmux -S "$socket" send-keys Enter
wait_for "10005 [PN]"
tmux -S "$socket" send-keys Down Down Down
sleep 0.3
shoot main-window
tmux -S "$socket" send-keys M-Space
wait_for "Switch To"
sleep 0.3
shoot system-menu
tmux -S "$socket" send-keys Escape
sleep 0.3
tmux -S "$socket" send-keys M-s
wait_for "73 DX, QX7RDM PSE K K (hi hi)"
sleep 0.3
shoot exit-dialog
tmux -S "$socket" send-keys Escape
