# Every dialog by the keyboard alone, with the keys of the window system's contract: editing keys
# in the name entry (readline's Ctrl keys and the cursor's shape in overwrite mode too), Tab and Shift-Tab, Space on the check box, the file dialog's mask and list
# keys and its Cancel, the destination group's arrows and their wrapping, Cancel in the
# destination dialog, Esc in the printer dialog, and the viewer's list keys, Print-to group and
# Esc in it.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/many.cla" "$E2E_DIR/many.cla"
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
: >"$E2E_DIR/notes.txt"
mkdir -p "$E2E_DIR/sub"

same_bytes() { cmp -s "$1" "$2" || e2e_fail "$3: $(cmp "$1" "$2" 2>&1)"; }
expect_end() {
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "$1: exit code $E2E_EXIT"
  [ ! -e "$E2E_DIR/workfile" ] || e2e_fail "$1: the work file was left behind"
}

# --- The main dialog and the file dialog.
: >"$E2E_ROOT/lpt1.out"
E2E_ENV="LYMVEX_LPT1=$E2E_ROOT/lpt1.out" e2e_start
e2e_wait_for "Input file name:"
# What lymvex writes to the terminal, for the cursor's shape.
e2e_tmux pipe-pane -t "$E2E_SESSION" -O "cat >> '$E2E_ROOT/output.raw'"
# Editing: a typo mended with Home, Insert (overwrite) and back; End and Backspace.
e2e_text "xany.clq"
e2e_keys Home IC
e2e_text "m"
sleep 0.2
# Overwriting shows as a block cursor (DECSCUSR 2), inserting as an underline (4).
grep -qF $'\e[2 q' "$E2E_ROOT/output.raw" || e2e_fail "overwrite does not show on the cursor"
e2e_keys IC End BSpace
e2e_text "a"
e2e_wait_for "Input file name: many.cla "
sleep 0.2
tail -c 200 "$E2E_ROOT/output.raw" | grep -qF $'\e[4 q' || e2e_fail "insert does not show on the cursor"
# The readline keys: Ctrl-W a word back, Ctrl-A and Ctrl-E to the start and the end, Ctrl-U
# and Ctrl-K clear to the start and to the end.
e2e_text " tail"
e2e_keys C-w BSpace C-a
e2e_text "x"
e2e_keys C-e
e2e_text "y"
e2e_wait_for "Input file name: xmany.clay "
e2e_keys C-a Right C-u End Left C-k
e2e_wait_for "Input file name: many.cla "
# The arrow button by Tab and Enter; in the file dialog the mask "*.*" lists every file.
e2e_keys Tab
e2e_keys Enter
e2e_wait_for "Files$(printf "%31s" "")Directories"
e2e_screen | grep -qF "notes.txt" && e2e_fail "the mask *.cla lists notes.txt"
e2e_keys End BSpace BSpace BSpace
e2e_text "*"
e2e_keys Tab
e2e_wait_for "notes.txt"
# The files list: End to the last file, Home back to the first; Cancel keeps the typed name.
e2e_keys End Home M-c
e2e_wait_gone "Directories"
e2e_wait_for "Input file name: many.cla "
# Cancel put the focus back in the name: Shift-Tab from the check box comes back to the arrow.
e2e_keys Tab Tab Space
e2e_wait_for "[X] Same Id character for all fields"
e2e_keys Space
e2e_wait_for "[ ] Same Id character for all fields"
e2e_keys BTab BTab Tab Tab Space
e2e_wait_for "[X] Same Id character for all fields"

# --- The destination dialog: Down from nothing is LPT1; Up from LPT1 wraps to SCREEN.
e2e_keys M-o
e2e_wait_for "Destination:"
e2e_keys Down
e2e_wait_for "(•) LPT1"
e2e_keys Up
e2e_wait_for "(•) SCREEN"
e2e_keys Down
e2e_wait_for "(•) LPT1"
e2e_keys Up Enter Enter
e2e_wait_for 'Viewing: '

# --- The viewer: End, PgUp, Home in the list.
e2e_screen | sed -n 8p | grep -qF "xxx" || e2e_fail "the same Id character is not x"
e2e_keys End
e2e_wait_gone "Procedure Name: Many"
e2e_keys Home
e2e_wait_for "Procedure Name: Many"
# Print with no printer chosen brings the Print-to group; choosing LPT1 prints at once.
e2e_keys M-p
e2e_wait_for "Print to:"
e2e_keys Right Enter
e2e_wait_for 'Viewing: '
deadline=$((SECONDS + E2E_TIMEOUT))
until cmp -s "$E2E_ROOT/lpt1.out" "$fixtures/many-same-id.rpt"; do
  [ "$SECONDS" -le "$deadline" ] || same_bytes "$E2E_ROOT/lpt1.out" "$fixtures/many-same-id.rpt" "the printed copy"
  sleep 0.05
done
# Esc in the Print-to group goes back to the status line with the focus on Exit.
e2e_keys M-p
e2e_wait_for "Print to:"
e2e_keys Escape
e2e_wait_for 'Viewing: '
e2e_keys Enter
expect_end "Enter on Exit"
[ ! -e "$E2E_DIR/RPT00001.\$\$\$" ] || e2e_fail "the temporary report was not deleted"

# --- Cancel in the destination dialog ends the program without a report or a work file, even
# after choices were made; so does Esc in the printer dialog.
e2e_restart
e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Down Down Down Down Down Down Down  # COM3: the file name entry stays hidden
e2e_wait_for "(•) COM3"
e2e_keys Enter
e2e_text "typed"
e2e_screen | grep -qF "typed" && e2e_fail "a hidden file name entry took typing"
e2e_keys M-c
expect_end "Cancel in the destination dialog"
[ "$(cd "$E2E_DIR" && ls -A | sort | tr '\n' ' ')" = "basic.cla many.cla notes.txt sub " ] ||
  e2e_fail "Cancel left files behind"

e2e_restart
E2E_ENV="LYMVEX_LPT3=$E2E_ROOT/offline/lpt3.out" e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Down Down Down Enter M-o
e2e_wait_for "The printer is offline!"
e2e_wait_for "LPT3"
e2e_keys Escape
expect_end "Esc in the printer dialog"
[ ! -e "$E2E_ROOT/offline/lpt3.out" ] || e2e_fail "Esc in the printer dialog still printed"

# --- Esc on the arrow button is Cancel too.
e2e_restart
e2e_start
e2e_wait_for "Input file name:"
e2e_keys Tab Escape
expect_end "Esc on the arrow button"
echo "PASS"
