# The viewer's own keys, as a user of less presses them: "/" and "?" search in any case, n, N and
# F3 find again, Ctrl-F searches too, g and G go to the first and last line, ":" to a page; the
# status line names the source and the page, the match is marked, a page break is a rule, and the
# wheel scrolls three lines.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/many.cla" "$E2E_DIR/many.cla"
rule=$(printf '─%.0s' {1..80})

row() { e2e_screen | sed -n "$1p"; }
# wait_row N TEXT: until screen row N starts with the text.
wait_row() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until row "$1" | grep -q "^$2"; do
    [ "$SECONDS" -le "$deadline" ] || e2e_fail "row $1 never started with: $2"
    sleep 0.05
  done
}
status_says() { e2e_wait_for "$1"; row 23 | grep -qF -- "$1" || e2e_fail "not on the status line: $1"; }

e2e_start
e2e_to_viewer many.cla
status_says "Viewing: many.cla"
status_says "Page 1 of 2"

# Forward in any case: line 2 from line 1, the match in yellow on black.
e2e_keys /
e2e_wait_for "/"
e2e_text "PROCEDURE"
e2e_keys Enter
wait_row 1 "    Procedure Name: Many"
e2e_screen_colour | sed -n 1p | grep -qE $'\e\\[[0-9;]*(93|38;5;11)[;m]' ||
  e2e_fail "the match is not marked: $(e2e_screen_colour | sed -n 1p | cat -v)"
# n on to page 2; N and F3 back and on again, wrapping round the file.
e2e_keys n
status_says "Page 2 of 2"
wait_row 1 "    Procedure Name: Many"
e2e_keys N
status_says "Page 1 of 2"
e2e_keys F3
status_says "Page 2 of 2"
e2e_keys F3
status_says "Page 1 of 2"
# Back with "?", and a text that is nowhere.
e2e_keys '?'
e2e_text "r08"
e2e_keys Enter
wait_row 1 "       p      R08"
row 2 | grep -qxF "$rule" || e2e_fail "the page break is not a rule: $(row 2)"
e2e_keys C-f
e2e_text "qqqq"
e2e_keys Enter
status_says "Not found"
# G, g, the wheel, and ":" to a page.
e2e_keys G
e2e_wait_for "$rule"
row 22 | grep -qxF "$rule" || e2e_fail "G: the last line is not at the bottom"
e2e_keys g
wait_row 1 " *Page  1"
wait_row 8 "    aaa"
e2e_wheel down 10 10
wait_row 5 "    aaa"
e2e_keys :
e2e_wait_for "Go to page:"
e2e_text "2"
e2e_keys Enter
wait_row 1 " *Page  2"
status_says "Page 2 of 2"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "exit code $E2E_EXIT"
echo "PASS"
