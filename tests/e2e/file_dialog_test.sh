# Browsing for the source file: the main dialog's arrow button opens the file-selection dialog,
# the user walks into a subdirectory and picks a file, and the report of that file names it after
# "File Name:". The program works on in its own directory throughout, also when the dialog ends
# because the directory it lists has gone away.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

mkdir -p "$E2E_DIR/source" "$E2E_DIR/archive"
cp "${LYMVEX_FIXTURES:?}/files/orders.cla" "$E2E_DIR/source/Orders.CLA"
: >"$E2E_DIR/source/notes.txt"
: >"$E2E_DIR/archive/old.cla"

# The working directory of the running program.
lymvex_cwd() { readlink "/proc/$(e2e_pid)/cwd"; }
expect_cwd() {
  local got
  got=$(lymvex_cwd)
  [ "$got" = "$1" ] || e2e_fail "$2: the program works in '$got', not '$1'"
}
# The first three rows of the directories list (screen rows 12-14, columns 42-61).
dirs_list() {
  local line rows=()
  while IFS= read -r line; do
    line=${line:41:20}
    rows+=("${line%% *}")
  done < <(e2e_screen | sed -n 12,14p)
  echo "${rows[*]}"
}
# What a field of the given columns shows of a text.
shown() { printf '%s' "${1:0:$2}"; }

e2e_start
e2e_wait_for "Input file name:"

# The arrow button opens the dialog on the program's own directory, which holds no source.
e2e_keys Tab Enter
e2e_wait_for "Files$(printf "%31s" "")Directories"
e2e_wait_for "Directory:$(shown "$E2E_DIR/" 60)"
e2e_wait_for "  NO MATCH "
e2e_wait_for "archive"
dirs=$(dirs_list)
[ "$dirs" = "../ archive source" ] || e2e_fail "directories in the wrong order: $dirs"

# Into "source": the files list shows only the .CLA file, and the program browses from there.
e2e_keys Tab Tab Down Down Enter
e2e_wait_for "Directory:$(shown "$E2E_DIR/source/" 60)"
e2e_wait_for "Orders.CLA"
e2e_screen | grep -qF "notes.txt" && e2e_fail "the mask *.cla lists notes.txt"
expect_cwd "$E2E_DIR/source" "while browsing"

# Enter on the file chooses it: its full name goes into the main dialog's entry.
e2e_keys BTab Enter
e2e_wait_gone "Directories"
e2e_wait_for "Input file name: $(shown "$E2E_DIR/source/Orders.CLA" 48)"
expect_cwd "$E2E_DIR" "after the dialog"

# Ok, then the report to a file in the program's directory.
e2e_keys M-o
e2e_wait_for "Destination:"
e2e_keys Up Up Enter
e2e_text "report.txt"
e2e_keys Enter M-o
e2e_wait_for "Viewing:"
[ -f "$E2E_DIR/report.txt" ] || e2e_fail "no report.txt in the program's directory"
grep -qF "File Name: $E2E_DIR/source/Orders.CLA"$'\r' "$E2E_DIR/report.txt" ||
  e2e_fail "the report does not name the chosen file: $(grep -a 'File Name' "$E2E_DIR/report.txt")"
grep -qF "ORD:CUSTOMER" "$E2E_DIR/report.txt" || e2e_fail "the report lacks the file's fields"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
[ ! -e "$E2E_DIR/source/workfile" ] && [ ! -e "$E2E_DIR/source/report.txt" ] ||
  e2e_fail "files were written into the browsed directory"

# A listed directory that goes away ends the dialog at once, back in the program's directory.
rm -f "$E2E_ROOT/exit"
e2e_tmux kill-server >/dev/null 2>&1 || true
mkdir -p "$E2E_DIR/gone"
e2e_start
e2e_wait_for "Input file name:"
e2e_keys Tab Enter
e2e_wait_for "Files$(printf "%31s" "")Directories"
e2e_keys Tab Tab Down Down Enter  # ../ archive gone source
e2e_wait_for "Directory:$(shown "$E2E_DIR/gone/" 60)"
expect_cwd "$E2E_DIR/gone" "while browsing"
rm -rf "$E2E_DIR/gone"
# A changed mask refills the lists of the directory that is gone.
e2e_keys BTab BTab BSpace
e2e_text "A"
e2e_keys Enter
e2e_wait_gone "Directories"
expect_cwd "$E2E_DIR" "after the dialog ended on its own"
e2e_screen | grep -qE "Input file name: +↓" || e2e_fail "the entry should still be blank"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT after Esc"
echo "PASS"
