#!/bin/sh
# Creates the private Wine prefix once; the null graphics driver lets
# window tests run without a display.
set -e
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
if [ -z "$DISPLAY" ]; then
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
fi
test -f "$WINEPREFIX/system.reg"
