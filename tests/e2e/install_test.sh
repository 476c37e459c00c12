# Installed as a user installs it: `make install` with DESTDIR and PREFIX, then the installed
# lymvex runs and documents a source, and man shows both manual pages, which groff finds clean.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8

source_dir="${LYMVEX_SOURCE_DIR:?}"
fixtures="${LYMVEX_FIXTURES:?}/report"
root="$E2E_ROOT/root"
prefix=/opt/lymvex-test

# The build is there already: only the installation itself runs (-o programs).
make -s -C "$source_dir" -o programs install BUILD="$LYMVEX_BIN_DIR" DESTDIR="$root" \
  PREFIX="$prefix" >"$E2E_ROOT/install.log" 2>&1 ||
  { cat "$E2E_ROOT/install.log" >&2; e2e_fail "make install"; }
! grep -q "Entering directory\|Leaving directory" "$E2E_ROOT/install.log" ||
  e2e_fail "make install tells the folders its sub-makes enter"
doc=share/doc/lymvex
for file in bin/lymvex bin/lymvex-report share/man/man1/lymvex.1.gz \
  share/man/man1/lymvex-report.1.gz $doc/README.md $doc/LICENSE $doc/copyright \
  $doc/screens.schema.json $doc/library.md $doc/examples/orders.cla $doc/examples/customers.cla \
  $doc/examples/invoices.cla; do
  [ -e "$root$prefix/$file" ] || e2e_fail "make install did not install $prefix/$file"
done
[ -z "$(find "$root" -path "$root$prefix" -prune -o -type f -print)" ] ||
  e2e_fail "make install wrote outside DESTDIR/PREFIX: $(find "$root" -type f | head -3)"
# Stripped programs: the debugging information stays in the build tree.
for program in lymvex lymvex-report; do
  ! readelf -S "$root$prefix/bin/$program" | grep -q "\.debug_\|\.symtab" ||
    e2e_fail "the installed $program is not stripped"
done
grep -q "MIT License" "$root$prefix/$doc/LICENSE" || e2e_fail "the LICENSE is not the MIT licence"
# The installed README speaks of the installed programs and of the files beside it, not of the
# build tree or the repository's folders.
! grep -n "build/\|docs/\|scripts/\|make run" "$root$prefix/$doc/README.md" >&2 ||
  e2e_fail "the installed README speaks of the build tree"
grep -q "examples/ beside this README" "$root$prefix/$doc/README.md" ||
  e2e_fail "the installed README does not point to the examples"

# The installed programs run.
cp "$fixtures/basic.cla" "$E2E_DIR/basic.cla"
(cd "$E2E_DIR" && "$root$prefix/bin/lymvex-report" basic.cla) | cmp -s - "$fixtures/basic.rpt" ||
  e2e_fail "the installed lymvex-report does not write the report"
LYMVEX_BIN_DIR="$root$prefix/bin" e2e_start basic.cla
e2e_wait_for "Input file name: basic.cla"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "the installed lymvex: exit code $E2E_EXIT"

# The library as another program uses it: built against the staged installation through its
# pkg-config file alone, it documents a source with the batch command's bytes.
for file in include/lymvex/lymvex.h; do
  [ -e "$root$prefix/$file" ] || e2e_fail "make install did not install $prefix/$file"
done
pc=$(find "$root$prefix" -name lymvex.pc)
archive=$(find "$root$prefix" -name liblymvex.a)
[ -n "$pc" ] && [ -n "$archive" ] || e2e_fail "make install did not install liblymvex.a and lymvex.pc"
cat >"$E2E_DIR/document.cpp" <<'PROGRAM'
#include <lymvex/lymvex.h>

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  const lymvex::Result result = lymvex::Document(source, argv[1], {});
  if (!result.ok) std::cerr << result.error << '\n';
  std::cout << result.report;
  return result.ok ? 0 : 1;
}
PROGRAM
flags=$(PKG_CONFIG_PATH="$(dirname "$pc")" pkg-config --cflags --libs lymvex) ||
  e2e_fail "pkg-config does not know the installed lymvex"
# shellcheck disable=SC2086 # the flags are words
c++ -o "$E2E_DIR/document" "$E2E_DIR/document.cpp" $flags 2>"$E2E_ROOT/build.log" ||
  { cat "$E2E_ROOT/build.log" >&2; e2e_fail "a program does not build against the installed library"; }
(cd "$E2E_DIR" && ./document basic.cla) | cmp -s - "$fixtures/basic.rpt" ||
  e2e_fail "the program built on the library does not write lymvex-report's report"

# The manual's examples work on the installed examples, copied to a folder of one's own.
examples="$E2E_DIR/examples"
cp -r "$root$prefix/$doc/examples" "$examples"
(
  cd "$examples" && PATH="$root$prefix/bin:$PATH" &&
    lymvex-report orders.cla >/dev/null &&
    lymvex-report --format=json orders.cla -o orders.json &&
    lymvex-report --format=html orders.cla -o orders.html &&
    lymvex-report --lenient --all-screens invoices.cla -o invoices.rpt &&
    mkdir reports && lymvex-report -j 4 ./*.cla -d reports 2>/dev/null &&
    [ -s reports/orders.rpt ] && [ -s reports/customers.rpt ]
) || e2e_fail "the manual's examples do not run on the installed examples"
grep -q "LIN:Item" "$examples/invoices.rpt" || e2e_fail "--all-screens missed the second screen"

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
# make uninstall takes back what install put, and the folders of Lymvex's own.
make -s -C "$source_dir" uninstall BUILD="$LYMVEX_BIN_DIR" DESTDIR="$root" \
  >"$E2E_ROOT/uninstall.log" 2>&1 || { cat "$E2E_ROOT/uninstall.log" >&2; e2e_fail "make uninstall"; }
[ -z "$(find "$root" -type f)" ] || e2e_fail "make uninstall left $(find "$root" -type f | head -3)"
[ ! -e "$root$prefix/$doc" ] || e2e_fail "make uninstall left $prefix/$doc"
echo "install: all checks passed"
