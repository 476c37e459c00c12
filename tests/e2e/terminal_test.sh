# The terminal around the screen: a 24-row terminal (the 25th row is not shown, everything else
# works), a terminal resized while each dialog is open (the screen comes back exactly as it was),
# a terminal too small from the start, and 50-line mode in a 50-row terminal.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/many.cla" "$E2E_DIR/many.cla"
notice="Please make this window at least 80 columns by 24 rows."

# The first 25 rows of the screen, each cut to 80 columns (what the program draws).
screen_80x25() { e2e_screen | head -25 | cut -c1-80; }
# resize_and_back COLS ROWS WHAT: resizes, waits for the new size to take, goes back to 80x25
# and checks that the screen is what it was before.
resize_and_back() {
  local before deadline
  before=$(screen_80x25)
  e2e_resize "$1" "$2"
  # The notice is cut to a narrow terminal's width.
  if [ "$1" -lt 80 ] || [ "$2" -lt 24 ]; then e2e_wait_for "${notice:0:$(($1 < 40 ? $1 : 40))}"; fi
  e2e_resize 80 25
  deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(screen_80x25)" = "$before" ]; do
    if [ "$SECONDS" -gt "$deadline" ]; then
      diff <(echo "$before") <(screen_80x25) >&2 || true
      e2e_fail "$3: the screen differs after a resize to $1x$2 and back"
    fi
    sleep 0.05
  done
}
# viewer_for SOURCE: from the main dialog to the viewer of SOURCE's report on the screen.
viewer_for() {
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Up Enter Enter
  e2e_wait_for 'Viewing: '
}
expect_exit_0() {
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "$1: exit code $E2E_EXIT"
  e2e_terminal_restored || e2e_fail "$1: terminal not restored"
}

# --- A 24-row terminal: rows 1-24 of every dialog show, the program works through to the end.
E2E_ROWS=24 e2e_start
e2e_wait_for "Lymvex 1.0"
rows=$(e2e_screen | wc -l)
[ "$rows" -eq 24 ] || e2e_fail "a 24-row terminal shows $rows rows"
e2e_screen | sed -n 23p | grep -qF "Ok                Cancel" || e2e_fail "the buttons on row 23"
e2e_screen | grep -qF "$notice" && e2e_fail "24 rows are enough, yet the notice shows"
e2e_text "nosuch.cla"
e2e_keys Enter
e2e_wait_for "Error 2: File Not Found"
e2e_keys Enter
e2e_wait_gone "Failed to open file"
for ((i = 0; i < 10; i++)); do e2e_keys BSpace; done
viewer_for many.cla
# Row 24 holds the viewer's buttons; 24 rows cannot hold 50 lines, so Mode is not offered.
e2e_screen | sed -n 24p | grep -qF "Print" || e2e_fail "the viewer's buttons on row 24"
e2e_screen | grep -qF "25/50 Mode" && e2e_fail "the Mode button shows on a 24-row terminal"
e2e_keys M-x
expect_exit_0 "24 rows"

# --- Resized while each dialog is open: too small and back, larger and back.
e2e_restart
mkdir -p "$E2E_DIR/sub"
e2e_start
e2e_wait_for "Input file name:"
e2e_keys Tab Enter
e2e_wait_for "Files$(printf "%31s" "")Directories"
resize_and_back 50 12 "file dialog"
resize_and_back 120 40 "file dialog"
e2e_keys M-c  # Esc means nothing here; Cancel leaves
e2e_wait_gone "Directories"
e2e_text "nosuch.cla"
e2e_keys Enter
e2e_wait_for "Error 2: File Not Found"
resize_and_back 70 30 "message box"
e2e_keys Enter
e2e_wait_gone "Failed to open file"
for ((i = 0; i < 10; i++)); do e2e_keys BSpace; done
e2e_text "many.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Down Down  # LPT2: a choice made before the resizes must survive them
resize_and_back 79 25 "destination dialog"
resize_and_back 80 23 "destination dialog"
e2e_wait_for "(•) LPT2"
# The keys still reach the dialog after the resizes: SCREEN, then Ok.
e2e_keys Up Up Enter Enter
e2e_wait_for 'Viewing: '
e2e_keys End
e2e_wait_gone "Procedure Name: Many"
resize_and_back 40 10 "viewer"
resize_and_back 132 50 "viewer"
e2e_keys Home
e2e_wait_for "Procedure Name: Many"
e2e_keys M-x
expect_exit_0 "after resizes"
[ ! -e "$E2E_DIR/workfile" ] && [ ! -e "$E2E_DIR/RPT00001.\$\$\$" ] || e2e_fail "files left after resizes"

# --- Too small from the start: only the notice; at 80x24 the dialog comes, and works.
e2e_restart
E2E_COLS=70 E2E_ROWS=20 e2e_start
e2e_wait_for "$notice"
e2e_screen | grep -qF "Lymvex 1.0" && e2e_fail "the dialog is drawn in a terminal too small for it"
# Keys typed while only the notice shows must not act on the dialog nobody can see.
e2e_text "typed.cla"
e2e_keys Enter Escape
e2e_resize 80 24
e2e_wait_for "Lymvex 1.0"
e2e_wait_for "Input file name:"
e2e_screen | grep -qF "$notice" && e2e_fail "the notice stays after the resize"
e2e_screen | grep -qF "typed.cla" && e2e_fail "keys typed under the notice reached the dialog"
e2e_keys Escape
expect_exit_0 "too small at the start"

# --- Terminals without a screen of their own for full-screen programs: the screen is cleared
# at the end, so the shell's prompt does not stand in the last dialog.
for term in vt100 linux; do
  infocmp "$term" >/dev/null 2>&1 || { echo "skipped $term: no terminfo entry"; continue; }
  e2e_restart
  E2E_TERM=$term e2e_start
  e2e_tmux set-option -t "$E2E_SESSION" remain-on-exit on >/dev/null
  e2e_wait_for "Input file name:"
  e2e_keys Escape
  expect_exit_0 "TERM=$term"
  sleep 0.2
  [ -z "$(e2e_screen | grep -v "^Pane is dead" | tr -d " \n")" ] ||
    e2e_fail "TERM=$term: the screen is not cleared at the end"
done

# --- 50-line mode in a 50-row terminal: Mode switches the display, the message box is centred
# on it, Mode goes back, and 25 lines come back by themselves on leaving.
e2e_restart
E2E_ROWS=50 e2e_start
viewer_for many.cla
e2e_wait_for "25/50 Mode"
# box_row: the screen row of the message box's top edge.
box_row() { e2e_screen | grep -n "█▀▀▀▀▀▀▀▀▀▀" | head -1 | cut -d: -f1; }
# not_ready_box_at ROW: Print, COM1 (never ready), the box's top at ROW; Ok closes it.
not_ready_box_at() {
  e2e_keys M-p
  e2e_wait_for "Print to:"
  e2e_keys Left Left Enter  # COM2, COM1
  e2e_wait_for "COM1 is not ready."
  [ "$(box_row)" = "$1" ] || e2e_fail "$2: the message box starts on row $(box_row), not $1"
  e2e_keys Enter
  e2e_wait_gone "COM1 is not ready."
  e2e_wait_for 'Viewing: '
}
not_ready_box_at 9 "25 lines"
e2e_keys M-m
not_ready_box_at 22 "50 lines"
# The list takes the whole display: report line 47 on row 47, the status line and the buttons
# below it.
row47=$(e2e_screen | sed -n 47p)
[ "$row47" = "$(sed -n 47p "$LYMVEX_FIXTURES/report/many.rpt" | tr -d '\r')" ] ||
  e2e_fail "50 lines: row 47 shows '$row47', not the report's line 47"
e2e_screen | sed -n 48p | grep -qF 'Viewing: ' || e2e_fail "50 lines: no status on row 48"
e2e_screen | sed -n 49p | grep -qF "Exit" || e2e_fail "50 lines: no buttons on row 49"
# Back to 25 lines and again to 50, which is the mode the viewer is left in.
e2e_keys M-m
not_ready_box_at 9 "25 lines again"
e2e_keys M-m
not_ready_box_at 22 "50 lines again"
e2e_screen | sed -n 1p | grep -qF "Page  1" || e2e_fail "the list lost its place in 50-line mode"
# The terminal shrunk to 25 rows in 50-line mode: the display goes back to 25 lines, and the box
# is centred where it can be seen.
e2e_resize 80 25
not_ready_box_at 9 "50 lines, then a 25-row terminal"
# Mode goes with the room for 50 lines and comes back with it, from 25 lines and from 50.
mode_offered() { e2e_screen | sed -n "$1p" | grep -qF "25/50 Mode"; }
e2e_wait_gone "25/50 Mode"
e2e_resize 80 50
e2e_wait_for "25/50 Mode"
e2e_keys M-m
e2e_wait_for 'Viewing: '
sleep 0.2
mode_offered 49 || e2e_fail "Mode offered again but no 50 lines after it"
e2e_resize 80 49
e2e_wait_gone "25/50 Mode"
e2e_resize 80 50
e2e_wait_for "25/50 Mode"
mode_offered 24 || e2e_fail "after 49 rows and back: Mode not on row 24"
e2e_keys M-m
sleep 0.2
mode_offered 49 || e2e_fail "after 49 rows and back: Mode does not switch to 50 lines"
e2e_keys M-x
expect_exit_0 "50-line mode"
echo "PASS"
