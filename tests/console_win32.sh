#!/usr/bin/env bash
# quillmoss-run.exe on a console: text in the ANSI code page reaches it
# through WriteConsoleW, so "ü" shows as "ü" whatever the console's code
# page, and standard error keeps its place after standard output. Through
# a pipe the bytes stay in the code page. Wine makes a terminal its
# console, so the tool runs in one (`script`), which shows UTF-8.
#   console_win32.sh TOOL RUNNER
set -u
TOOL=$(readlink -f "$1")
RUNNER=$(readlink -f "$2")
export LANG=C.UTF-8 LC_ALL=C.UTF-8
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/check.sh"
cd "$T" || exit 1
mkdir in out
printf 'x' >in/a.txt
printf 'old' >out/Master.txt
shows() {  # shows WHAT FILE PATTERN
  if grep -qaE -- "$3" "$2"; then
    pass
  else
    fail "$1; got:" "$(cat -A "$2")"
  fi
}
# The terminal's cursor codes from Wine's console are dropped. Each run
# ends within a moment of the tool's last line: the relay passes the rest
# and ends with the tool, rather than after its bound of 10 s.
on_console() {
  script -qec "$(printf '%q ' timeout -k 2 10 sh "$RUNNER" "$TOOL" "$@")" /dev/null >raw.txt
  case $? in 124 | 137) echo "$*" >>slow.txt ;; esac
  sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' raw.txt | tr -d '\r'
}

on_console --bogus-ü >tty.txt
shows "the console shows ü" tty.txt "unrecognized option '--bogus-ü'"
# The prompt on standard output, then the line on standard error.
on_console in out | tr '\n' '|' >tty2-line.txt
shows "standard error after standard output" tty2-line.txt "answer: Cancel\|quillmoss-run: the master file exists"

timeout -k 5 20 sh "$RUNNER" "$TOOL" --bogus-ü >pipe.txt 2>&1
shows "a pipe gets the code page's byte" pipe.txt "$(printf "unrecognized option '--bogus-\xfc'")"
shows "a pipe's lines end in CR LF" pipe.txt "$(printf "'\r$")"
if [ -e slow.txt ]; then
  fail "console runs that outlasted 10 s:" "$(cat slow.txt)"
else
  pass
fi
summary
