# Ways a run ends or pauses from outside: Ctrl-\ (SIGQUIT), a stop and continue from outside, a
# terminal that goes away without a SIGHUP reaching the program, and a terminal type that cannot
# show the screen. Every end gives the terminal back and leaves no file of the run behind.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

cp "$LYMVEX_FIXTURES/report/basic.cla" "$E2E_DIR/basic.cla"

# --- Ctrl-\ while the viewer shows the report: ended as an interrupt is, exit 128 + 3, with
# the work file and the temporary report removed.
e2e_start
e2e_to_viewer basic.cla
[ -e "$E2E_DIR/workfile" ] && [ -e "$E2E_DIR/RPT00001.\$\$\$" ] || e2e_fail "the files of the report are missing"
e2e_keys 'C-\'
e2e_wait_exit
[ "$E2E_EXIT" -eq 131 ] || e2e_fail "exit code $E2E_EXIT after Ctrl-\\"
e2e_terminal_restored || e2e_fail "terminal not restored after Ctrl-\\"
e2e_only_left "basic.cla " "Ctrl-\\ in the viewer"

# --- SIGSTOP from outside, the shell taking the terminal back (its line mode, its own output over
# the screen), then SIGCONT as `fg` sends it: the program's modes come back and the screen is
# repainted; the keys reach the dialog as before.
e2e_restart
e2e_start
e2e_wait_for "Input file name:"
pid=$(e2e_pid)
tty=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_tty}')
kill -STOP "$pid"
stty -F "$tty" sane
printf '\033[H\033[2J[1]+  Stopped                 lymvex\n$ fg\n' >"$tty"
e2e_wait_gone "Input file name:"
kill -CONT "$pid"
e2e_wait_for "Input file name:"
e2e_wait_for "Lymvex 1.0"
e2e_screen | grep -qF "Stopped" && e2e_fail "the shell's text stays on the screen after SIGCONT"
modes=$(stty -F "$tty" -a)
grep -qE '(^| )-icanon( |$)' <<<"$modes" && grep -qE '(^| )-echo( |$)' <<<"$modes" ||
  e2e_fail "the terminal stays in line mode after SIGCONT: $modes"
e2e_text "basic.cla"  # no Enter: in line mode the program would not see them
e2e_wait_for "Input file name: basic.cla"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "after a stop and continue: exit code $E2E_EXIT"

# --- The terminal closed while its shell ignores SIGHUP, so none reaches the program: end of
# input on the terminal ends the run as a hang-up does (exit 129, files removed), instead of a
# spin at full speed for ever.
e2e_restart
E2E_SHELL_SETUP="trap '' HUP; " e2e_start
e2e_to_viewer basic.cla
pid=$(e2e_pid)
e2e_tmux kill-server
deadline=$((SECONDS + E2E_TIMEOUT))
while kill -0 "$pid" 2>/dev/null; do
  if [ "$SECONDS" -gt "$deadline" ]; then
    state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null || true)
    kill -KILL "$pid"
    echo "FAIL: lymvex outlived its terminal (process state $state)" >&2
    exit 1
  fi
  sleep 0.05
done
e2e_wait_exit
[ "$E2E_EXIT" -eq 129 ] || { echo "FAIL: the terminal gone: exit code $E2E_EXIT, not 129" >&2; exit 1; }
e2e_only_left "basic.cla " "the terminal gone"

# --- A signal ignored when the program started stays ignored: a termination from outside does
# not end the run, which goes on to its normal end.
e2e_restart
E2E_SHELL_SETUP="trap '' TERM; " e2e_start
e2e_wait_for "Input file name:"
kill -TERM "$(e2e_pid)"
sleep 0.3
e2e_text "basic.cla"
e2e_wait_for "Input file name: basic.cla"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "SIGTERM ignored from the start: exit code $E2E_EXIT"

# --- A terminal type that cannot move the cursor is refused as an unknown one is: one line on
# standard error, exit 2, nothing drawn.
for term in dumb no-such-terminal; do
  # A terminal that is taken nonetheless waits for keys that never come: the time limit ends it.
  # Curses keeps what its failed set-up of an unknown type allocated, which a leak check of a
  # sanitizer build would add to the output.
  out=$(cd "$E2E_DIR" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    TERM=$term timeout -s KILL 10 script -qec \
    "'$LYMVEX_BIN_DIR/lymvex'; echo \"exit \$?\"" /dev/null </dev/null | tr -d '\r' || true)
  [ "$(printf '%s\n' "$out" | tail -1)" = "exit 2" ] || { echo "FAIL: TERM=$term: $out" >&2; exit 1; }
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || { echo "FAIL: TERM=$term: not one line: $out" >&2; exit 1; }
  printf '%s\n' "$out" | head -1 | grep -q "^lymvex: .*terminal" ||
    { echo "FAIL: TERM=$term: no reason given: $out" >&2; exit 1; }
done
# An unknown type is named as such; without TERM the user is asked whether it is set.
for term in no-such-terminal ""; do
  out=$(cd "$E2E_DIR" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    TERM=$term timeout -s KILL 10 script -qec "'$LYMVEX_BIN_DIR/lymvex'" /dev/null </dev/null |
    tr -d '\r' || true)
  if [ -n "$term" ]; then
    want="lymvex: the terminal type '$term' (TERM) is unknown on this system"
  else
    want="lymvex: cannot set up this terminal (is TERM set?)"
  fi
  [ "$out" = "$want" ] || { echo "FAIL: TERM='$term': '$out', not '$want'" >&2; exit 1; }
done
e2e_only_left "basic.cla " "refused terminals"
echo "PASS"
