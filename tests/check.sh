# The one runner of the shell tests, sourced by each: every check is
# counted, a failure is named and the test goes on, and summary, the last
# command, prints the count and gives the test's status.
checks_passed=0
checks_failed=0
pass() { checks_passed=$((checks_passed + 1)); }
fail() {  # name, then lines that say what went wrong
  checks_failed=$((checks_failed + 1))
  echo "FAILED: $1"
  shift
  [ $# = 0 ] || printf '  %s\n' "$@"
}
check() {  # name, then a command that must succeed
  local name=$1
  shift
  if "$@"; then
    pass
  else
    fail "$name"
    return 1
  fi
}
# A check that the rest of the test cannot do without: when it fails, the
# test ends there with its summary.
need() {
  check "$@" || { summary; exit 1; }
}
summary() {
  echo "$checks_passed passed, $checks_failed failed"
  test "$checks_failed" = 0
}
