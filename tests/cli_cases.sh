#!/usr/bin/env bash
# quillmoss-run's command line: a table of arguments with the exit status,
# standard output and standard error each must give, and the master file
# each run leaves. Runs in both trees; the Windows one passes Wine as the
# runner. Folders are relative, so the same table serves both.
#   cli_cases.sh TOOL [RUNNER...]
set -u
TOOL=$(readlink -f "$1")
shift
RUNNER=("$@")
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/check.sh"
cd "$T" || exit 1
TRY="Try 'quillmoss-run --help' for more information."

# t STATUS STDOUT STDERR ARGS...
# STDOUT and STDERR are the whole stream with CRs dropped, or ~REGEX, which
# one line must match. A usage error (64) adds the Try line to STDERR.
t() {
  local status=$1 want_out=$2 want_err=$3 got rc
  shift 3
  [ "$status" = 64 ] && want_err+=$'\n'"$TRY"
  "${RUNNER[@]}" "$TOOL" "$@" >out.txt 2>err.txt
  rc=$?
  local problems=()
  [ "$rc" = "$status" ] || problems+=("exit status $rc, not $status")
  for stream in out err; do
    local want
    [ $stream = out ] && want=$want_out || want=$want_err
    got=$(tr -d '\r' <$stream.txt)
    if [[ $want == "~"* ]]; then
      grep -qE -- "${want:1}" <<<"$got" || problems+=("no line of std$stream matches ${want:1}")
    elif [ "$got" != "$want" ]; then
      problems+=("std$stream is [$got], not [$want]")
    fi
  done
  if [ ${#problems[@]} = 0 ]; then pass; else fail "quillmoss-run $*" "${problems[@]}"; fi
}

# master FILE PRINTF-FORMAT: the master file holds exactly these bytes.
master() {
  check "$1 is not as expected after the run above" cmp -s "$1" <(printf "$2")
}

USAGE='~^Usage: quillmoss-run \[OPTION\]\.\.\. INPUT_FOLDER TARGET_FOLDER$'
VERSION='~^quillmoss-run \(Quillmoss\) [0-9]+\.[0-9]+\.[0-9]+$'

# Help and version, wherever they stand; -h is never a folder.
t 0 "$USAGE" '' --help
t 0 "$USAGE" '' -h
t 0 "$USAGE" '' -h out
t 0 "$USAGE" '' in out --help
t 0 "$VERSION" '' --version
t 0 "$VERSION" '' -V
t 0 "$VERSION" '' --vers
# The help names every option and says what an existing master meets.
for want in '--master=NAME' '--separator=TEXT' '--answer=ANSWER' '--open' '--version' \
  'Without --answer an existing master file is left' '^  progress: ' '^  64  the command line was wrong'; do
  t 0 "~$want" '' --help
done

# The statuses of a stop, as the platform names its requests.
if [ ${#RUNNER[@]} -gt 0 ]; then
  for want in '^  130  Ctrl\+C stopped the run$' '^  149  Ctrl\+Break stopped the run$' '^  143  closing the console'; do
    t 0 "~$want" '' --help
  done
  # cmd's "in\" out\ arrives as one argument, in" out\ : standard error
  # says why, and how to write it.
  HINT=$(cat <<'END'
~^quillmoss-run: note: in 'in" out[\]' a backslash just before a closing quote kept that quote, .*\("in"\) or with it doubled \("in[\][\]"\)$
END
  )
  t 64 '' "$HINT" 'in" out\'
else
  t 0 '~^  128\+N  SIGINT, SIGTERM or SIGHUP' '' --help
fi

# Usage errors: nothing on standard output, the problem on standard error.
t 64 '' "quillmoss-run: unrecognized option '--bogus'" --bogus in out
t 64 '' "quillmoss-run: unrecognized option '--bogus=1'" in --bogus=1 out
t 64 '' "quillmoss-run: invalid option -- 'x'" -x in out
t 64 '' "quillmoss-run: option '--master' requires an argument" in out --master
t 64 '' "quillmoss-run: option requires an argument -- 'm'" in out -m
t 64 '' "quillmoss-run: option '--open' doesn't allow an argument" --open=yes in out
t 64 '' "quillmoss-run: invalid argument 'maybe' for '--answer'; valid arguments are yes, overwrite, no, append, cancel" \
  --answer maybe in out
t 64 '' "quillmoss-run: missing INPUT_FOLDER and TARGET_FOLDER"
t 64 '' "quillmoss-run: missing TARGET_FOLDER after 'in'" in
t 64 '' "quillmoss-run: extra operand 'x'" in out x
t 64 '' "quillmoss-run: missing TARGET_FOLDER after '--help'" -- --help

# Runs over real folders.
mkdir in out ./-h
printf 'x' >in/a.txt
printf 'y' >in/b.txt
printf 'z' >./-h/c.txt
X='<p>x</p>\r\n\r\n%%BREAK%%\r\n\r\n'
Y='<p>y</p>\r\n\r\n%%BREAK%%\r\n\r\n'
RAN=$'progress: Please wait processing (1/2)...\nprogress: Please wait processing (2/2)...\nprogress: '
# The Windows build writes out\Master.txt, its backslash escaped.
ASKED='~^message: Master File out(/|\\\\)Master\.txt already exists\\r\\nDo you wish to overwrite the file\?\\r\\n\\r\\n1\) '

t 0 "$RAN" '' in out
master out/Master.txt "$X$Y"
# An existing master without --answer: the prompt is printed, answered
# Cancel, standard error says why, and the file is left as it was.
CANCELLED="quillmoss-run: the master file exists; cancelled, as no --answer was given"
t 1 "$ASKED" "$CANCELLED" in out
t 1 '~^answer: Cancel$' "$CANCELLED" in out
t 1 '~^answer: Cancel$' '' --answer=cancel in out
master out/Master.txt "$X$Y"
t 0 '~^answer: No$' '' --answer=append in out
master out/Master.txt "$X$Y$X$Y"
t 0 '~^answer: Yes$' '' -a overwrite in out
master out/Master.txt "$X$Y"
t 0 '~^answer: No$' '' in out --answer no
t 0 '~^answer: Yes$' '' in out -ayes
master out/Master.txt "$X$Y"

# Values joined by =, given apart, or joined to a short option; options
# after the folders.
t 0 "$RAN" '' --master=One.txt in out
master out/One.txt "$X$Y"
t 0 "$RAN" '' --master Two.txt --separator=END in out
master out/Two.txt '<p>x</p>\r\n\r\nEND\r\n\r\n<p>y</p>\r\n\r\nEND\r\n\r\n'
t 0 "$RAN" '' in out -mThree.txt -s ''
master out/Three.txt "$X$Y"
t 0 "$RAN" '' in out --mas=Four.txt
master out/Four.txt "$X$Y"
# After --, a folder may start with a dash.
t 0 $'progress: Please wait processing (1/1)...\nprogress: ' '' -m Five.txt -- -h out
master out/Five.txt '<p>z</p>\r\n\r\n%%BREAK%%\r\n\r\n'

# Articles named in any script beside ASCII ones: every one is merged, in
# name order without regard to case; the Windows tool lists them through
# the wide API whatever the code page.
mkdir names
printf 'a' >names/a.txt
printf 'ru' >names/Привет.txt
printf 'pl' >names/Łódź.txt
printf 'e' >names/😀.txt
printf 'z' >names/Z.txt
LANG=C.UTF-8 LC_ALL=C.UTF-8 t 0 '~^progress: Please wait processing \(5/5\)\.\.\.$' '' -m Names.txt names out
B='\r\n\r\n%%BREAK%%\r\n\r\n'
master out/Names.txt "<p>a</p>$B<p>z</p>$B<p>pl</p>$B<p>ru</p>$B<p>e</p>$B"

# Windows: every argument arrives as it was given. Folders and masters in
# any script, each beside its best-fit twin (Łódź / Lódz), merge their
# own folder into their own master; a fullwidth hyphen (U+FF0D) does not
# make an option, nor a fullwidth quote (U+FF02) split an argument.
if [ ${#RUNNER[@]} -gt 0 ]; then
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  mkdir scripts
  n=0
  for f in 'Łódź in' 'Lódz in' 'Привет' '東京' '😀' '－m' 'q＂ x'; do
    n=$((n + 1))
    mkdir "scripts/$f"
    printf "f$n" >"scripts/$f/a.txt"
    t 0 '~^progress: Please wait processing \(1/1\)\.\.\.$' '' -a yes "scripts/$f" out
    master out/Master.txt "<p>f$n</p>$B"
  done
  # A folder that starts with the fullwidth hyphen is an operand.
  mkdir ./－m
  printf 'h' >./－m/a.txt
  t 0 '~^progress: Please wait processing \(1/1\)\.\.\.$' '' -a yes －m out
  master out/Master.txt "<p>h</p>$B"
  printf 'twin' >out/Lódz.txt
  for m in 'Łódź.txt' 'Ｍａｓｔｅｒ.txt' 'Привет.txt' '東京.txt' '😀.txt' '－a.txt' 'Ｍ＂ q.txt'; do
    t 0 '~^progress: ' '' -m "$m" in out
    master "out/$m" "$X$Y"
    t 0 '~^answer: No$' '' -a no -m "$m" in out
    master "out/$m" "$X$Y$X$Y"
  done
  master out/Lódz.txt 'twin'
  master out/Master.txt "<p>h</p>$B"
  # Output in the code page shows a "?" for each letter it lacks.
  t 1 '~^message: Master File out\\\\\?\?\?\?\?\?\.txt already exists' \
    "quillmoss-run: the master file exists; cancelled, as no --answer was given" -m 'Привет.txt' in out
fi

# Folder checks end the run with status 1; the failure also reaches
# standard error.
t 1 $'message: Incorrect Input Folder entered.\nanswer: OK' 'quillmoss-run: Incorrect Input Folder entered.' \
  nowhere out
t 1 $'message: Incorrect Target Folder entered.\nanswer: OK' 'quillmoss-run: Incorrect Target Folder entered.' \
  in nowhere

# Standard output on a full disk: every block still reaches the master,
# and once the run has ended standard error names the write error.
"${RUNNER[@]}" "$TOOL" -m Full.txt in out >/dev/full 2>err.txt
rc=$?
if [ $rc = 3 ] && [ "$(tr -d '\r' <err.txt)" = "quillmoss-run: write error: No space left on device" ]; then
  pass
else
  fail "quillmoss-run in out >/dev/full gave status $rc and [$(cat err.txt)]"
fi
master out/Full.txt "$X$Y"

summary
