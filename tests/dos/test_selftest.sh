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
# shellcheck source=dos_machine.sh
source "$(dirname "$0")/dos_machine.sh"
# shellcheck source=../support/selftest_checks.sh
source "$(dirname "$0")/../support/selftest_checks.sh"
TAB=$'\t'
# DOSBox takes the host's date; QEMU's clock starts on the date it is given.
if [ -n "$FLOPPY" ]; then
    export KESTON_DOS_DATE=2001-02-03
    WHERE="on FreeDOS in QEMU"
else
    KESTON_DOS_DATE=$(date +%Y-%m-%d)
    WHERE="in DOSBox"
fi

fresh_work_folder "$WORK"
mkdir "$WORK/c"
cp "$DOS_BUILD/KTEST.COM" "$WORK/c/"
# The arguments are what the self-test expects: DOS's date, then words split
# by two blanks and a tab.
run_dos "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "KTEST.COM DATE=$KESTON_DOS_DATE alpha  Beta${TAB}gamma"
tr -d '\r' <"$WORK/output.txt"

check_selftest_report KTEST.COM "$WORK/output.txt" "$WORK/code.txt"
# Neither DOSBox nor the FreeDOS floppy loads XMS, so the A20 checks must not
# have been left out.
grep -q $'^PASS a20: the first physical access turns it on\r$' "$WORK/output.txt" ||
    fail "KTEST.COM did not check the A20 line"
grep -q $'^console: line\r$' "$WORK/output.txt" && grep -q $'^ends\r$' "$WORK/output.txt" ||
    fail "console: the text written with \\n line ends is missing"
check_selftest_files "$WORK/c"
finish_checks "KTEST.COM $WHERE, output and files checked from the host"
