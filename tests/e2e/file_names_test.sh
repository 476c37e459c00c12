# File names as Linux has them: UTF-8 names typed in the name entry and listed in the file dialog
# as their characters and opened by their bytes, the report naming them in code page 437 ("?"
# where it has no such character); long names shown whole in the wider lists, a mark where one is
# cut, a mark where the list goes on, and the wheel scrolling the list.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/basic.cla" "$E2E_DIR/café.cla"
cp "$fixtures/basic.cla" "$E2E_DIR/łódź.cla"
long="customer_maintenance_window.cla"
: >"$E2E_DIR/$long"
longer="$(printf 'z%.0s' {1..40}).cla"
: >"$E2E_DIR/$longer"
for n in 1 2 3 4 5 6; do : >"$E2E_DIR/f$n.cla"; done

# report_of NAME REPORT: types the name, sends its report to the file REPORT and leaves.
report_of() {
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_wait_for "Input file name: $1 "
  e2e_to_file_from_name "$2"
}
e2e_to_file_from_name() {
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Down Down Down Down Down Down Down Down Down Enter
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Viewing: "
  e2e_keys M-x
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
}
# header_name REPORT: the name after "File Name:" in the report's own bytes, as hex.
header_name() { grep -a "File Name:" "$E2E_DIR/$1" | sed 's/^ *File Name: //' | tr -d '\r\n' | od -An -tx1 | tr -d ' \n'; }

# Typed: café.cla opens, and the report names it in code page 437 (é is 0x82 there).
e2e_start
report_of "café.cla" cafe.rpt
[ "$(header_name cafe.rpt)" = "$(printf 'caf\x82.cla' | od -An -tx1 | tr -d ' \n')" ] ||
  e2e_fail "café.cla: the report names it as $(header_name cafe.rpt)"
# łódź.cla: ó is 0xA2 in code page 437, ł and ź are not there.
e2e_restart
e2e_start
report_of "łódź.cla" lodz.rpt
[ "$(header_name lodz.rpt)" = "$(printf '?\xa2d?.cla' | od -An -tx1 | tr -d ' \n')" ] ||
  e2e_fail "łódź.cla: the report names it as $(header_name lodz.rpt)"

# The file dialog: the names as their characters, whole where they fit, cut with a mark where
# not; a mark where the list goes on below; the wheel scrolls it; Enter chooses café.cla.
e2e_restart
e2e_start
e2e_wait_for "Input file name:"
e2e_keys Tab Enter
e2e_wait_for "Directories"
e2e_wait_for "café.cla"
e2e_wait_for "$long"
e2e_screen | grep -qF "caf├" && e2e_fail "café.cla is listed by its bytes"
e2e_keys M-f End
e2e_wait_for "łódź.cla"  # after the z...: its bytes sort last
e2e_wait_for "$(printf 'z%.0s' {1..33})»"
e2e_screen | sed -n 12p | grep -qF "↑" || e2e_fail "no mark that the list goes on above"
e2e_wheel up 13 10
e2e_wheel up 13 10
e2e_wait_for "↓"
e2e_keys Home
e2e_wait_for "café.cla"
e2e_keys Enter
e2e_wait_gone "Directories"
e2e_wait_for "Input file name: $E2E_DIR/café.cla "
e2e_to_file_from_name chosen.rpt
[ "$(header_name chosen.rpt | tail -c 16)" = "$(printf 'caf\x82.cla' | od -An -tx1 | tr -d ' \n')" ] ||
  e2e_fail "the chosen café.cla: the report names it as $(header_name chosen.rpt)"
echo "PASS"
