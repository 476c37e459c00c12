# The interactive program takes --lenient, --all-screens, --source-encoding and --windows from its
# command line and makes the same reports as the batch command with them; its dialogs are the ones
# without them, but for the file dialog's mask under --windows.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/handwritten.cla" "$fixtures/three.cla" "$E2E_DIR/"

# report_to_file OUT SOURCE ARGUMENT...: starts lymvex with the arguments (SOURCE among them),
# takes the source with Ok and writes the report to the file OUT, then leaves the viewer.
report_to_file() {
  local out=$1 source=$2 i
  shift 2
  e2e_restart
  e2e_start "$@"
  e2e_wait_for "Input file name: $source"
  e2e_keys M-o
  e2e_wait_for "Destination:"
  for ((i = 0; i < 9; i++)); do e2e_keys Down; done
  e2e_keys Enter
  e2e_text "$out"
  e2e_keys Enter M-o
  e2e_wait_for "Viewing: $out"
  e2e_keys M-x
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "$*: exit code $E2E_EXIT"
}

report_to_file lenient.rpt handwritten.cla --lenient handwritten.cla
cmp -s "$E2E_DIR/lenient.rpt" "$fixtures/handwritten.rpt" || e2e_fail "--lenient: report differs"
report_to_file all.rpt three.cla three.cla --all-screens
cmp -s "$E2E_DIR/all.rpt" "$fixtures/three.rpt" || e2e_fail "--all-screens: report differs"

# A source saved in UTF-8, named on the command line with its character set.
iconv -f CP437 -t UTF-8 "$fixtures/encodings.cla" >"$E2E_DIR/encodings.cla"
report_to_file encodings.rpt encodings.cla --source-encoding=utf-8 encodings.cla
cmp -s "$E2E_DIR/encodings.rpt" "$fixtures/encodings.rpt" || e2e_fail "--source-encoding: report differs"

# A source of the Windows dialect; the file dialog then lists *.clw files.
cp "$LYMVEX_FIXTURES/windows/form.clw" "$E2E_DIR/"
report_to_file windows.rpt form.clw --windows form.clw
cmp -s "$E2E_DIR/windows.rpt" "$LYMVEX_FIXTURES/windows/form.rpt" || e2e_fail "--windows: report differs"
e2e_restart
e2e_start --windows
e2e_wait_for "Input file name:"
e2e_keys Tab Enter
e2e_wait_for "*.clw"
e2e_wait_for "form.clw"
e2e_keys M-c
e2e_wait_for "This program documents"
e2e_keys M-c
e2e_wait_exit

"$LYMVEX_BIN_DIR/lymvex" --help >"$E2E_DIR/help" || e2e_fail "--help: exit $?"
for option in --lenient --all-screens --source-encoding --windows; do
  grep -q -- "$option" "$E2E_DIR/help" || e2e_fail "--help does not show $option"
done
echo "PASS"
