#!/usr/bin/env bash
# Drives quillmoss-run over real folders: the worked example byte for byte,
# and the faults that only a real system can make.
set -u
RUN=$(readlink -f "$1")
T=$(mktemp -d)
chmod 755 "$T"
trap 'chmod -R u+rwX "$T"; rm -rf "$T"' EXIT
. "$(dirname "$0")/check.sh"
fresh() { rm -rf "$T/in" "$T/out"; mkdir -p "$T/in" "$T/out"; chmod 777 "$T/in" "$T/out"; }
# --open hands the master to xdg-open; this one notes what it was given.
mkdir "$T/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\nexit ${FAKE_STATUS:-0}\n' "$T" >"$T/bin/xdg-open"
chmod 755 "$T/bin/xdg-open"
TIMEOUT=$(command -v timeout)

# The worked example, and its output lines.
fresh
printf 'Hello\r\n\r\n   \r\nWorld' >"$T/in/a.txt"
printf 'Line one\r\n' >"$T/in/b.txt"
: >"$T/in/c.txt"
printf '<p>Hello</p>\r\n\r\n\r\n<p>World</p>\r\n\r\n%%BREAK%%\r\n\r\n<p>Line one</p>\r\n\r\n\r\n%%BREAK%%\r\n\r\n' >"$T/expect"
PATH="$T/bin:$PATH" timeout -k 5 20 "$RUN" --open "$T/in/" "$T/out/" >"$T/stdout"
check "worked example exit" test $? = 0
check "worked example opened" cmp -s "$T/opened" <(echo "$T/out/Master.txt")
check "worked example bytes" cmp -s "$T/out/Master.txt" "$T/expect"
check "worked example size" test "$(stat -c %s "$T/out/Master.txt")" = 77
printf '%s\n' "progress: Please wait processing (1/3)..." "progress: Please wait processing (2/3)..." \
  "progress: Please wait processing (3/3)..." "progress: " "open: $T/out/Master.txt" >"$T/lines"
check "worked example lines" cmp -s "$T/stdout" "$T/lines"

# A second run answered No appends; cancel leaves it; the prompt is shown.
timeout -k 5 20 "$RUN" --answer no "$T/in/" "$T/out/" >"$T/stdout"
check "append exit" test $? = 0
check "append bytes" cmp -s "$T/out/Master.txt" <(cat "$T/expect" "$T/expect")
check "prompt line" grep -qxF "message: Master File $T/out/Master.txt already exists\r\nDo you wish to overwrite the file?\r\n\r\n1) Click YES to overwrite the Master file.\r\n2) Click NO to append to the Master file.\r\n3) Click CANCEL to cancel the process." "$T/stdout"
check "answer line" grep -qx "answer: No" "$T/stdout"
timeout -k 5 20 "$RUN" "$T/in/" "$T/out/" >"$T/stdout" 2>"$T/stderr"
check "cancel exit" test $? = 1
check "cancel answer" grep -qx "answer: Cancel" "$T/stdout"
timeout -k 5 20 "$RUN" "$T/nowhere/" "$T/out/" >"$T/stdout"
check "bad input exit" test $? = 1
check "bad input message" grep -qx "message: Incorrect Input Folder entered." "$T/stdout"

# When the desktop cannot open the master, stderr says why and the run
# still counts as complete.
rm -f "$T/opened"
FAKE_STATUS=3 PATH="$T/bin:$PATH" timeout -k 5 20 "$RUN" -a yes --open "$T/in/" "$T/out/" >"$T/stdout" 2>"$T/stderr"
check "open fails exit" test $? = 0
check "open fails opened" test -s "$T/opened"
check "open fails message" grep -qxF "quillmoss-run: cannot open $T/out/Master.txt: xdg-open exited with status 3" "$T/stderr"
check "open fails line" grep -qxF "open: $T/out/Master.txt" "$T/stdout"
PATH="$T/nobin" "$TIMEOUT" -k 5 20 "$RUN" -a yes --open "$T/in/" "$T/out/" >"$T/stdout" 2>"$T/stderr"
check "no xdg-open exit" test $? = 0
check "no xdg-open message" grep -qxF "quillmoss-run: cannot open $T/out/Master.txt: xdg-open: No such file or directory" "$T/stderr"

# A relative master path that starts with '-' reaches xdg-open as a path.
rm -f "$T/opened"; rm -rf "$T/-out"; mkdir "$T/-out"
(cd "$T" && PATH="$T/bin:$PATH" timeout -k 5 20 "$RUN" --open in/ -- -out/ >/dev/null)
check "dash path opened" cmp -s "$T/opened" <(echo "./-out/Master.txt")

# The master is a link to a full disk.
fresh
printf 'x' >"$T/in/a.txt"
ln -s /dev/full "$T/out/Master.txt"
timeout -k 5 20 "$RUN" --answer no "$T/in/" "$T/out/" >"$T/stdout"
check "full disk exit" test $? = 2
check "full disk message" grep -qxF "message: Could not write the master file\r\n$T/out/Master.txt\r\nNo space left on device\r\n\r\nThe run stopped at article 1 of 1. The master file holds the articles before it." "$T/stdout"

# A file size limit makes the write come up short: the master keeps whole
# blocks only.
fresh
head -c 600 /dev/zero | tr '\0' 'a' >"$T/in/a.txt"
head -c 3000 /dev/zero | tr '\0' 'b' >"$T/in/b.txt"
(trap '' XFSZ; ulimit -f 2; exec timeout -k 5 20 "$RUN" "$T/in/" "$T/out/") >"$T/stdout"
check "size limit exit" test $? = 2
check "size limit message" grep -qxF "message: Could not write the master file\r\n$T/out/Master.txt\r\nFile too large\r\n\r\nThe run stopped at article 2 of 2. The master file holds the articles before it." "$T/stdout"
check "size limit keeps the first block" test "$(stat -c %s "$T/out/Master.txt")" = $((600 + 9 + 13))

# An article that the user may not read.
fresh
printf 'x' >"$T/in/a.txt"
printf 'y' >"$T/in/b.txt"
printf 'z' >"$T/in/c.txt"
chmod 000 "$T/in/b.txt"
# chmod 000 keeps a user out; root reads anything, so root runs the tool
# as nobody.
unreadable=()
[ "$(id -u)" = 0 ] && unreadable=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if [ "${#unreadable[@]}" = 0 ] || command -v setpriv >/dev/null; then
  timeout -k 5 20 "${unreadable[@]}" "$RUN" "$T/in/" "$T/out/" >"$T/stdout"
  check "unreadable exit" test $? = 2
  check "unreadable message" grep -qxF "message: Could not read the article\r\n$T/in/b.txt\r\nPermission denied\r\n\r\nThe run stopped at article 2 of 3. The master file holds the articles before it." "$T/stdout"
  check "unreadable keeps earlier blocks" cmp -s "$T/out/Master.txt" <(printf '<p>x</p>\r\n\r\n%%BREAK%%\r\n\r\n')
else
  echo "skipped: unreadable article (root needs setpriv to drop its rights)"
fi

# A FIFO with an article's name is never opened.
fresh
printf 'x' >"$T/in/a.txt"
mkfifo "$T/in/x.txt"
timeout -k 5 20 "$RUN" "$T/in/" "$T/out/" >"$T/stdout"
check "fifo exit" test $? = 0
check "fifo master" cmp -s "$T/out/Master.txt" <(printf '<p>x</p>\r\n\r\n%%BREAK%%\r\n\r\n')

# Articles ten times larger than the memory that the run may address: one
# of short lines, blank lines and spaces, and one line with no break at all.
# A sanitized build reserves far more address space than the cap, so it
# leaves this out.
if [ -z "${QM_SANITIZED:-}" ]; then
fresh
units=$((5 << 20))
yes $'a b\r\n   \r\n\r\n\txyz \r' | head -n $((4 * units)) >"$T/in/a.txt"
head -c $((64 << 20)) /dev/zero | tr '\0' x >"$T/in/b.txt"
(ulimit -v 16384; exec timeout -k 5 60 "$RUN" "$T/in/" "$T/out/") >"$T/stdout"
check "capped memory exit" test $? = 0
check "capped memory bytes" cmp -s "$T/out/Master.txt" <(
  yes $'<p>a b</p>\r\n\r\n\r\n<p>\txyz </p>\r' | head -n $((4 * units))
  printf '\r\n\r\n%%BREAK%%\r\n\r\n<p>'
  head -c $((64 << 20)) /dev/zero | tr '\0' x
  printf '</p>\r\n\r\n%%BREAK%%\r\n\r\n'
)
fi

# SIGINT, SIGTERM or SIGHUP in the middle of an article: the master is cut
# back to its length before that article, one line on stderr says so, and
# the status is 128 + the signal's number. strace slows each write down so
# that the signal arrives while the article goes out. Without job control a
# background job starts with SIGINT ignored, as nohup starts one with
# SIGHUP ignored: such a signal stays ignored, and the run completes.
stopped_run() {  # signal; -m for job control or +m; what happens just before the signal
  local before=${3:-}
  fresh
  printf 'x' >"$T/in/a.txt"
  yes 'a line of an article' | head -c $((6 << 20)) >"$T/in/b.txt"
  printf 'old' >"$T/out/Master.txt"
  set $2
  # LeakSanitizer cannot work under ptrace; the other checks stay.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    strace -f -o /dev/null -e trace=write -e inject=write:delay_exit=200000 \
    "$RUN" -a append "$T/in/" "$T/out/" >"$T/stdout" 2>"$T/stderr" &
  tracer=$!
  set +m
  local pid=
  for _ in $(seq 200); do
    pid=$(pgrep -P "$tracer" || true)
    # a's block is out, and b's first output after it.
    [ -n "$pid" ] && [ "$(stat -c %s "$T/out/Master.txt")" -gt 28 ] && break
    sleep 0.05
  done
  $before
  [ -n "$pid" ] && kill -s "$1" "$pid"
  wait "$tracer"
}
# Another program cuts the master short while b goes to it.
shorten() { truncate -s 10 "$T/out/Master.txt"; }
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  for sig in INT TERM HUP; do
    stopped_run "$sig" -m
    status=$?
    num=$(kill -l "$sig")
    check "SIG$sig status" test "$status" = $((128 + num))
    check "SIG$sig keeps whole blocks" cmp -s "$T/out/Master.txt" <(printf 'old<p>x</p>\r\n\r\n%%BREAK%%\r\n\r\n')
    check "SIG$sig line" cmp -s "$T/stderr" <(echo "quillmoss-run: stopped by signal $num; the master file holds whole blocks only")
  done
  stopped_run INT +m
  check "ignored SIGINT status" test $? = 0
  check "ignored SIGINT master" test "$(stat -c %s "$T/out/Master.txt")" -gt $((6 << 20))
  # No length before the article can be told any more: the master is left
  # as the other program made it, and stderr says what is true.
  stopped_run TERM -m shorten
  check "shortened master status" test $? = 143
  check "shortened master kept" cmp -s <(head -c 10 "$T/out/Master.txt") <(printf 'old<p>x</p')
  check "shortened master line" cmp -s "$T/stderr" <(echo "quillmoss-run: stopped by signal 15; the master file was \
changed by another program; its end may hold a partial block")

  # A stop while a folder without articles is listed (each listing slowed
  # down): no article sees it, yet the run stops, opens nothing and says so.
  fresh
  rm -f "$T/opened"
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 PATH="$T/bin:$PATH" \
    strace -f -o /dev/null -e trace=getdents64 -e inject=getdents64:delay_exit=300000 \
    "$RUN" --open "$T/in/" "$T/out/" >"$T/stdout" 2>"$T/stderr" &
  tracer=$!
  for _ in $(seq 200); do
    pid=$(pgrep -P "$tracer" || true)
    # Its handler for SIGTERM (bit 14) is in place.
    [ -n "$pid" ] && mask=$(awk '/^SigCgt/ {print $2}' "/proc/$pid/status" 2>/dev/null) &&
      [ $((0x${mask:-0} >> 14 & 1)) = 1 ] && break
    sleep 0.05
  done
  kill -TERM "$pid"
  wait "$tracer"
  check "empty folder stop status" test $? = 143
  check "empty folder stop opens nothing" test ! -e "$T/opened"
  check "empty folder stop line" grep -qx "quillmoss-run: stopped by signal 15; .*" "$T/stderr"
else
  echo "skipped: signals in the middle of an article (needs strace)"
fi
rm -rf "$T/in" "$T/out"

summary
