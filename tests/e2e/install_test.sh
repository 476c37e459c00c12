# Installed as a user installs it: `make install` with DESTDIR and PREFIX, then the installed
# lymvex runs and documents a source, and man shows both manual pages, which groff finds clean.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8

source_dir="${LYMVEX_SOURCE_DIR:?}"
fixtures="${LYMVEX_FIXTURES:?}/report"
root="$E2E_ROOT/root"
prefix=/opt/lymvex-test

# The build is there already: only the installation itself runs (-o all).
make -s -C "$source_dir" -o all install BUILD="$LYMVEX_BIN_DIR" DESTDIR="$root" PREFIX="$prefix" \
  >"$E2E_ROOT/install.log" 2>&1 || { cat "$E2E_ROOT/install.log" >&2; e2e_fail "make install"; }
for file in bin/lymvex bin/lymvex-report share/man/man1/lymvex.1.gz \
  share/man/man1/lymvex-report.1.gz share/doc/lymvex/README.md; do
  [ -e "$root$prefix/$file" ] || e2e_fail "make install did not install $prefix/$file"
done
[ -z "$(find "$root" -path "$root$prefix" -prune -o -type f -print)" ] ||
  e2e_fail "make install wrote outside DESTDIR/PREFIX: $(find "$root" -type f | head -3)"

# The installed programs run.
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
(cd "$E2E_DIR" && "$root$prefix/bin/lymvex-report" basic.cla) | cmp -s - "$fixtures/basic.rpt" ||
  e2e_fail "the installed lymvex-report does not write the report"
LYMVEX_BIN_DIR="$root$prefix/bin" e2e_start basic.cla
e2e_wait_for "Input file name: basic.cla"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "the installed lymvex: exit code $E2E_EXIT"

# The manual pages: clean for groff's warnings, shown by man with their sections.
for page in lymvex lymvex-report; do
  if command -v groff >/dev/null; then
    warnings=$(groff -ww -z -man "$source_dir/man/$page.1" 2>&1)
    [ -z "$warnings" ] || e2e_fail "$page.1 has groff warnings: $warnings"
  fi
  if ! command -v man >/dev/null; then
    echo "SKIP: no man to show $page(1)" >&2
    continue
  fi
  E2E_SESSION=$page e2e_tmux new-session -d -s "$page" -x 80 -y 40 \
    "env MANWIDTH=80 LANG=C.UTF-8 LC_ALL=C.UTF-8 PAGER=less man -l '$root$prefix/share/man/man1/$page.1.gz'"
  upper=$(tr 'a-z' 'A-Z' <<<"$page")
  E2E_SESSION=$page e2e_wait_for "$upper(1)"
  E2E_SESSION=$page e2e_wait_for "SYNOPSIS"
  E2E_SESSION=$page e2e_wait_for "DESCRIPTION"
  e2e_tmux send-keys -t "$page" q
done
echo "install: all checks passed"
