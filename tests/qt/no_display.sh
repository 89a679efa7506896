#!/usr/bin/env bash
# The window program's start. Without a display: one line on standard
# error that names the display, and status 1, where Qt would abort. With
# its standard descriptors closed: it holds them with the null device, so
# that Qt's log lines never reach the stop pipe, which would take them for
# a signal and end the window at once.
#   no_display.sh PROGRAM
set -u
program=$1
. "$(dirname "$0")/../check.sh"
# run WANT-REGEX ENV...: the program under exactly these display variables.
run() {
  local want=$1 err rc
  shift
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout -k 5 20 "$program" 2>&1 >/dev/null)
  rc=$?
  if [ "$rc" != 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] || ! grep -qE -- "$want" <<<"$err"; then
    fail "$* gave status $rc and [$err]"
  else
    pass
  fi
}
# A display number with no server behind it.
n=4711
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
run '^quillmoss: no display: neither DISPLAY nor WAYLAND_DISPLAY is set'
run "^quillmoss: cannot open display ':$n'" DISPLAY=":$n"
run "^quillmoss: cannot open display ':$n'" DISPLAY=":$n" QT_QPA_PLATFORM=xcb
run '^quillmoss: no display: DISPLAY is not set' QT_QPA_PLATFORM=xcb
# WAYLAND_DISPLAY left over from a session whose compositor is gone.
run "^quillmoss: no display: the Wayland display 'wayland-$n' does not answer and DISPLAY is not set" \
  WAYLAND_DISPLAY="wayland-$n" XDG_RUNTIME_DIR=/tmp
run "^quillmoss: cannot open display ':$n'" WAYLAND_DISPLAY="/tmp/wayland-$n" DISPLAY=":$n"

# Closed descriptors: the window runs until a signal ends it, 128 + 15.
QT_LOGGING_RULES='qt.qpa.*=true' QT_QPA_PLATFORM=offscreen timeout -k 5 20 "$program" 0<&- 1>&- 2>&- &
runner=$!
sleep 2
pid=$(pgrep -P "$runner")
[ -n "$pid" ] && kill -TERM "$pid"
wait "$runner"
rc=$?
if [ -z "$pid" ] || [ "$rc" != 143 ]; then
  fail "started with 0 to 2 closed, the window ${pid:+ran}${pid:-was gone at once}; status $rc"
else
  pass
fi
summary
