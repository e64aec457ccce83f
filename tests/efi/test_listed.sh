#!/usr/bin/env bash
# KESTON.EFI built for the IDs of a device QEMU has (its "edu" teaching
# device, 1234:11E8) in a QEMU PC with that device: the firmware says the
# machine has PCI, the scan finds the device, and the adapter table lists it
# as adapter 1 (its EEPROM is no EEPROM, so the words read are whatever the
# device answers). A run without a command line ends after the table with
# the hint line and exit code 0.
# usage: test_listed.sh EFI_BUILD_DIR WORK_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 EFI_BUILD_DIR WORK_DIR" >&2
    exit 2
fi
EFI_BUILD=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)

rm -rf "$WORK"
mkdir -p "$WORK/volume"
cp "$EFI_BUILD/KESTON.EFI" "$WORK/volume/"
started=$(date +%s)
"$HERE/run_in_ovmf.sh" "$WORK/volume" "$WORK/run" "KESTON.EFI" -device edu
echo "boot and run: $(($(date +%s) - started)) s"
OUTPUT=$WORK/run/output.txt
tr -d '\r' <"$OUTPUT"

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}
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
exit "$failed"
