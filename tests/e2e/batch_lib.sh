# The checks of the batch command's end-to-end scripts, which need no terminal. Source it after
# setting $work, the script's temporary folder:
#
#   expect_exit 1 "a missing source" -- "$bin" missing.cla   # exit code; stderr kept in $work/err
#   expect_stderr "missing.cla: No such file or directory"
#   fail "why"                                                 # counted in $failures

failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_exit CODE DESCRIPTION -- COMMAND...: runs the command, keeps its output in $work/out and
# its stderr in $work/err.
expect_exit() {
  local want=$1 what=$2
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    fail "$what: exit $got, expected $want"
    sed 's/^/    stderr: /' "$work/err" >&2
  fi
}

expect_stderr() {
  grep -qF -- "$1" "$work/err" || { fail "stderr lacks '$1'"; sed 's/^/    stderr: /' "$work/err" >&2; }
}

# expect_whole_stderr LINE: standard error is that one line and nothing else.
expect_whole_stderr() {
  printf '%s\n' "$1" | cmp -s - "$work/err" || {
    fail "stderr is not just '$1'"
    sed 's/^/    stderr: /' "$work/err" >&2
  }
}

# check_data_formats SCHEMA WHAT FILE...: every JSON report passes the schema and every page the
# HTML parser (data_formats_check.py); without python3 the script ends as skipped, unless a check
# failed already.
check_data_formats() {
  local schema=$1 what=$2
  shift 2
  if ! command -v python3 >/dev/null; then
    echo "SKIP: no python3 to validate the JSON and parse the pages"
    [ "$failures" -eq 0 ] && exit 77
    return
  fi
  python3 "$(dirname "${BASH_SOURCE[0]}")/data_formats_check.py" "$schema" "$@"
  case $? in
    0) ;;
    77) [ "$failures" -eq 0 ] && exit 77 ;;
    *) fail "$what do not pass the schema or the HTML parser" ;;
  esac
}
