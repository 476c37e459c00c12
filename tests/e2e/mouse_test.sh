# The mouse alone, as a user who never touches the keyboard once a name is typed: the message
# box's Ok, the arrow button, the file-selection lists (a click selects, a double-click chooses),
# the destination choices and buttons, the printer dialog's Retry and Abort, the viewer's wheel and
# its Exit button.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/many.cla" "$E2E_DIR/many.cla"
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
mkdir -p "$E2E_DIR/sub"

# Screen cells (row, column) of the fields clicked below, on the 80x25 screen.
arrow=(5 76)
main_ok=(23 28)
message_ok=(15 39)
files_row2=(13 8)  # the second file: many.cla
dirs_row1=(12 44)  # ../
dirs_row2=(13 44)  # sub
files_ok=(14 67)
choice_lpt2=(15 34)
choice_file=(17 24)
choice_screen=(17 34)
filename_entry=(20 32)
destination_ok=(22 32)
retry=(15 31)
abort=(15 46)
viewer_exit=(24 73)

# A wrong name, then the message box's Ok by mouse.
e2e_start
e2e_wait_for "Input file name:"
e2e_text "nosuch.cla"
e2e_keys Enter
e2e_wait_for "Error 2: File Not Found"
e2e_click "${message_ok[@]}"
e2e_wait_gone "Failed to open file"
# The name is cleared first: leaving the entry by mouse accepts it, which would open it again.
for ((i = 0; i < 10; i++)); do e2e_keys BSpace; done
e2e_wait_for "Input file name:                "

# The arrow button opens the file dialog; a double-click enters "sub", another goes back up.
e2e_click "${arrow[@]}"
e2e_wait_for "Files$(printf "%31s" "")Directories"
e2e_double_click "${dirs_row2[@]}"
e2e_wait_for "Directory:$E2E_DIR/su"
e2e_wait_for "  NO MATCH "
e2e_double_click "${dirs_row1[@]}"
e2e_wait_for "many.cla"
# A single click selects a file without choosing it; Ok by mouse chooses it.
e2e_click "${files_row2[@]}"
sleep 0.3  # past the double-click interval, so the next click is a click of its own
e2e_screen | grep -qF "Directories" || e2e_fail "a single click chose the file"
e2e_click "${files_ok[@]}"
e2e_wait_gone "Directories"
e2e_wait_for "Input file name: $E2E_DIR/many.cla"

# Ok by mouse, SCREEN by mouse, the destination's Ok by mouse: the viewer.
e2e_click "${main_ok[@]}"
e2e_wait_for "Destination:"
e2e_click "${choice_screen[@]}"
e2e_wait_for "(•) SCREEN"
e2e_click "${destination_ok[@]}"
e2e_wait_for 'Viewing: '
e2e_screen | sed -n 1p | grep -qF "Page  1" || e2e_fail "the report does not start at its top"

# The wheel over the list moves through it; over the buttons it does nothing.
e2e_wheel down 24 40
for ((i = 0; i < 30; i++)); do e2e_wheel down 10 40; done
deadline=$((SECONDS + E2E_TIMEOUT))
while e2e_screen | sed -n 1p | grep -qF "Page  1"; do
  [ "$SECONDS" -le "$deadline" ] || e2e_fail "the wheel did not scroll the report"
  sleep 0.05
done
for ((i = 0; i < 60; i++)); do e2e_wheel up 10 40; done
deadline=$((SECONDS + E2E_TIMEOUT))
until e2e_screen | sed -n 1p | grep -qF "Page  1"; do
  [ "$SECONDS" -le "$deadline" ] || e2e_fail "the wheel did not scroll back to the top"
  sleep 0.05
done

# Exit by mouse ends the program, removing the work file and the temporary report.
e2e_click "${viewer_exit[@]}"
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT after Exit"
leftover=$(cd "$E2E_DIR" && ls -A | grep -vxE 'many.cla|basic.cla|sub' || true)
[ -z "$leftover" ] || e2e_fail "left behind: $leftover"

# basic.cla typed and accepted, then Ok by mouse: the destination dialog.
destination_for_basic() {
  e2e_wait_for "Input file name:"
  e2e_text "basic.cla"
  e2e_keys Enter
  e2e_click "${main_ok[@]}"
  e2e_wait_for "Destination:"
}

# FILE by mouse shows the name entry; a click in it, a typed name and Ok write the report there.
e2e_restart
e2e_start
destination_for_basic
e2e_click "${choice_file[@]}"
e2e_wait_for "(•) FILE"
e2e_click "${filename_entry[@]}"
e2e_text "out.rpt"
e2e_click "${destination_ok[@]}"
e2e_wait_for "Viewing: out.rpt"
cmp -s "$E2E_DIR/out.rpt" "$fixtures/basic.rpt" || e2e_fail "out.rpt: $(cmp "$E2E_DIR/out.rpt" "$fixtures/basic.rpt" 2>&1)"
e2e_click "${viewer_exit[@]}"
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT after the file report"

# A choice moved to with the arrows, then Ok by mouse: the report goes where the screen shows.
e2e_restart
e2e_start
destination_for_basic
e2e_keys Up
e2e_wait_for "(•) SCREEN"
e2e_click "${destination_ok[@]}"
e2e_wait_for 'Viewing: '
e2e_click "${viewer_exit[@]}"
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT after the arrows and Ok"

# The printer dialog by mouse: Retry while LPT2 is not ready keeps it; Abort ends the report.
e2e_restart
E2E_ENV="LYMVEX_LPT2=$E2E_ROOT/offline/lpt2.out" e2e_start
destination_for_basic
e2e_click "${choice_lpt2[@]}"
e2e_wait_for "(•) LPT2"
e2e_click "${destination_ok[@]}"
e2e_wait_for "The printer is offline!"
e2e_screen | grep -qF "████LPT2████" || e2e_fail "the printer dialog does not name LPT2"
e2e_click "${retry[@]}"
sleep 0.3
e2e_screen | grep -qF "The printer is offline!" || e2e_fail "Retry with the printer still off line"
e2e_click "${abort[@]}"
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT after Abort"
[ ! -e "$E2E_ROOT/offline/lpt2.out" ] && [ ! -e "$E2E_DIR/workfile" ] || e2e_fail "Abort printed or made a work file"
echo "PASS"
