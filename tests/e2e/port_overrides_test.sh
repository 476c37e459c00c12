# Ports routed elsewhere with LYMVEX_LPT4 and LYMVEX_COM1 take the report as their target does:
# LPT4 to a file prints without the printer dialog, COM1 prints from the viewer, and LPT1 to a
# FIFO that a program reads gives that reader the whole report.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"

# wait_same FILE EXPECTED WHAT: until the file holds the expected bytes.
wait_same() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until cmp -s "$1" "$2"; do
    [ "$SECONDS" -le "$deadline" ] || e2e_fail "$3: $(cmp "$1" "$2" 2>&1)"
    sleep 0.05
  done
}

# --- LPT4: the fourth choice of the destination group.
: >"$E2E_ROOT/lpt4.out"
E2E_ENV="LYMVEX_LPT4=$E2E_ROOT/lpt4.out" e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Down Down Down Down
e2e_wait_for "(•) LPT4"
e2e_keys Enter M-o
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "LPT4: exit code $E2E_EXIT"
wait_same "$E2E_ROOT/lpt4.out" "$fixtures/basic.rpt" "the report on LPT4"

# --- COM1 from the viewer: the fifth choice of the Print-to group.
e2e_restart
: >"$E2E_ROOT/com1.out"
E2E_ENV="LYMVEX_COM1=$E2E_ROOT/com1.out" e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Up Enter Enter
e2e_wait_for 'Viewing: '
e2e_keys M-p
e2e_wait_for "Print to:"
e2e_keys Right Right Right Right Right Enter
e2e_wait_for 'Viewing: '
e2e_screen | grep -qF "is not ready" && e2e_fail "COM1 said it was not ready"
wait_same "$E2E_ROOT/com1.out" "$fixtures/basic.rpt" "the copy printed on COM1"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "COM1: exit code $E2E_EXIT"

# --- LPT1 to a FIFO that `cat` copies to a file, as a printer reached through a pipe: the
# readiness test must not end the reader's input before the report comes.
e2e_restart
mkfifo "$E2E_ROOT/lpt1.fifo"
cat "$E2E_ROOT/lpt1.fifo" >"$E2E_ROOT/lpt1.out" &
reader=$!
E2E_ENV="LYMVEX_LPT1=$E2E_ROOT/lpt1.fifo" e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Down Enter M-o
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "LPT1 to a FIFO: exit code $E2E_EXIT"
wait "$reader" || true
cmp -s "$E2E_ROOT/lpt1.out" "$fixtures/basic.rpt" ||
  e2e_fail "the FIFO's reader got $(wc -c <"$E2E_ROOT/lpt1.out") bytes, not the report"
echo "PASS"
