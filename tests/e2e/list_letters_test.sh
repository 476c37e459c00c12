# A plain letter in the file dialog's lists jumps to the next entry starting with it, without
# case and wrapping; "c" is no longer Cancel there, Alt+C still is.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8

for f in a.cla B1.cla b2.cla c.cla; do : >"$E2E_DIR/$f"; done
mkdir "$E2E_DIR/alpha" "$E2E_DIR/beta"

# choose KEYS...: opens the file dialog from the name, types the keys in the files list and
# chooses the entry reached.
choose() {
  e2e_keys Tab Enter
  e2e_wait_for "Directories"
  e2e_keys M-f
  e2e_text "$1"
  e2e_keys Enter
  e2e_wait_gone "Directories"
  e2e_keys M-n
}

e2e_start
e2e_wait_for "Input file name:"
choose c
e2e_wait_for "/c.cla "
# The dialog opens on the file named; in byte order B1.cla comes first. From c.cla "b" wraps
# round to B1.cla, from there it goes on to b2.cla, and from b2.cla round to B1.cla again.
choose b
e2e_wait_for "/B1.cla "
choose b
e2e_wait_for "/b2.cla "
choose b
e2e_wait_for "/B1.cla "

# The directories list: "b" reaches beta, Enter goes there.
e2e_keys Tab Enter
e2e_wait_for "Directories"
e2e_keys M-f Tab
e2e_text "b"
e2e_keys Enter
e2e_wait_for "NO MATCH"  # beta holds no file
e2e_screen | grep -qF "alpha" && e2e_fail "the dialog did not go into beta"
e2e_keys M-c
e2e_wait_gone "Directories"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
echo "PASS"
