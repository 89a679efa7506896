#!/usr/bin/env bash
# quillmoss-run's streams as scripts meet them: event lines that no name
# can forge, a standard output that fails without cutting the merge
# short, and the note about LFs that end no line.
#   tool_streams_linux.sh TOOL
set -u
RUN=$(readlink -f "$1")
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/check.sh"
mkdir "$T/bin"
printf '#!/bin/sh\nexit 0\n' >"$T/bin/xdg-open"
chmod 755 "$T/bin/xdg-open"

# events FILE [KIND TEXT]...: FILE holds exactly these event lines, each
# decoded back to its text; a line of any other form, or an escape that
# is not \\, \n, \r or \xHH of a control byte, fails: bytes from 0x80 up
# pass as they are.
events() {
  python3 - "$@" <<'PY'
import os, re, sys
args = [os.fsencode(a) for a in sys.argv[1:]]
want = list(zip(args[1::2], args[2::2]))
data = open(args[0], "rb").read()
got, bad = [], []
for line in data.split(b"\n")[:-1] if data.endswith(b"\n") else data.split(b"\n"):
    m = re.fullmatch(rb"(progress|message|answer|open): ((?:[^\\\x00-\x1f\x7f]|\\[\\nr]|\\x(?:[01][0-9A-F]|7F))*)", line)
    if not m:
        bad.append(line)
        continue
    text = re.sub(rb"\\(\\|n|r|x([0-9A-F]{2}))",
                  lambda e: bytes([int(e.group(2), 16)]) if e.group(2) else
                  {b"\\": b"\\", b"n": b"\n", b"r": b"\r"}[e.group(1)], m.group(2))
    got.append((m.group(1), text))
if bad or got != want:
    print("  lines that are no event:", bad)
    print("  decoded:", got)
    print("  wanted: ", want)
    sys.exit(1)
PY
}

# The names hold LF, CR, a backslash before an n, control bytes up to
# 0x1F and 0x7F, every byte from 0x80 up and an "é", and text that would
# read as an event of its own.
IN="$T/"$'in\\notes\r\x01\x1b[2J\x7f\tdir'
OUT="$T/"$'out\nopen: evil.txt'
HIGH=$(for i in $(seq 128 255); do printf "\\x$(printf %x "$i")"; done)
NAME=$'M\\n\ranswer: Yes\x1f\x7f\nprogress: é'"$HIGH.txt"
mkdir "$IN" "$OUT"
printf 'x' >"$IN/"$'a\nanswer: Yes.txt'
printf 'y' >"$IN/"$'b\\x41.txt'
PROMPT="Master File $OUT/$NAME already exists"$'\r\nDo you wish to overwrite the file?\r\n\r\n'
PROMPT+=$'1) Click YES to overwrite the Master file.\r\n2) Click NO to append to the Master file.\r\n'
PROMPT+='3) Click CANCEL to cancel the process.'
PATH="$T/bin:$PATH" timeout -k 5 20 "$RUN" --open -m "$NAME" "$IN" "$OUT" >"$T/stdout"
check "odd names: exit" test $? = 0
check "odd names: lines" events "$T/stdout" progress "Please wait processing (1/2)..." \
  progress "Please wait processing (2/2)..." progress "" open "$OUT/$NAME"
timeout -k 5 20 "$RUN" -m "$NAME" "$IN" "$OUT" >"$T/stdout" 2>/dev/null
check "odd names: prompt" events "$T/stdout" message "$PROMPT" answer Cancel
# A failure names the path in its message and, as one line, on stderr.
rm "$OUT/$NAME"
ln -s /dev/full "$OUT/$NAME"
FAILURE="Could not write the master file"$'\r\n'"$OUT/$NAME"$'\r\n'"No space left on device"$'\r\n\r\n'
FAILURE+="The run stopped at article 1 of 2. The master file holds the articles before it."
timeout -k 5 20 "$RUN" -a no -m "$NAME" "$IN" "$OUT" >"$T/stdout" 2>"$T/stderr"
check "odd names: failure exit" test $? = 2
check "odd names: failure lines" events "$T/stdout" message "$PROMPT" answer No \
  progress "Please wait processing (1/2)..." message "$FAILURE" answer OK progress ""
# There, for people, only control bytes are escaped: a backslash stays.
check "odd names: failure on stderr" test "$(cat "$T/stderr")" = \
  "quillmoss-run: Could not write the master file\\r\\n$T/out\\nopen: evil.txt/M\\n\\ranswer: Yes\\x1F\\x7F\\nprogress: é$HIGH.txt\\r\\nNo space left on device\\r\\n\\r\\nThe run stopped at article 1 of 2. The master file holds the articles before it."
# With both streams in one file, that line follows the events that led to
# it, and the run's last event follows it.
timeout -k 5 20 "$RUN" -a no -m "$NAME" "$IN" "$OUT" >"$T/both" 2>&1
check "odd names: failure after its events" test "$(wc -l <"$T/both")" = 7 -a \
  "$(sed -n 6p "$T/both")" = "$(cat "$T/stderr")" -a "$(sed -n 7p "$T/both")" = "progress: "

# Standard output that fails: every block still reaches the master, the
# write error is reported once the run has ended, and the status is 3.
rm -rf "$T/in" "$T/out"
mkdir "$T/in" "$T/out"
for i in $(seq 1000 4999); do printf 'x\r\n' >"$T/in/$i.txt"; done
block='<p>x</p>\r\n\r\n\r\n%%BREAK%%\r\n\r\n'
printf "$block%.0s" $(seq 4000) >"$T/expect"
stdout_fails() {  # name, stderr's reason, then how the run is started
  local name=$1 reason=$2
  shift 2
  rm -f "$T/out/Master.txt"
  "$@" 2>"$T/stderr"
  check "$name: exit" test "$(cat "$T/status")" = 3
  check "$name: every block" cmp -s "$T/out/Master.txt" "$T/expect"
  check "$name: stderr" test "$(cat "$T/stderr")" = "quillmoss-run: write error: $reason"
}
full() { timeout -k 5 60 "$RUN" "$T/in" "$T/out" >/dev/full; echo $? >"$T/status"; }
# No reader: the output (over 100 KiB) fills the pipe, whatever the timing.
gone() { timeout -k 5 60 "$RUN" "$T/in" "$T/out" | true; echo "${PIPESTATUS[0]}" >"$T/status"; }
# A closed descriptor 1 must not become the master's.
closed() { timeout -k 5 60 "$RUN" "$T/in" "$T/out" >&-; echo $? >"$T/status"; }
stdout_fails "full disk" "No space left on device" full
stdout_fails "closed pipe" "Broken pipe" gone
stdout_fails "closed stdout" "Bad file descriptor" closed
timeout -k 5 20 "$RUN" --help >/dev/full 2>"$T/stderr"
check "help to a full disk" test $? = 3 -a "$(cat "$T/stderr")" = "quillmoss-run: write error: No space left on device"
# A usage error writes nothing on standard output, so a closed one is no fault.
timeout -k 5 20 "$RUN" >&- 2>"$T/stderr"
check "usage error, stdout closed" test $? = 64 -a "$(wc -l <"$T/stderr")" = 2

# A stop while standard output waits for a reader that never reads (as
# `quillmoss-run ... | less` does while the user reads): the run ends
# within a moment all the same, with whole blocks and the stop's status,
# and the report's failure is told as any other. The tool's write waits
# with part of its bytes taken, or, the pipe full before it starts, with
# none.
mkfifo "$T/fifo"
stop_waiting() {  # bytes in the pipe before the tool starts
  local name="stop, stdout waiting, $1 bytes before" reader runner pid= status size
  sleep 60 <"$T/fifo" &
  reader=$!
  rm -f "$T/out/Master.txt"
  { head -c "$1" /dev/zero; exec timeout -k 5 20 "$RUN" "$T/in" "$T/out"; } >"$T/fifo" 2>"$T/stderr" &
  runner=$!
  for _ in $(seq 200); do
    pid=$(pgrep -P "$runner")
    [ -n "$pid" ] && grep -q pipe_write "/proc/$pid/wchan" 2>/dev/null && break
    sleep 0.05
  done
  kill -TERM "$pid"
  wait "$runner"
  status=$?
  kill "$reader"
  size=$(stat -c %s "$T/out/Master.txt")
  check "$name: exit" test "$status" = 143
  check "$name: whole blocks" test $((size % ($(stat -c %s "$T/expect") / 4000))) = 0
  check "$name: master" cmp -s "$T/out/Master.txt" <(head -c "$size" "$T/expect")
  check "$name: stderr" test "$(cat "$T/stderr")" = "quillmoss-run: stopped by signal 15; \
the master file holds whole blocks only
quillmoss-run: write error: Interrupted system call"
}
stop_waiting 0
stop_waiting 65536

# Articles whose lines end in LF alone: the master is as ever, and stderr
# notes how many and the first. An article of 1.5 MiB, read in pieces, has
# its one LF past the first.
rm -rf "$T/in" "$T/out"
mkdir "$T/in" "$T/out"
printf 'a\r\n' >"$T/in/a.txt"
timeout -k 5 20 "$RUN" -a yes "$T/in" "$T/out" >/dev/null 2>"$T/stderr"
check "CR LF only: no note" test $? = 0 -a ! -s "$T/stderr"
printf 'b\nc\n' >"$T/in/"$'b\n.txt'
{ head -c $((3 << 19)) /dev/zero | tr '\0' 'z'; printf '\n'; } >"$T/in/c.txt"
timeout -k 5 20 "$RUN" -a yes "$T/in" "$T/out" >/dev/null 2>"$T/stderr"
check "lone LF: exit" test $? = 0
check "lone LF: master" cmp -s "$T/out/Master.txt" <(
  printf '<p>a</p>\r\n\r\n\r\n%%BREAK%%\r\n\r\n<p>b\nc\n</p>\r\n\r\n%%BREAK%%\r\n\r\n<p>'
  head -c $((3 << 19)) /dev/zero | tr '\0' 'z'
  printf '\n</p>\r\n\r\n%%BREAK%%\r\n\r\n')
check "lone LF: note" grep -qxF "quillmoss-run: note: 2 articles hold an LF without a CR before it, the first being $T/in/b\\n.txt" "$T/stderr"
check "lone LF: how to convert" grep -q "only CR LF ends a line.*unix2dos" "$T/stderr"

summary
