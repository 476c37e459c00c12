# Faults while a report is made: the source file deleted or truncated after it was opened, the
# report's disk full, and SIGTERM or SIGHUP in the middle of the report. Each ends with the user
# told where they must know, the terminal given back and no file of the run left behind.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
# A source whose report is far larger than a pipe holds and than the viewer's large-file limit.
awk 'BEGIN { print "Big PROCEDURE\r"; print "Big SCREEN\r";
             for (k = 1; k <= 3000; k++) printf "  ROW(%d,1) ENTRY(@s8),USE(FIELD%d)\r\n", k, k;
             print "  .\r" }' >"$E2E_ROOT/big.cla"

# named SOURCE: starts lymvex and names the source, which is opened at once.
named() {
  e2e_start
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter
}
# to_file NAME / to_screen / to_lpt1: Ok, then the destination and its Ok.
to_file() {
  e2e_keys M-o
  e2e_wait_for "Destination:"
  e2e_keys Down Down Down Down Down Down Down Down Down Enter
  e2e_text "$1"
  e2e_keys Enter M-o
}
to_screen() {
  e2e_keys M-o
  e2e_wait_for "Destination:"
  e2e_keys Up Enter Enter
}
to_lpt1() {
  e2e_keys M-o
  e2e_wait_for "Destination:"
  e2e_keys Down Enter M-o
}
only_left() {
  local left
  left=$(cd "$E2E_DIR" && ls -A | sort | tr '\n' ' ')
  [ "$left" = "$1" ] || e2e_fail "$2: the directory holds '$left', not '$1'"
}
whole_pages() {
  local lines
  lines=$(tr -cd '\n' <"$1" | wc -c)
  [ "$lines" -gt 0 ] && [ $((lines % 60)) -eq 0 ] || e2e_fail "$2: $lines lines are not whole pages"
}
# stuck_on_pipe: until lymvex waits to write into a full pipe.
stuck_on_pipe() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until grep -q pipe "/proc/$(e2e_pid)/wchan" 2>/dev/null; do
    [ "$SECONDS" -le "$deadline" ] || e2e_fail "the output never filled the pipe"
    sleep 0.05
  done
}
expect_signal_end() {
  e2e_wait_exit
  [ "$E2E_EXIT" -eq "$1" ] || e2e_fail "$2: exit code $E2E_EXIT, not $1"
  e2e_terminal_restored || e2e_fail "$2: terminal not restored"
}

# --- The source deleted after it was opened: the open file is still read whole.
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
named basic.cla
e2e_wait_for "Input file name: basic.cla"
rm "$E2E_DIR/basic.cla"
to_file out.rpt
e2e_wait_for "Viewing: out.rpt"
cmp -s "$E2E_DIR/out.rpt" "$fixtures/basic.rpt" ||
  e2e_fail "deleted source: $(cmp "$E2E_DIR/out.rpt" "$fixtures/basic.rpt" 2>&1)"
e2e_keys M-x
e2e_wait_exit
only_left "out.rpt " "deleted source"
rm "$E2E_DIR/out.rpt"

# --- The source deleted before it was opened (typed, not yet accepted): Ok says so and stays.
e2e_restart
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
rm "$E2E_DIR/basic.cla"
e2e_keys M-o
e2e_wait_for "Failed to open file"
e2e_wait_for "Error 2: File Not Found"
e2e_keys Enter
e2e_wait_gone "Failed to open file"
e2e_screen | grep -qF "Destination:" && e2e_fail "Ok went on without a source"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "deleted before the open: exit code $E2E_EXIT"
only_left "" "deleted before the open"

# --- The source truncated after it was opened, to nothing and in the middle of a line: the
# report documents what is left, in whole pages.
for size in 0 200; do
  e2e_restart
  cp "$fixtures/many.cla" "$E2E_DIR/many.cla"
  named many.cla
  truncate -s "$size" "$E2E_DIR/many.cla"
  to_file out.rpt
  e2e_wait_for "Viewing: out.rpt"
  whole_pages "$E2E_DIR/out.rpt" "source truncated to $size bytes"
  grep -qF "File Name: many.cla"$'\r' "$E2E_DIR/out.rpt" || e2e_fail "truncated to $size: no File Name"
  if [ "$size" -eq 0 ]; then
    grep -qF "This procedure does not contain any SCREEN structure!" "$E2E_DIR/out.rpt" ||
      e2e_fail "an emptied source does not give the no-screen notice"
  fi
  e2e_keys M-x
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "truncated to $size: exit code $E2E_EXIT"
  only_left "many.cla out.rpt " "source truncated to $size bytes"
  rm "$E2E_DIR/out.rpt"
done

# --- The report's disk full, for a file and for LPT1 leading to a full device: the user is
# told, no viewer opens, and the run ends cleanly.
for destination in file lpt1; do
  e2e_restart
  E2E_ENV="LYMVEX_LPT1=/dev/full" named many.cla
  if [ "$destination" = file ]; then to_file /dev/full; else to_lpt1; fi
  e2e_wait_for "The report could not be written to"
  e2e_wait_for "$([ "$destination" = file ] && echo /dev/full || echo LPT1)"
  e2e_wait_for "Error 81: Unknown Error Posted"
  e2e_keys Enter
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "disk full ($destination): exit code $E2E_EXIT"
  e2e_screen | grep -qF "Viewing:" && e2e_fail "disk full ($destination): the viewer opened"
  only_left "many.cla " "disk full ($destination)"
done

# --- A full disk under a report file, the file-size limit standing in for it: the user is told,
# and the part that was written goes, so that nothing partial passes for the report.
e2e_restart
printf 'Tall PROCEDURE\r\nTall SCREEN\r\n  ROW(1,1) STRING(%s)\r\n  ROW(30000,1) STRING(%s)\r\n  .\r\n' \
  "'top'" "'bottom'" >"$E2E_DIR/tall.cla"
E2E_WRAP="sh -c 'trap \"\" XFSZ; ulimit -f 64; exec \"\$0\"'" named tall.cla
to_file out.rpt
e2e_wait_for "The report could not be written to"
e2e_wait_for "out.rpt"
e2e_keys Enter
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "disk full (regular file): exit code $E2E_EXIT"
only_left "many.cla tall.cla " "disk full (regular file)"
# The same over an earlier report, named directly and through a link: it keeps its content.
printf 'earlier\r\n' >"$E2E_DIR/old.rpt"
ln -s old.rpt "$E2E_DIR/link.rpt"
for name in old.rpt link.rpt; do
  e2e_restart
  E2E_WRAP="sh -c 'trap \"\" XFSZ; ulimit -f 64; exec \"\$0\"'" named tall.cla
  to_file "$name"
  e2e_wait_for "The report could not be written to"
  e2e_keys Enter
  e2e_wait_exit
  [ "$(cat "$E2E_DIR/old.rpt")" = $'earlier\r' ] || e2e_fail "disk full over $name: the earlier report is lost"
  [ -L "$E2E_DIR/link.rpt" ] || e2e_fail "disk full over $name: the link is gone"
done
rm "$E2E_DIR/old.rpt" "$E2E_DIR/link.rpt"

# --- A report file in a folder that takes no new file (read-only, the file itself writable) is
# never written in place: the report goes to the printer as for any destination that does not
# open, and with the printer failing too the user is told and the file keeps its content. Root
# writes anywhere, so the program runs as "nobody" here.
nobody_wrap=""
if [ "$(id -u)" -eq 0 ]; then
  wrap="setpriv --reuid=65534 --regid=65534 --clear-groups"
  $wrap test -x "$LYMVEX_BIN_DIR/lymvex" 2>/dev/null && nobody_wrap=$wrap
fi
if [ "$(id -u)" -ne 0 ] || [ -n "$nobody_wrap" ]; then
  chmod 755 "$E2E_ROOT"
  mkdir -p "$E2E_ROOT/user/fixed"
  cp "$fixtures/basic.cla" "$E2E_ROOT/user/"
  printf 'earlier\r\n' >"$E2E_ROOT/user/fixed/kept.rpt"
  chmod 666 "$E2E_ROOT/user/fixed/kept.rpt"
  [ -n "$nobody_wrap" ] && chown -R 65534:65534 "$E2E_ROOT/user"
  chmod 555 "$E2E_ROOT/user/fixed"
  saved_dir=$E2E_DIR
  E2E_DIR="$E2E_ROOT/user"
  e2e_restart
  E2E_WRAP="$nobody_wrap" E2E_ENV="LYMVEX_PRN=$E2E_ROOT/no/printer" named basic.cla
  to_file fixed/kept.rpt
  e2e_wait_for "The report could not be written to"
  e2e_keys Enter
  e2e_wait_exit
  [ "$(cat "$E2E_ROOT/user/fixed/kept.rpt")" = $'earlier\r' ] ||
    e2e_fail "a report in a read-only folder: the earlier file was written"
  [ -z "$(ls -A "$E2E_ROOT/user/fixed" | grep -vx kept.rpt)" ] ||
    e2e_fail "a report in a read-only folder left $(ls -A "$E2E_ROOT/user/fixed")"
  chmod 755 "$E2E_ROOT/user/fixed"
  E2E_DIR=$saved_dir
else
  echo "SKIP: a folder that refuses new files: root cannot be denied and lymvex cannot run as nobody"
fi

# --- SIGTERM while the field lines print to LPT1, a FIFO that nobody reads.
cp "$E2E_ROOT/big.cla" "$E2E_DIR/big.cla"
mkfifo "$E2E_ROOT/lpt1.fifo"
exec 3<>"$E2E_ROOT/lpt1.fifo"  # a reader that never reads: the report blocks once the pipe is full
e2e_restart
E2E_ENV="LYMVEX_LPT1=$E2E_ROOT/lpt1.fifo" named big.cla
to_lpt1
stuck_on_pipe
[ -e "$E2E_DIR/workfile" ] || e2e_fail "no work file while the report prints"
kill -TERM "$(e2e_pid)"
expect_signal_end 143 "SIGTERM while printing"
only_left "big.cla many.cla tall.cla " "SIGTERM while printing"

# --- SIGHUP while the viewer's large-file notice waits: the report is made, the temporary file
# and the work file both exist, and both go.
e2e_restart
named big.cla
to_screen
e2e_wait_for "This is a large file and may take a while"
[ -e "$E2E_DIR/workfile" ] && [ -e "$E2E_DIR/RPT00001.\$\$\$" ] || e2e_fail "the files of the report are missing"
kill -HUP "$(e2e_pid)"
expect_signal_end 129 "SIGHUP at the large-file notice"
only_left "big.cla many.cla tall.cla " "SIGHUP at the large-file notice"

# --- SIGTERM while the viewer prints the report to LPT1 (the FIFO, ready since it has a reader).
e2e_restart
E2E_ENV="LYMVEX_LPT1=$E2E_ROOT/lpt1.fifo" named big.cla
to_screen
e2e_wait_for "This is a large file and may take a while"
e2e_keys Enter
e2e_wait_for 'Viewing: '
e2e_keys M-p
e2e_wait_for "Print to:"
e2e_keys Right Enter  # LPT1: printing starts at once
stuck_on_pipe
e2e_screen | grep -qF 'Printing: big.cla' || e2e_fail "the viewer does not say it prints"
kill -TERM "$(e2e_pid)"
expect_signal_end 143 "SIGTERM while the viewer prints"
only_left "big.cla many.cla tall.cla " "SIGTERM while the viewer prints"
exec 3<&-

# --- The terminal closed under the viewer, as when an ssh connection drops (SIGHUP with no
# terminal left to restore): the program ends and takes its files with it.
e2e_restart
named many.cla
to_screen
e2e_wait_for 'Viewing: '
pid=$(e2e_pid)
e2e_tmux kill-session -t "$E2E_SESSION"
deadline=$((SECONDS + E2E_TIMEOUT))
while kill -0 "$pid" 2>/dev/null; do
  [ "$SECONDS" -le "$deadline" ] || { echo "FAIL: lymvex outlived its terminal" >&2; exit 1; }
  sleep 0.05
done
only_left "big.cla many.cla tall.cla " "the terminal closed"
echo "PASS"
