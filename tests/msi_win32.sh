#!/usr/bin/env bash
# The Windows installer under Wine: its summary; a per-user install with
# files byte for byte the zip's, the Start-menu shortcut and the entry in
# "Apps & features"; the installed tool's version and a merge with it; a
# second install that adds nothing; an upgrade over an older version and a
# refused downgrade; removal that leaves nothing; and the per-machine
# install on request.
#   msi_win32.sh MSI OLDER_MSI ZIP ICON VERSION PUBLISHER URL RUNNER
set -uo pipefail
msi=$(readlink -f "$1") older=$(readlink -f "$2") zip=$(readlink -f "$3") icon=$4
version=$5 publisher=$6 url=$7 runner=$8
export WINEPREFIX=$QM_WINEPREFIX
# No menu entries on the Linux desktop for the shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cd "$T" || exit 1
fail=0
bad() {
  echo "FAILED: $*"
  fail=1
}
wine() { sh "$runner" "$@"; }
msiexec() { wine msiexec "$@" /qn; }

user=$WINEPREFIX/drive_c/users/$(id -un)
dir=$user/AppData/Local/Programs/Quillmoss
machine_dir=$WINEPREFIX/drive_c/Program\ Files/Quillmoss
link=$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Quillmoss.lnk
cp "$msi" new.msi
cp "$older" old.msi

# entries: "CODE|NAME|VERSION|PUBLISHER|URL" for every uninstall entry named
# Quillmoss, in the user's and the machine's hive.
entries() {
  for hive in HKCU HKLM; do
    wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null
  done | tr -d '\r' | awk '
    /^HKEY_/ { if (name == "Quillmoss") print code "|" name "|" ver "|" pub "|" url
               n = split($0, p, "\\"); code = p[n]; name = ver = pub = url = "" }
    $1 == "DisplayName" { name = $3 } $1 == "DisplayVersion" { ver = $3 }
    $1 == "Publisher" { sub(/^ *Publisher +REG_SZ +/, ""); pub = $0 }
    $1 == "URLInfoAbout" { url = $3 }
    END { if (name == "Quillmoss") print code "|" name "|" ver "|" pub "|" url }'
}
# nothing_left WHERE: no file, shortcut, folder or entry of Quillmoss.
nothing_left() {
  [ -e "$dir" ] && bad "$1: $dir is left"
  [ -e "$machine_dir" ] && bad "$1: $machine_dir is left"
  [ -e "$link" ] && bad "$1: the shortcut is left"
  [ -z "$(entries)" ] || bad "$1: an uninstall entry is left: $(entries)"
  local kept
  kept=$(find "$user/AppData" "$WINEPREFIX/drive_c/windows/Installer" -iname '*quillmoss*' -o -iname "*$code*")
  [ -z "$kept" ] || bad "$1: files are left: $kept"
  wine reg query 'HKCU\Software\Quillmoss' >/dev/null 2>&1 && bad "$1: the key HKCU\\Software\\Quillmoss is left"
}

# The summary: an installation database for Intel by the publisher, which
# needs no elevation (word count bit 3), and no ALLUSERS of its own.
msiinfo suminfo new.msi | tr -d '\r' >summary
for want in "Title: Installation Database" "Subject: Quillmoss" "Author: $publisher" "Template: Intel;1033"; do
  grep -qxF "$want" summary || bad "the summary lacks \"$want\": $(cat summary)"
done
words=$(sed -n 's/^Source: \([0-9]*\) .*/\1/p' summary)
[ -n "$words" ] && [ $((words & 8)) = 8 ] || bad "the package asks for elevation (word count ${words:-none})"
msiinfo export new.msi Property | tr -d '\r' >properties
grep -q '^ALLUSERS' properties && bad "the package sets ALLUSERS: it would not install per user"
grep -qxF "ProductVersion	$version" properties || bad "the product version is not $version"
code=$(sed -n 's/^ProductCode\t//p' properties)
msiinfo export new.msi LaunchCondition | grep -qF "A newer version of Quillmoss is already installed." ||
  bad "the package has no downgrade message"
msiinfo tables new.msi | grep -qx Environment && bad "the package changes the environment (the PATH)"

# A leftover of an earlier run that failed half-way goes first.
for m in new.msi old.msi; do msiexec /x $m >/dev/null 2>&1; msiexec /x $m ALLUSERS=1 >/dev/null 2>&1; done

# The older version, then this one over it.
msiexec /i old.msi || bad "the older package does not install"
old_code=$(entries | cut -d'|' -f1)
[ -n "$old_code" ] && [ "$old_code" != "$code" ] || bad "the older package's entry is missing or has this one's product code"
msiexec /i new.msi || bad "msiexec /i exits with $?"
[ "$(entries)" = "$code|Quillmoss|$version|$publisher|$url" ] ||
  bad "the uninstall entries are [$(entries)], not one for $code at $version by $publisher, $url"

# The files are the zip's.
mkdir zip && (cd zip && python3 -m zipfile -e "$zip" .) || bad "cannot unpack the zip"
zipped=(zip/*/*)
[ "$(ls "$dir" 2>/dev/null | sort)" = "$(cd zip/* && ls | sort)" ] ||
  bad "the folder holds [$(ls "$dir" | tr '\n' ' ')], the zip [$(ls zip/* | tr '\n' ' ')]"
for f in "${zipped[@]}"; do
  cmp -s "$f" "$dir/$(basename "$f")" || bad "$(basename "$f") is not the zip's"
done

# The shortcut starts quillmoss.exe in its folder, with the program's icon.
winpath='C:\users\'$(id -un)'\AppData\Local\Programs\Quillmoss\quillmoss.exe'
if [ -f "$link" ]; then
  strings -a "$link" | grep -qxF "$winpath" || bad "the shortcut does not point at $winpath"
  # The string's length may show as a letter before the drive.
  shortcut_icon=$(strings -a -el "$link" | grep -io 'C:\\.*\.ico$' | head -n1)
  shortcut_icon=$WINEPREFIX/drive_c/$(tr '\\' '/' <<<"${shortcut_icon#C:\\}")
  cmp -s "$shortcut_icon" "$icon" || bad "the shortcut's icon is not the program's"
else
  bad "no Start-menu shortcut"
fi
# The entry's icon: the product icon the installer keeps for it.
product_icon=$(wine reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *ProductIcon *REG_SZ *//p' | grep -F "$code")
product_icon=$WINEPREFIX/drive_c/$(tr '\\' '/' <<<"${product_icon#C:\\}")
cmp -s "$product_icon" "$icon" || bad "the entry's icon is not the program's"

# The installed tool: its version, and a merge of two articles.
got=$(wine "$dir/quillmoss-run.exe" --version | tr -d '\r' | head -n1)
[ "$got" = "quillmoss-run (Quillmoss) $version" ] || bad "the installed tool says [$got]"
mkdir in out
printf 'one' >in/a.txt
printf 'two' >in/b.txt
wine "$dir/quillmoss-run.exe" in out >/dev/null || bad "the installed tool fails a merge"
cmp -s out/Master.txt <(printf '<p>one</p>\r\n\r\n%%BREAK%%\r\n\r\n<p>two</p>\r\n\r\n%%BREAK%%\r\n\r\n') ||
  bad "the installed tool's master is [$(cat -A out/Master.txt 2>&1)]"

# Installing again changes nothing and adds nothing.
msiexec /i new.msi || bad "a second install exits with $?"
[ "$(entries | wc -l)" = 1 ] || bad "a second install leaves [$(entries)]"
[ "$(ls "$(dirname "$link")" | grep -ci quillmoss)" = 1 ] || bad "a second install adds a shortcut"
[ "$(ls "$dir" | wc -l)" = 4 ] || bad "a second install leaves [$(ls "$dir")]"

# An older version does not install over this one.
msiexec /i old.msi && bad "the older package installs over the newer one"
[ "$(entries | cut -d'|' -f1,3)" = "$code|$version" ] || bad "the refused downgrade leaves [$(entries)]"

msiexec /x new.msi || bad "msiexec /x exits with $?"
nothing_left "after removal"

# For every user: Program Files, then removal with the same property.
msiexec /i new.msi ALLUSERS=1 || bad "the per-machine install exits with $?"
[ -f "$machine_dir/quillmoss.exe" ] || bad "ALLUSERS=1 does not install into Program Files"
[ -e "$dir" ] && bad "ALLUSERS=1 installs into the user's folder"
msiexec /x new.msi ALLUSERS=1 || bad "the per-machine removal exits with $?"
nothing_left "after the per-machine removal"

[ $fail = 0 ] && echo "installer ok: $(basename "$msi"), $(stat -c %s "$msi") bytes; zip $(stat -c %s "$zip") bytes"
exit $fail
