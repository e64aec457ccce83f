#!/usr/bin/env bash
# The bench stick on a BIOS PC (QEMU's i440FX with SeaBIOS), as a USB disk
# and as an IDE disk, with the text screen as the witness:
#   USB (xHCI), no KESTON.CMD  SYSLINUX and memdisk start FreeDOS, KESTON.COM's
#                              lines appear in order, then the stick's hint
#                              and the C:\> prompt, which waits for the
#                              technician
#   IDE, KESTON.CMD            the line's run starts with no key pressed, and
#                              "Exit code 10: FAIL" follows its output (no
#                              adapter)
#   USB (UHCI), KESTON.CMD     the same with a KESTON.COM built for QEMU's edu
#                              device, one of which the PC has: the run
#                              passes, "Exit code 0: PASS"
#   USB (xHCI), KESTON.CMD     a line longer than DOS runs: KESTON.COM never
#   too long                   starts, the line says why, and the result is a
#                              FAIL, not the PASS of an exit code nothing set
#   USB (xHCI), KESTON.CMD     a first line that asks for nothing, and one
#   blank, or with ">"         that DOS would redirect: refused the same way,
#                              never the PASS of a plain listing or a run
#                              whose exit code is not KESTON.COM's
# Then, at the prompt, T.BAT runs the DOS self-test KTEST.COM, whose file
# checks write files in the working folder; after power-off they must be on
# the stick's partition with the bytes written, as must its report.
# usage: test_bios.sh STICK_IMAGE KTEST_COM EXPECTED_TOOL EDU_KESTON_COM WORK_DIR
#   EXPECTED_TOOL   prints what KESTON.COM writes when there is no adapter
#   EDU_KESTON_COM  KESTON.COM built for the IDs of QEMU's edu device
# Ends with 77 when QEMU or mtools are missing.
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 STICK_IMAGE KTEST_COM EXPECTED_TOOL EDU_KESTON_COM WORK_DIR" >&2
    exit 2
fi
STICK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
KTEST_COM=$2
EXPECTED_TOOL=$3
EDU_KESTON_COM=$4
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/stick/bios_screen.sh
source "$HERE/bios_screen.sh"
TIMEOUT_SECONDS=${KESTON_QEMU_TIMEOUT:-300}
PARTITION_OFFSET=$((2048 * 512))
PROMPT='C:\>'
HINT='README.TXT on this stick tells how to use it.'
NO_ADAPTER_RESULT='Exit code 10: FAIL'
PASSED_RESULT='Exit code 0: PASS'
TOO_LONG='KESTON.CMD: its first line is longer than DOS takes (124). Nothing was run.'
NO_ARGUMENTS='KESTON.CMD: no arguments on its first line. Nothing was run.'
DOS_TEXT='KESTON.CMD: DOS would take < > | % or NUL in its line. Nothing was run.'
REFUSED_RESULT='Exit code 3: FAIL'
BLANK_LINE='(blank)'  # KESTON.CMD holds an empty first line
LONGEST_LINE=124
KTEST_DONE='KTEST ran.'
SKIP=77
for tool in qemu-system-i386 mcopy mtype; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing; install qemu-system-x86 and mtools"; exit $SKIP; }
done

rm -rf "$5"
mkdir -p "$5"
TOP=$(cd "$5" && pwd)
"$EXPECTED_TOOL" | tr -d '\r' | grep -v '^$' >"$TOP/expected.txt"
# KTEST.COM's arguments are what it checks: DOS's date (the machine's clock
# starts on RTC_BASE), then words split by two blanks and a tab.
printf '@ECHO OFF\r\nKTEST.COM DATE=%s alpha  Beta\tgamma > KTEST.OUT\r\nECHO %s\r\n' "${RTC_BASE%T*}" "$KTEST_DONE" \
    >"$TOP/T.BAT"

failed=0
fail() {
    echo "FAIL $case: $*"
    failed=1
}

# lines_in_order FILE LINE...: every LINE is a row of FILE, in this order
# (blank rows between them do not count); prints the first one missing.
lines_in_order() {
    local file=$1 line at
    shift
    grep -vxF '' "$file" >"$WORK/rows.txt"
    for line in "$@"; do
        at=$(grep -nxF -- "$line" "$WORK/rows.txt" | head -n 1 | cut -d: -f1 || true)
        [ -n "$at" ] || { echo "$line"; return 1; }
        tail -n +"$((at + 1))" "$WORK/rows.txt" >"$WORK/rest.txt"
        mv "$WORK/rest.txt" "$WORK/rows.txt"
    done
}

# name | how the stick is attached, and devices | KESTON.COM (the release's
# or edu's) | KESTON.CMD's line, or none | the rows after the banner, in
# order, ";" between them (the last: the row above the prompt)
EXPECTED_ROWS=$(paste -sd ';' "$TOP/expected.txt")
BANNER_ROWS=$(head -n 2 "$TOP/expected.txt" | paste -sd ';')
XHCI_STICK="-device qemu-xhci -drive if=none,id=stick,format=raw,file=stick.img -device usb-storage,drive=stick,bootindex=0"
UHCI_STICK="-usb -drive if=none,id=stick,format=raw,file=stick.img -device usb-storage,drive=stick,bootindex=0"
too_long=-EXITCODES
while [ ${#too_long} -le $LONGEST_LINE ]; do too_long="$too_long -EXITCODES"; done
CASES=(
    "USB disk, waiting for the technician|$XHCI_STICK|release||$EXPECTED_ROWS;$HINT"
    "IDE disk, unattended run without an adapter|-drive if=ide,format=raw,file=stick.img|release|-NIC=1 -DUMP|$EXPECTED_ROWS;$NO_ADAPTER_RESULT"
    "USB disk, unattended run that passes|$UHCI_STICK -device edu|edu|-EXITCODES|$BANNER_ROWS;Exit codes:;$PASSED_RESULT"
    "USB disk, unattended line too long for DOS|$XHCI_STICK -device edu|edu|$too_long|$TOO_LONG;$REFUSED_RESULT"
    "USB disk, unattended line that asks for nothing|$XHCI_STICK -device edu|edu|$BLANK_LINE|$NO_ARGUMENTS;$REFUSED_RESULT"
    "USB disk, unattended line that DOS would redirect|$XHCI_STICK -device edu|edu|-EXITCODES > NUL|$DOS_TEXT;$REFUSED_RESULT"
)
n=0
for entry in "${CASES[@]}"; do
    IFS='|' read -r case devices program command_line rows <<<"$entry"
    WORK=$TOP/boot$((++n))
    mkdir -p "$WORK"
    cp "$STICK" "$WORK/stick.img"
    chmod u+w "$WORK/stick.img"
    PARTITION="$WORK/stick.img@@$PARTITION_OFFSET"
    mcopy -i "$PARTITION" "$KTEST_COM" "$TOP/T.BAT" ::
    if [ "$command_line" = "$BLANK_LINE" ]; then
        printf '\r\n-EXITCODES\r\n' >"$WORK/KESTON.CMD"
        mcopy -i "$PARTITION" "$WORK/KESTON.CMD" ::
    elif [ -n "$command_line" ]; then
        printf '%s\r\n' "$command_line" >"$WORK/KESTON.CMD"
        mcopy -i "$PARTITION" "$WORK/KESTON.CMD" ::
    fi
    if [ "$program" = edu ]; then
        # KESTON.COM lives on the floppy that memdisk starts.
        mcopy -n -i "$PARTITION" ::BOOT/FLOPPY.IMG "$WORK/FLOPPY.IMG"
        mcopy -o -i "$WORK/FLOPPY.IMG" "$EDU_KESTON_COM" ::KESTON.COM
        mcopy -o -i "$PARTITION" "$WORK/FLOPPY.IMG" ::BOOT/FLOPPY.IMG
    fi

    start=$SECONDS
    # shellcheck disable=SC2086 # several QEMU options
    bios_start $devices
    if ! bios_wait_for "$PROMPT" "$TIMEOUT_SECONDS"; then
        fail "no DOS prompt"
        bios_stop
        continue
    fi
    echo "$case: the prompt after about $((SECONDS - start)) s; the screen:"
    sed '/^$/d' "$WORK/screen.txt"
    IFS=';' read -ra wanted <<<"$rows"
    missing=$(lines_in_order "$WORK/screen.txt" "${wanted[@]}" "$PROMPT") ||
        fail "the screen lacks, in its place, the row: $missing"
    # The screen ends with the last row wanted and the prompt: a result only
    # with KESTON.CMD, and then after the run's output.
    grep -qxF -- "${wanted[${#wanted[@]} - 1]};$PROMPT" <<<"$(grep -vxF '' "$WORK/screen.txt" | tail -n 2 | paste -sd ';')" ||
        fail "the screen does not end with \"${wanted[${#wanted[@]} - 1]}\" and the prompt"
    grep -q '^Exit code' "$WORK/screen.txt" && [ -z "$command_line" ] && fail "a result line without KESTON.CMD"
    [[ "$rows" != *"${BANNER_ROWS%%;*}"* ]] && grep -qxF -- "${BANNER_ROWS%%;*}" "$WORK/screen.txt" &&
        fail "KESTON.COM ran"

    bios_type T
    bios_wait_for "$KTEST_DONE" "$TIMEOUT_SECONDS" || fail "T.BAT did not finish"
    bios_stop

    # What the self-test wrote in C:\, read from the stick after power-off.
    mtype -i "$PARTITION" ::KTEST.OUT >"$WORK/KTEST.OUT" 2>/dev/null || fail "no KTEST.OUT on the stick"
    grep -q $'^KTEST: all checks passed\r$' "$WORK/KTEST.OUT" || {
        fail "KTEST.COM did not pass on the stick:"
        grep -v '^PASS' "$WORK/KTEST.OUT" || true
    }
    mtype -i "$PARTITION" ::KTEST.TXT 2>/dev/null | cmp -s - <(printf 'LINE ONE\r\nLINE TWO\r\n\x1a') ||
        fail "KTEST.TXT on the stick does not hold the bytes written"
    mtype -i "$PARTITION" ::EELOG.DAT 2>/dev/null | cmp -s - <(printf 'KEPT\r\n') ||
        fail "the address log EELOG.DAT is not on the stick as written"
    [ "$failed" -eq 0 ] && echo "PASS $case"
done
exit "$failed"
