#!/usr/bin/env bash
# KESTON.EFI built for the IDs of a device QEMU has (its "edu" teaching
# device, 1234:11E8) in a QEMU PC with that device: the firmware says the
# machine has PCI, the scan finds the device, and the adapter table lists it
# as adapter 1 (its EEPROM is no EEPROM, so the words read are whatever the
# device answers). A run without a command line ends after the table with
# the hint line and exit code 0. A second run shows the help pages with its
# input from a file of one key: the pages after the first each wait for a
# key, the end of the file counts as one, so every page is shown and the
# run ends with exit code 3 instead of waiting for ever. ("-?" is the
# Shell's own help switch, so -HELP asks for the pages.)
# usage: test_listed.sh EFI_BUILD_DIR WORK_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 EFI_BUILD_DIR WORK_DIR" >&2
    exit 2
fi
EFI_BUILD=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/check_helpers.sh
source "$HERE/../support/check_helpers.sh"

fresh_work_folder "$WORK"
mkdir "$WORK/volume"
cp "$EFI_BUILD/KESTON.EFI" "$WORK/volume/"
started=$(date +%s)
"$HERE/run_in_ovmf.sh" "$WORK/volume" "$WORK/run" "KESTON.EFI" -device edu
echo "boot and run: $(($(date +%s) - started)) s"
OUTPUT=$WORK/run/output.txt
tr -d '\r' <"$OUTPUT"

code=$(cat "$WORK/run/code.txt")
[ "$code" = 0 ] || fail "exit code $code, expected 0"
grep -q $'^NIC Bus Dev Vendor-Device  Network Address   PWA Number  Size Checksum\r$' "$OUTPUT" ||
    fail "the table header is missing"
listed=$(grep -c -E $'^ [0-9] +[0-9A-F]+ +[0-9A-F]{2} +[0-9A-F]{4}-[0-9A-F]{4} .*\r$' "$OUTPUT" || true)
[ "$listed" = 1 ] || fail "$listed adapter lines, expected 1"
grep -q -E $'^ 1 +0 +[0-9A-F]{2} +1234-11E8 .*\r$' "$OUTPUT" || fail "device 1234-11E8 is not adapter 1 on bus 0"
grep -q "No NIC" "$OUTPUT" && fail "the device was not found"
if LC_ALL=C grep -q $'[^\r]$' "$OUTPUT"; then
    fail "a line of the output does not end with CR LF"
fi
[ "$failed" -eq 0 ] && echo "PASS KESTON.EFI lists QEMU's 1234:11E8 device as adapter 1"

printf 'x' >"$WORK/volume/KEYS.TXT"
started=$(date +%s)
"$HERE/run_in_ovmf.sh" "$WORK/volume" "$WORK/help" "KESTON.EFI -HELP < KEYS.TXT" -device edu
echo "boot and run of the help pages: $(($(date +%s) - started)) s"
code=$(cat "$WORK/help/code.txt")
help_failed=0
[ "$code" = 3 ] || { echo "FAIL help pages: exit code $code, expected 3"; help_failed=1; }
# The last page ends without a line end.
[ "$(tail -c 48 "$WORK/help/output.txt")" = 'macaddr without changing the rest of the EEPROM.' ] ||
    { echo "FAIL help pages: the last page did not end the output"; help_failed=1; }
[ "$help_failed" -eq 0 ] && echo "PASS KESTON.EFI shows every help page with one key and the end of its input"
exit $((failed | help_failed))
