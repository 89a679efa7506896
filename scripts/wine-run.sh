#!/bin/sh
# Runs a Windows program under Wine in the build tree's private prefix.
# Wine puts non-ASCII names into Unix file names only under a UTF-8
# locale: the user's, when it is one, or else C.UTF-8, which glibc always
# has (a fresh machine sets no locale at all).
case "$(locale charmap 2>/dev/null)" in
  UTF-8) ;;
  *) export LC_ALL=C.UTF-8 LANG=C.UTF-8 ;;
esac
: "${WINEPREFIX:=${QM_WINEPREFIX:-$HOME/.quillmoss-wine}}"
export WINEPREFIX
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
