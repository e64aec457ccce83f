#!/usr/bin/env bash
# KESTON.COM on a command line longer than the 126 characters a command tail
# holds, on FreeDOS in QEMU. LONGLINE.COM starts it the ways DOS shells pass
# such a line: the tail's first 126 characters with the whole line in
# CMDLINE, the same without CMDLINE, and with a CMDLINE that another command
# left behind. The KESTON.COM given is built for QEMU's edu device, so the run
# lists an adapter and parses its line. The line selects nothing, and its
# first 126 characters end at a word's end: a run on the cut tail alone would
# end at once with 0. Its last switch, -EXITCODES, lies past the cut, so only
# a run on the whole line shows the exit-code page; a line that was cut must
# be refused before anything runs.
# usage: test_long_line.sh FREEDOS_FLOPPY DOS_BUILD_DIR WORK_DIR
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 FREEDOS_FLOPPY DOS_BUILD_DIR WORK_DIR" >&2
    exit 2
fi
FLOPPY=$1
DOS_BUILD=$2
WORK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
TAIL_CHARACTERS=126
BAD_PARAMETER_EXIT=3

rest=
while [ ${#rest} -lt $TAIL_CHARACTERS ]; do rest="$rest -NIC=0"; done
if [ ${#rest} -ne $TAIL_CHARACTERS ]; then
    echo "the test's line does not end a word at the cut: ${#rest} characters" >&2
    exit 2
fi
LINE="KESTON.COM$rest -EXITCODES"

rm -rf "$WORK"
mkdir -p "$WORK/c"
cp "$DOS_BUILD/KESTON.COM" "$DOS_BUILD/LONGLINE.COM" "$WORK/c/"
printf '%s\r\n' "$LINE" >"$WORK/c/LINE.TXT"

failed=0
for style in CMDLINE CUT STALE; do
    "$HERE/run_in_freedos.sh" "$FLOPPY" "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "LONGLINE.COM $style LINE.TXT" \
        -device edu,addr=05
    tr -d '\r' <"$WORK/output.txt" >"$WORK/lines.txt"
    code=$(cat "$WORK/code.txt")
    case $style in
    CMDLINE)
        if [ "$code" = 0 ] && grep -q '^NIC Bus Dev' "$WORK/lines.txt" &&
            grep -q '^Exit codes:$' "$WORK/lines.txt"; then
            echo "PASS the whole line from CMDLINE: table, then the exit-code page of its last switch, exit code 0"
        else
            echo "FAIL the whole line from CMDLINE: exit code $code (expected 0, with the exit-code page); the output:"
            cat "$WORK/lines.txt"
            failed=1
        fi
        ;;
    *)
        if [ "$code" = "$BAD_PARAMETER_EXIT" ] && printf 'ERROR: Bad Parameter!\r\n' | cmp -s - "$WORK/output.txt"; then
            echo "PASS a cut line ($style): refused with the Bad Parameter line alone, exit code $code"
        else
            echo "FAIL a cut line ($style): exit code $code" \
                "(expected $BAD_PARAMETER_EXIT, the Bad Parameter line alone); the output:"
            cat "$WORK/lines.txt"
            failed=1
        fi
        ;;
    esac
done
exit "$failed"
