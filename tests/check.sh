# Sourced by the shell tests: counts checks and ends with the summary line.
pass=0
fail=0
check() {  # name, then a command that must succeed
  local name=$1
  shift
  if "$@"; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAILED: $name"
  fi
}
summary() {
  echo "$pass passed, $fail failed"
  test "$fail" = 0
}
