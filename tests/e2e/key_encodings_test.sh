# Home, End, Insert, Delete, PgUp, PgDn and the F-keys in every common spelling, sent raw, under
# the terminal types users run in: in the name entry, in the file dialog's list and in the
# viewer. A sequence whose Esc comes 40 ms before the rest is still its key, not Esc (Cancel).
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8

cp "${LYMVEX_FIXTURES:?}/report/many.cla" "$E2E_DIR/many.cla"
for n in 01 02 03 04 05 06 07 08 09 10 11 12; do : >"$E2E_DIR/f$n.cla"; done

# "late" before a sequence: its Esc goes 40 ms ahead of the rest.
homes=($'\e[1~' $'\e[7~' $'\e[H' $'\eOH' $'\e[1;5H' $'late\e[1~')
ends=($'\e[4~' $'\e[8~' $'\e[F' $'\eOF' $'\e[1;5F' $'late\e[4~')
send() {
  if [ "${1#late}" != "$1" ]; then e2e_late_sequence "${1#late}"; else e2e_text "$1"; fi
}
# pick [SEQUENCE...]: opens the file dialog from the check box, moves in the files list (from the
# file named so far, where the dialog opens) and chooses the file.
pick() {
  e2e_keys BTab Enter
  e2e_wait_for "Directories"
  e2e_keys M-f
  local s
  for s in "$@"; do send "$s"; done
  e2e_keys Enter
  e2e_wait_gone "Directories"
}

ran=0
for term in xterm-256color screen-256color tmux-256color; do
  if ! infocmp "$term" >/dev/null 2>&1; then
    echo "skipped $term: this machine has no terminfo entry for it"
    continue
  fi
  ran=1
  e2e_restart
  E2E_TERM=$term e2e_start
  e2e_wait_for "Input file name:"

  # --- The entry: each Home, then each End, with a letter typed after it.
  e2e_text "m"
  for i in "${!homes[@]}"; do
    send "${homes[$i]}"
    e2e_text "h"
    send "${ends[$i]}"
    e2e_text "e"
  done
  # Delete at the start, Insert to overwrite; F-keys and an unknown sequence type nothing.
  e2e_text $'\e[1~'
  e2e_text $'\e[3~'
  e2e_text $'\e[2~'
  e2e_text "Z"
  for s in $'\eOP' $'\e[11~' $'\e[15~' $'\e[24~' $'\e[1;5P' $'\e[[A' $'\e[99~'; do e2e_text "$s"; done
  e2e_wait_for "Input file name: Zhhhhmeeeeee  "

  # --- The files list (f01.cla ... f12.cla, many.cla; 8 rows): End, Home, PgDn, PgUp.
  e2e_keys Tab Tab  # to the check box, where pick starts
  for i in "${!homes[@]}"; do
    pick "${ends[$i]}"
    e2e_wait_for "many.cla "
    pick $'\e[4~' "${homes[$i]}"
    e2e_wait_for "f01.cla "
  done
  pick $'\e[6~'
  e2e_wait_for "f09.cla "
  pick $'\e[1~' $'\e[6~' $'\e[5~'  # from f09.cla, where the dialog opens: Home first
  e2e_wait_for "f01.cla "
  pick $'\e[4~'
  e2e_wait_for "many.cla "

  # --- The viewer: End leaves the page header behind, Home comes back to it; PgDn, PgUp too.
  e2e_keys M-o
  e2e_wait_for "Destination:"
  e2e_keys Up Enter Enter
  e2e_wait_for 'Viewing: '
  for i in "${!homes[@]}"; do
    send "${ends[$i]}"
    e2e_wait_gone "Procedure Name: Many"
    send "${homes[$i]}"
    e2e_wait_for "Procedure Name: Many"
  done
  # PgDn takes the current row a page down, which scrolls the first line away.
  e2e_text $'\e[6~'
  e2e_wait_gone "Page  1"
  e2e_text $'\e[5~'
  e2e_wait_for "Page  1"
  e2e_keys M-x
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "$term: exit code $E2E_EXIT"
done
[ "$ran" -eq 1 ] || echo "skipped: none of the terminal types is known here"

# An ESCDELAY of the user's own is honoured: Home whose Esc comes 0.6 s ahead of the rest is
# still Home (by default that Esc would be Cancel), and a bare Esc takes effect only after it.
e2e_restart
E2E_ENV="ESCDELAY=1500" e2e_start
e2e_wait_for "Input file name:"
e2e_text "xyz"
e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e' \; run-shell 'sleep 0.6' \; \
  send-keys -t "$E2E_SESSION" -l '[H'
e2e_text "A"
e2e_wait_for "Input file name: Axyz"
e2e_keys Escape
sleep 0.5
[ -s "$(e2e_state exit)" ] && e2e_fail "ESCDELAY=1500: a bare Esc acted within 0.5 s"
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "ESCDELAY: exit code $E2E_EXIT"
echo "PASS"
