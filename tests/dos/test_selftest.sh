#!/usr/bin/env bash
# KTEST.COM, the self-test of the DOS runtime and platform backend, in DOSBox
# or, given the FreeDOS floppy, on FreeDOS in QEMU: every check it prints
# must pass and its exit code must be 0. From the host side this also checks
# what DOS alone cannot see: the redirected output has CR LF line ends and no
# bare LF, and the files the self-test writes through the platform, through
# the core's text writer and as the address log hold exactly the expected
# bytes.
# usage: test_selftest.sh DOS_BUILD_DIR WORK_DIR [FREEDOS_FLOPPY]
set -euo pipefail
if [ $# -ne 2 ] && [ $# -ne 3 ]; then
    echo "usage: $0 DOS_BUILD_DIR WORK_DIR [FREEDOS_FLOPPY]" >&2
    exit 2
fi
DOS_BUILD=$1
WORK=$2
FLOPPY=${3:-}
HERE=$(cd "$(dirname "$0")" && pwd)
TAB=$'\t'
# DOSBox takes the host's date; QEMU's clock starts on the date it is given.
if [ -n "$FLOPPY" ]; then
    export KESTON_DOS_DATE=2001-02-03
    WHERE="on FreeDOS in QEMU"
else
    KESTON_DOS_DATE=$(date +%Y-%m-%d)
    WHERE="in DOSBox"
fi
run_dos() {
    if [ -n "$FLOPPY" ]; then
        "$HERE/run_in_freedos.sh" "$FLOPPY" "$@"
    else
        "$HERE/run_in_dosbox.sh" "$@"
    fi
}

rm -rf "$WORK"
mkdir -p "$WORK/c"
cp "$DOS_BUILD/KTEST.COM" "$WORK/c/"
# The arguments are what the self-test expects: DOS's date, then words split
# by two blanks and a tab.
run_dos "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "KTEST.COM DATE=$KESTON_DOS_DATE alpha  Beta${TAB}gamma"
tr -d '\r' <"$WORK/output.txt"

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

code=$(cat "$WORK/code.txt")
[ "$code" = 0 ] || fail "KTEST.COM exit code $code, expected 0"
grep -q $'^KTEST: all checks passed\r$' "$WORK/output.txt" || fail "KTEST.COM did not report all checks passed"
grep -q '^FAIL' "$WORK/output.txt" && fail "KTEST.COM reported failed checks"
# Neither DOSBox nor the FreeDOS floppy loads XMS, so the A20 checks must not
# have been left out.
grep -q $'^PASS a20: the first physical access turns it on\r$' "$WORK/output.txt" ||
    fail "KTEST.COM did not check the A20 line"
if LC_ALL=C grep -q $'[^\r]$' "$WORK/output.txt" || [ "$(head -c 1 "$WORK/output.txt")" = $'\n' ]; then
    fail "console: a line of the output does not end with CR LF"
fi
grep -q $'^console: line\r$' "$WORK/output.txt" && grep -q $'^ends\r$' "$WORK/output.txt" ||
    fail "console: the text written with \\n line ends is missing"
printf 'LINE ONE\r\nLINE TWO\r\n\x1a' | cmp -s - "$WORK/c/KTEST.TXT" ||
    fail "files: KTEST.TXT on the host does not hold the bytes written"
printf 'FIRST LINE\r\nSECOND\r\nNUMBER 42\r\n' | cmp -s - "$WORK/c/KTEXT.TXT" ||
    fail "text files: KTEXT.TXT on the host does not hold CR LF lines"
[ -f "$WORK/c/KTESTNEW.TXT" ] && [ ! -s "$WORK/c/KTESTNEW.TXT" ] ||
    fail "files: KTESTNEW.TXT on the host is missing or not empty"
# The address log's files: the log put back from its backup, the file planted
# under the first temporary name as it was, no backup or temporary left.
log=$(find "$WORK/c" -maxdepth 1 -iname EELOG.DAT)
planted=$(find "$WORK/c" -maxdepth 1 -iname 'EELOG.$0')
[ -n "$log" ] && printf 'KEPT\r\n' | cmp -s - "$log" || fail "address log: EELOG.DAT on the host is not the log put back"
[ -n "$planted" ] && printf 'THEIRS\r\n' | cmp -s - "$planted" || fail "address log: EELOG.\$0 was changed"
[ -z "$(find "$WORK/c" -maxdepth 1 \( -iname 'EELOG.$BK' -o -iname 'EELOG.$1' \))" ] ||
    fail "address log: a backup or temporary was left behind"
[ "$failed" -eq 0 ] && echo "PASS KTEST.COM $WHERE, output and files checked from the host"
exit "$failed"
