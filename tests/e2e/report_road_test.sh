# The report road end to end: a typed source file documented to a file, to the screen (through a
# temporary file, with and without CLATMP), to a parallel port that leads to a file, through the
# printer dialog of a port that is not ready, and abandoned with Esc while field lines print.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
expected="$fixtures/basic.rpt"

# restart: ends a finished run's tmux server so that the next run starts afresh.
restart() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_ROOT/exit"
}
# to_destination SOURCE: starts lymvex, types the source file's name and confirms it.
to_destination() {
  e2e_start
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
}
# choose N: the Nth choice of the destination group (1 LPT1 ... 9 FILE, 10 SCREEN), then Ok.
choose() {
  local i
  for ((i = 0; i < $1; i++)); do e2e_keys Down; done
  e2e_keys Enter
  if [ "$1" -eq 9 ]; then
    e2e_text "$2"
    e2e_keys Enter
  fi
  e2e_keys M-o
}
expect_clean_end() {
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "$1: exit code $E2E_EXIT"
  [ ! -e "$E2E_DIR/workfile" ] || e2e_fail "$1: the work file was left behind"
}
same_bytes() { cmp -s "$1" "$2" || e2e_fail "$3: $(cmp "$1" "$2" 2>&1)"; }

# A file destination: written byte for byte as expected, shown in the viewer, kept.
to_destination basic.cla
choose 9 out.rpt
e2e_wait_for "Viewing: out.rpt"
e2e_wait_for "Procedure Name: Edit(Rec)"
! e2e_screen | grep -qF "Print to:" || e2e_fail "the Print-to group shows with the status line"
same_bytes "$E2E_DIR/out.rpt" "$expected" "file destination"
e2e_keys M-x
expect_clean_end "file destination"
same_bytes "$E2E_DIR/out.rpt" "$expected" "file destination after the end"

# A source named on the command line stands ready in the entry; it is taken only at Ok.
restart
e2e_start basic.cla
e2e_wait_for "Input file name: basic.cla"
sleep 0.3
! e2e_screen | grep -qF "Destination:" || e2e_fail "the named source was taken before Ok"
e2e_keys M-o
e2e_wait_for "Destination:"
choose 9 named.rpt
e2e_wait_for "Viewing: named.rpt"
e2e_keys M-x
expect_clean_end "source named on the command line"
same_bytes "$E2E_DIR/named.rpt" "$expected" "source named on the command line"
restart
e2e_start missing.cla
e2e_wait_for "Input file name: missing.cla"
e2e_keys M-o
e2e_wait_for "Failed to open file"

# The screen: RPT00001.$$$ in the current directory, shown, then deleted.
restart
to_destination basic.cla
choose 10
e2e_wait_for 'Viewing: '
same_bytes "$E2E_DIR/RPT00001.\$\$\$" "$expected" "temporary file"
e2e_keys M-x
expect_clean_end "screen"
[ ! -e "$E2E_DIR/RPT00001.\$\$\$" ] || e2e_fail "the temporary file was not deleted"

# CLATMP with and without its trailing "/": the file lands there, the program stays here.
mkdir -p "$E2E_ROOT/tmp"
for clatmp in "$E2E_ROOT/tmp" "$E2E_ROOT/tmp/"; do
  restart
  E2E_ENV="CLATMP=$clatmp" to_destination basic.cla
  choose 10
  e2e_wait_for "Viewing: basic.cla"
  same_bytes "$E2E_ROOT/tmp/RPT00001.\$\$\$" "$expected" "temporary file in CLATMP=$clatmp"
  [ "$(readlink "/proc/$(e2e_pid)/cwd")" = "$E2E_DIR" ] || e2e_fail "the program left its directory"
  e2e_keys M-x
  expect_clean_end "CLATMP=$clatmp"
  [ -z "$(ls -A "$E2E_ROOT/tmp")" ] || e2e_fail "CLATMP=$clatmp keeps: $(ls -A "$E2E_ROOT/tmp")"
done

# LPT1 pointed at a file: the report goes there and no viewer opens.
restart
: >"$E2E_ROOT/lpt1.out"
E2E_ENV="LYMVEX_LPT1=$E2E_ROOT/lpt1.out" to_destination basic.cla
choose 1
expect_clean_end "LPT1"
same_bytes "$E2E_ROOT/lpt1.out" "$expected" "LPT1"

# A parallel port that is not ready (pointed at a folder not there yet): the printer dialog,
# Retry in vain, then Abort; the work file is never made and nothing is printed.
restart
E2E_ENV="LYMVEX_LPT2=$E2E_ROOT/offline/lpt2.out" to_destination basic.cla
choose 2
e2e_wait_for "The printer is offline!"
e2e_wait_for "LPT2"
e2e_keys Enter
e2e_wait_for "Please correct this situation"
[ ! -e "$E2E_DIR/workfile" ] || e2e_fail "the work file was made before the printer was ready"
e2e_keys M-a
expect_clean_end "Abort"
[ ! -e "$E2E_ROOT/offline" ] || e2e_fail "Abort still printed"

# The same port made ready while the dialog waits: Retry prints the report.
restart
E2E_ENV="LYMVEX_LPT2=$E2E_ROOT/offline/lpt2.out" to_destination basic.cla
choose 2
e2e_wait_for "The printer is offline!"
mkdir "$E2E_ROOT/offline"
e2e_keys Enter
expect_clean_end "Retry"
same_bytes "$E2E_ROOT/offline/lpt2.out" "$expected" "LPT2 after Retry"

# Esc while the field lines print. LPT1 leads to a FIFO that this script holds open without
# reading, so the report stops in the middle of its 3000 field lines until it is drained.
restart
{
  printf 'Big PROCEDURE\r\nBig SCREEN WINDOW(25,80)\r\n'
  for ((n = 0, r = 1; r <= 150; r++)); do
    for ((c = 1; c < 80; c += 4, n++)); do
      printf '  ROW(%d,%d) ENTRY(@S3),USE(CUSTOMER:FIELD_NUMBER_%05d)\r\n' "$r" "$c" "$n"
    done
  done
  printf '  .\r\n'
} >"$E2E_DIR/big.cla"
mkfifo "$E2E_ROOT/lpt1.fifo"
exec 3<>"$E2E_ROOT/lpt1.fifo"
E2E_ENV="LYMVEX_LPT1=$E2E_ROOT/lpt1.fifo" to_destination big.cla
choose 1
# Wait until the report is stuck on the full FIFO.
deadline=$((SECONDS + E2E_TIMEOUT))
until grep -q pipe "/proc/$(e2e_pid)/wchan" 2>/dev/null; do
  [ "$SECONDS" -le "$deadline" ] || e2e_fail "the report never filled the FIFO"
  sleep 0.05
done
e2e_keys Escape
deadline=$((SECONDS + E2E_TIMEOUT))
cat <"$E2E_ROOT/lpt1.fifo" >"$E2E_ROOT/lpt1.out" 3<&- &
drain=$!
# The FIFO keeps a reader throughout: this script lets go of it only once cat has it open.
until [ "$(readlink "/proc/$drain/fd/0" 2>/dev/null)" = "$E2E_ROOT/lpt1.fifo" ]; do
  [ "$SECONDS" -le "$deadline" ] || e2e_fail "the FIFO was never drained"
  sleep 0.05
done
exec 3<&-
expect_clean_end "Esc"
wait "$drain"
fields=$(grep -ac "CUSTOMER:FIELD_NUMBER_" "$E2E_ROOT/lpt1.out" || true)
[ "$fields" -gt 0 ] && [ "$fields" -lt 3000 ] || e2e_fail "Esc left $fields of 3000 field lines"
[ "$(tail -c 3 "$E2E_ROOT/lpt1.out" | od -An -tx1 | tr -d ' ')" = "0c0d0a" ] ||
  e2e_fail "the abandoned report's last page was not ended"
echo "PASS"
