# The FILE destination as typed: Ok with no name yet sounds the tone and leaves the focus in the
# name entry; a 60-character path, longer than the entry's columns, is where the report goes.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
dir=$(printf 'd%.0s' {1..30})
name="$dir/$(printf 'r%.0s' {1..25}).rpt"
[ "${#name}" -eq 60 ] || e2e_fail "the test's name has ${#name} characters"
mkdir "$E2E_DIR/$dir"

e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Up Up Enter  # FILE
e2e_wait_for "(•) FILE"
e2e_keys Tab M-o  # Ok with the name still blank: the focus goes back to it
e2e_text "$name"
e2e_keys Enter M-o
# The status line keeps the name's end, behind a mark, beside the page.
e2e_wait_for "Viewing: «${name:2} Page 1 of 1"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
cmp -s "$E2E_DIR/$name" "$fixtures/basic.rpt" || e2e_fail "the report at the typed path: $(cmp "$E2E_DIR/$name" "$fixtures/basic.rpt" 2>&1)"
leftover=$(cd "$E2E_DIR" && ls -A | grep -vxE "basic.cla|$dir" || true)
[ -z "$leftover" ] || e2e_fail "written elsewhere: $leftover"
echo "PASS"
