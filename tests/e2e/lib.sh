# The end-to-end harness: runs lymvex in its own tmux server, in a fresh temporary directory, on
# an 80x25 UTF-8 terminal. Source it from a *_test.sh script:
#
#   source "$LYMVEX_E2E_LIB"
#   e2e_start                        # lymvex in $E2E_DIR (extra arguments go to lymvex)
#   e2e_wait_for "Lymvex 1.0"        # polls the screen every 50 ms up to a deadline
#   e2e_text "main.cla"; e2e_keys Enter
#   e2e_click 23 25                  # a left click at screen row 23, column 25
#   e2e_wait_exit; [ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
#
# Every failed wait prints the screen and ends the test with status 1; the tmux server, the
# script's background jobs and the temporary directory go away when the script ends, however it
# ends.

set -euo pipefail

: "${LYMVEX_BIN_DIR:?LYMVEX_BIN_DIR names the build folder}"
E2E_TIMEOUT=${E2E_TIMEOUT:-10}  # seconds a wait may take
E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/lymvex-e2e.XXXXXX")
E2E_DIR="$E2E_ROOT/work"  # the program's current directory
mkdir -p "$E2E_DIR"
E2E_SOCKET="lymvex-e2e-$$-${RANDOM}"
E2E_EXIT=""
# The tmux session that the functions below drive; a second copy of lymvex runs in another one
# (E2E_SESSION=second e2e_start, E2E_SESSION=second e2e_screen ...).
E2E_SESSION=${E2E_SESSION:-lymvex}

# e2e_state NAME: the file where the session's run leaves its exit code (exit) or terminal modes (stty).
e2e_state() {
  if [ "$E2E_SESSION" = lymvex ]; then echo "$E2E_ROOT/$1"; else echo "$E2E_ROOT/$1.$E2E_SESSION"; fi
}

e2e_tmux() { tmux -u -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  local job
  # The script's own background jobs (a reader of a port's FIFO, say) would keep CTest waiting.
  for job in $(jobs -p); do kill "$job" 2>/dev/null || true; done
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_ROOT"
}
trap e2e_cleanup EXIT

# Picks a terminal type with 16 colours when this machine knows one.
e2e_term() {
  local t
  for t in tmux-256color screen-256color xterm-256color screen; do
    if infocmp "$t" >/dev/null 2>&1; then
      echo "$t"
      return
    fi
  done
  echo screen
}

# e2e_start [ARGS...]: starts lymvex with the arguments; environment from E2E_ENV (words NAME=VALUE),
# terminal size from E2E_COLS and E2E_ROWS (80 by 25 unless set), terminal type from E2E_TERM (one
# with 16 colours unless set); E2E_WRAP (words) is a command that runs lymvex for the shell, such as
# one that starts it as another user; E2E_SHELL_SETUP holds commands that the pane's own shell
# (the session's leader) runs first.
e2e_start() {
  local term command arg
  term=${E2E_TERM:-$(e2e_term)}
  command="${E2E_SHELL_SETUP:-}cd '$E2E_DIR' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=$term ${E2E_ENV:-} ${E2E_WRAP:-} '$LYMVEX_BIN_DIR/lymvex'"
  for arg in "$@"; do command+=" '$arg'"; done
  command+="; code=\$?; stty -a > '$(e2e_state stty)' 2>&1; echo \$code > '$(e2e_state exit)'"
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" "$command"
  e2e_tmux set-option -t "$E2E_SESSION" -g status off >/dev/null
}

# e2e_restart: ends the run before (its tmux server and exit code), ready for the next e2e_start.
e2e_restart() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_ROOT"/exit "$E2E_ROOT"/exit.* "$E2E_ROOT"/stty "$E2E_ROOT"/stty.*
}

# The screen as text, and with its colours as escape sequences.
e2e_screen() { e2e_tmux capture-pane -t "$E2E_SESSION" -p 2>/dev/null || true; }
e2e_screen_colour() { e2e_tmux capture-pane -t "$E2E_SESSION" -p -e 2>/dev/null || true; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2
  echo "----------------" >&2
  exit 1
}

# e2e_keys KEY...: tmux key names (Enter, Escape, Tab, BTab, Up, M-o ...).
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# e2e_text TEXT: types the text literally; so goes a key's raw sequence ($'\e[1~').
e2e_text() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }
# e2e_late_sequence SEQUENCE: its Esc, then the rest 40 ms later, as a slow link delivers it.
e2e_late_sequence() {
  e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e' \; run-shell 'sleep 0.04' \; \
    send-keys -t "$E2E_SESSION" -l "${1:1}"
}

# e2e_click ROW COL: a left click (press and release, as an xterm mouse report), 1-based.
e2e_click() {
  local c r
  c=$(printf '\\x%x' $((32 + $2)))
  r=$(printf '\\x%x' $((32 + $1)))
  e2e_tmux send-keys -t "$E2E_SESSION" -l "$(printf "\033[M %b%b\033[M#%b%b" "$c" "$r" "$c" "$r")"
}

# e2e_mouse BUTTON ROW COL: one xterm mouse report (BUTTON 0 left press, 3 release, 64 wheel up,
# 65 wheel down).
e2e_mouse() {
  local b c r
  b=$(printf '\\x%x' $((32 + $1)))
  c=$(printf '\\x%x' $((32 + $3)))
  r=$(printf '\\x%x' $((32 + $2)))
  e2e_tmux send-keys -t "$E2E_SESSION" -l "$(printf "\033[M%b%b%b" "$b" "$c" "$r")"
}

# e2e_double_click ROW COL: two left clicks within the double-click interval.
e2e_double_click() {
  local c r click
  c=$(printf '\\x%x' $((32 + $2)))
  r=$(printf '\\x%x' $((32 + $1)))
  click=$(printf "\033[M %b%b\033[M#%b%b" "$c" "$r" "$c" "$r")
  e2e_tmux send-keys -t "$E2E_SESSION" -l "$click$click"
}

# e2e_wheel up|down ROW COL: one step of the mouse wheel over the cell.
e2e_wheel() {
  case "$1" in
    up) e2e_mouse 64 "$2" "$3" ;;
    down) e2e_mouse 65 "$2" "$3" ;;
    *) e2e_fail "e2e_wheel: up or down, not $1" ;;
  esac
}

# e2e_resize COLS ROWS: the terminal's new size, as when the user drags the window.
e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

# e2e_wait_for TEXT [SECONDS]: until the screen shows the text.
e2e_wait_for() {
  local deadline=$((SECONDS + ${2:-$E2E_TIMEOUT}))
  while [ "$SECONDS" -le "$deadline" ]; do
    e2e_screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  e2e_fail "the screen never showed: $1"
}

# e2e_wait_gone TEXT [SECONDS]: until the screen no longer shows the text.
e2e_wait_gone() {
  local deadline=$((SECONDS + ${2:-$E2E_TIMEOUT}))
  while [ "$SECONDS" -le "$deadline" ]; do
    e2e_screen | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  e2e_fail "the screen still shows: $1"
}

# e2e_wait_exit [SECONDS]: until lymvex has ended; its exit code is then in E2E_EXIT.
e2e_wait_exit() {
  local deadline=$((SECONDS + ${1:-$E2E_TIMEOUT}))
  while [ "$SECONDS" -le "$deadline" ]; do
    if [ -s "$(e2e_state exit)" ]; then
      E2E_EXIT=$(cat "$(e2e_state exit)")
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "lymvex did not end"
}

# e2e_terminal_restored: after e2e_wait_exit, whether lymvex gave the terminal back in its
# ordinary line mode (canonical input, echo on).
e2e_terminal_restored() {
  grep -qE '(^| )icanon( |$)' "$(e2e_state stty)" && grep -qE '(^| )echo( |$)' "$(e2e_state stty)"
}

# e2e_pid: the process id of lymvex (for sending it signals).
e2e_pid() { pgrep -n -P "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')" || true; }

# e2e_to_viewer SOURCE: from the main dialog, the source's report on the screen, in the viewer.
e2e_to_viewer() {
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Up Enter Enter
  e2e_wait_for 'Viewing: '
}

# e2e_to_file SOURCE NAME: from the main dialog, the source's report to the file NAME (FILE,
# the name typed, Ok).
e2e_to_file() {
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Down Down Down Down Down Down Down Down Down Enter
  e2e_text "$2"
  e2e_keys Enter M-o
}

# e2e_only_left "NAME ..." WHAT: the run's directory holds exactly these names (sorted, each
# followed by a blank).
e2e_only_left() {
  local left
  left=$(cd "$E2E_DIR" && ls -A | sort | tr '\n' ' ')
  [ "$left" = "$1" ] || e2e_fail "$2: the directory holds '$left', not '$1'"
}
