#!/usr/bin/env bash
# KESTON.COM on a command line longer than the 126 characters a command tail
# holds. On FreeDOS in QEMU, LONGLINE.COM starts it the ways DOS shells pass
# such a line: the tail's first 126 characters with the whole line in
# CMDLINE, the same without CMDLINE, and with a CMDLINE that another command
# left behind. In DOSBox the line is typed at DOSBox's own shell, which cuts
# it without a word. The KESTON.COM given is built for QEMU's edu device, so
# on FreeDOS the run lists an adapter and parses its line.
#
# The line selects nothing, and its first 126 characters end at a word's
# end: a run on the cut tail alone would end at once with 0 (in DOSBox, which
# has no PCI, with the No NIC 10). Its last switch, -EXITCODES, lies past the
# cut, so only a run on the whole line shows the exit-code page; a line that
# was cut must be refused before anything runs.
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
report() {  # what, whether it passed, what was expected
    local code
    code=$(cat "$WORK/code.txt")
    if [ "$2" = yes ]; then
        echo "PASS $1: exit code $code"
    else
        echo "FAIL $1: exit code $code, expected $3; the output:"
        tr -d '\r' <"$WORK/output.txt"
        failed=1
    fi
}

whole_line_taken() {
    [ "$(cat "$WORK/code.txt")" = 0 ] && tr -d '\r' <"$WORK/output.txt" >"$WORK/lines.txt" &&
        grep -q '^NIC Bus Dev' "$WORK/lines.txt" && grep -q '^Exit codes:$' "$WORK/lines.txt"
}

refused() {
    [ "$(cat "$WORK/code.txt")" = "$BAD_PARAMETER_EXIT" ] &&
        printf 'ERROR: Bad Parameter!\r\n' | cmp -s - "$WORK/output.txt"
}

for style in CMDLINE CUT STALE; do
    "$HERE/run_in_freedos.sh" "$FLOPPY" "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "LONGLINE.COM $style LINE.TXT" \
        -device edu,addr=05
    if [ "$style" = CMDLINE ]; then
        report "the whole line from CMDLINE, with the exit-code page of its last switch" \
            "$(whole_line_taken && echo yes)" "0 after the table and the exit-code page"
    else
        report "a cut line ($style) on FreeDOS, refused with the Bad Parameter line alone" \
            "$(refused && echo yes)" "$BAD_PARAMETER_EXIT with the Bad Parameter line alone"
    fi
done

"$HERE/run_in_dosbox.sh" "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "$LINE"
report "the line typed at DOSBox's shell, which cuts it, refused with the Bad Parameter line alone" \
    "$(refused && echo yes)" "$BAD_PARAMETER_EXIT with the Bad Parameter line alone"
exit "$failed"
