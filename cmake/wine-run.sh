#!/bin/sh
# Runs a Windows program under Wine in the build tree's private prefix.
: "${WINEPREFIX:=${QM_WINEPREFIX:-$HOME/.quillmoss-wine}}"
export WINEPREFIX
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
