# The main dialog as a user sees it: its look and colours, a wrong file name, Esc to leave; the
# command line, and a signal that ends the program.
source "$LYMVEX_E2E_LIB"

bin="$LYMVEX_BIN_DIR/lymvex"

# The command line outside a terminal.
"$bin" --version | grep -qx "lymvex 1.0" || e2e_fail "--version"
"$bin" --help | grep -q "^Usage: lymvex" || e2e_fail "--help"
set +e
for args in "--bogus" "-x" "a.cla b.cla"; do
  # shellcheck disable=SC2086  # each case is meant to split into its words
  err=$("$bin" $args 2>&1 >/dev/null)
  code=$?
  [ "$code" -eq 2 ] || e2e_fail "$args: exit $code, expected 2"
  [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q "^lymvex: " <<<"$err" ||
    e2e_fail "$args: not a one-line reason: $err"
done
grep -qF "only one SOURCE" <<<"$err" || e2e_fail "two sources: the reason is not told: $err"
"$bin" -h | grep -q "^Usage: lymvex" || e2e_fail "-h"
err=$(cd "$E2E_DIR" && "$bin" </dev/null 2>&1 >/dev/null)
code=$?
set -e
[ "$code" -eq 2 ] || e2e_fail "without a terminal the exit code must be 2, not $code"
echo "$err" | grep -q "interactive terminal" || e2e_fail "no refusal text: $err"

# The dialog.
e2e_start
e2e_wait_for "Lymvex 1.0"
e2e_wait_for "This program documents the screen layout in Clarion 3 .CLA files."
screen=$(e2e_screen)
row1=$(sed -n 1p <<<"$screen")
[ "$row1" = "$(printf '█%.0s' {1..24})Lymvex 1.0                     $(printf '█%.0s' {1..25})" ] ||
  e2e_fail "title bar: $row1"
sed -n 25p <<<"$screen" | grep -qF "█$(printf '▄%.0s' {1..78})█" || e2e_fail "bottom edge"
grep -qF "Input file name:" <<<"$screen" || e2e_fail "prompt"
grep -qF "[ ] Same Id character for all fields" <<<"$screen" || e2e_fail "check box"
grep -qF "↓" <<<"$screen" || e2e_fail "arrow button"

# Colours: the title white on brown, the blocks brown on light grey, the window light grey.
colour_row1=$(e2e_screen_colour | sed -n 1p)
title_sgr=$(grep -oE $'(\e\\[[0-9;]*m)+Lymvex 1.0' <<<"$colour_row1" || true)
grep -qE '(\[|;)(43|48;5;3)(;|m)' <<<"$title_sgr" || e2e_fail "title background: $(cat -v <<<"$title_sgr")"
grep -qE '(\[|;)(97|38;5;15)(;|m)' <<<"$title_sgr" || e2e_fail "title foreground: $(cat -v <<<"$title_sgr")"
grep -qE $'\e\\[[0-9;]*(47|48;5;7)[0-9;]*m' <<<"$colour_row1" || e2e_fail "light grey background"

# A terminal too small shows a notice, and the dialog comes back whole when it is large again.
e2e_tmux resize-window -t lymvex -x 60 -y 20
e2e_wait_for "Please make this window at least 80 columns by 24 rows."
e2e_tmux resize-window -t lymvex -x 80 -y 25
e2e_wait_for "Lymvex 1.0"
e2e_wait_for "This program documents the screen layout"
e2e_screen | sed -n 25p | grep -qF "█$(printf '▄%.0s' {1..78})█" || e2e_fail "bottom edge after the resize"

# Alt and a hot key: Alt+N puts the focus back into the name; Tab moves on.
e2e_keys Tab M-n
e2e_text "x"
e2e_wait_for "Input file name: x"
e2e_keys BSpace
# Alt with a digit is no hot key and, arriving as Esc and the digit, must not cancel either.
e2e_keys M-5
e2e_text "y"
e2e_wait_for "Input file name: y"
e2e_keys BSpace

# A click on the check box ticks it; a second one clears it.
e2e_click 6 24
e2e_wait_for "[X] Same Id character for all fields"
e2e_click 6 24
e2e_wait_for "[ ] Same Id character for all fields"
e2e_keys M-n

# A wrong name is reported as soon as Enter accepts it.
e2e_text "nosuch.cla"
e2e_keys Enter
e2e_wait_for "Failed to open file"
e2e_wait_for "Error 2: File Not Found"
e2e_screen | grep -qF "nosuch.cla" || e2e_fail "the name in the message"
e2e_keys Enter
e2e_wait_gone "Failed to open file"
# Leaving that name for another field does not try it: the arrow opens the file dialog, and Tab
# moves on to the check box.
e2e_click 5 76
e2e_wait_for "Directories"
e2e_screen | grep -qF "Failed to open file" && e2e_fail "the arrow tried the typed name"
e2e_keys M-c
e2e_wait_gone "Directories"
e2e_keys Tab Tab Space
e2e_wait_for "[X] Same Id character for all fields"
e2e_keys Space M-n

# Esc ends the program normally, leaving no work file.
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT after Esc"
e2e_terminal_restored || e2e_fail "terminal not restored after Esc: $(cat "$E2E_ROOT/stty")"
[ ! -e "$E2E_DIR/workfile" ] || e2e_fail "workfile left in the directory"

# SIGTERM ends it with 128 + 15 and the terminal given back.
rm -f "$E2E_ROOT/exit"
e2e_tmux kill-server >/dev/null 2>&1 || true
e2e_start
e2e_wait_for "Lymvex 1.0"
pid=$(e2e_pid)
[ -n "$pid" ] || e2e_fail "no lymvex process"
kill -TERM "$pid"
e2e_wait_exit
[ "$E2E_EXIT" -eq 143 ] || e2e_fail "exit code $E2E_EXIT after SIGTERM"
e2e_terminal_restored || e2e_fail "terminal not restored after SIGTERM"

# SIGHUP while the viewer shows a report: the work file and the temporary report are removed.
rm -f "$E2E_ROOT/exit"
e2e_tmux kill-server >/dev/null 2>&1 || true
cp "$LYMVEX_FIXTURES/report/basic.cla" "$E2E_DIR/basic.cla"
e2e_start
e2e_wait_for "Lymvex 1.0"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Up Enter Enter  # SCREEN, then Ok
e2e_wait_for "Viewing: basic.cla"
[ -e "$E2E_DIR/workfile" ] || e2e_fail "no work file while the report is shown"
kill -HUP "$(e2e_pid)"
e2e_wait_exit
[ "$E2E_EXIT" -eq 129 ] || e2e_fail "exit code $E2E_EXIT after SIGHUP"
leftover=$(cd "$E2E_DIR" && ls -A | grep -v '^basic.cla$' || true)
[ -z "$leftover" ] || e2e_fail "left behind after SIGHUP: $leftover"

# Without a UTF-8 locale the blocks fall back to ASCII.
rm -f "$E2E_ROOT/exit"
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_ENV="LANG=C LC_ALL=C" e2e_start
e2e_wait_for "Lymvex 1.0"
e2e_screen | sed -n 1p | grep -qF "########################Lymvex 1.0" || e2e_fail "ASCII title bar"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT in the C locale"

# A click on Cancel cancels, whatever the name holds; so does Alt+C.
for how in click hotkey; do
  e2e_restart
  e2e_start
  e2e_wait_for "Input file name:"
  e2e_text "nosuch.cla"
  if [ "$how" = click ]; then e2e_click 23 45; else e2e_keys M-c; fi
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT after Cancel by $how"
done

# Ctrl-C is SIGINT: exit 130.
rm -f "$E2E_ROOT/exit"
e2e_tmux kill-server >/dev/null 2>&1 || true
e2e_start
e2e_wait_for "Lymvex 1.0"
e2e_keys C-c
e2e_wait_exit
[ "$E2E_EXIT" -eq 130 ] || e2e_fail "exit code $E2E_EXIT after Ctrl-C"
e2e_terminal_restored || e2e_fail "terminal not restored after Ctrl-C"
echo "PASS"
