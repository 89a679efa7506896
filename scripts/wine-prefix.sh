#!/bin/sh
# Creates a private Wine prefix once, with Wine's own fonts (Tahoma among
# them) where this Wine does not find them by itself. Without a display the
# null graphics driver lets window tests run.
set -e
# The locale the tests and benchmarks run Wine under (see wine-run.sh).
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "making the Wine prefix $WINEPREFIX (about a minute)"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d "$fonts" ]; then
  for f in /usr/share/wine/fonts/*.ttf; do
    [ -f "$f" ] && cp -n "$f" "$fonts/"
  done
fi
if [ -z "$DISPLAY" ]; then
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
else
  wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null 2>&1 || true
fi
# A prefix for a larger screen: QM_WINE_DPI dots per inch in place of 96.
if [ -n "$QM_WINE_DPI" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$QM_WINE_DPI" /f >/dev/null 2>&1
  wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$QM_WINE_DPI" /f >/dev/null 2>&1
fi
wineserver -w
test -f "$WINEPREFIX/system.reg"
