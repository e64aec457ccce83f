#!/usr/bin/env bash
# KESTON.COM's discovery on a real PC BIOS: FreeDOS in QEMU, whose SeaBIOS
# has the BIOS32 service directory and PCI configuration mechanism 1. The
# KESTON.COM given here is built for the IDs of QEMU's "edu" test device, so
# each edu device QEMU gets is an adapter to KESTON.COM: none, one, two on
# the host bus, and one behind a PCI-to-PCI bridge (bus 1, which only a scan
# that follows the bridge reaches). The table must list exactly those, by
# bus and device, in the order of the scan; the edu device holds no EEPROM,
# so the rest of each line is not looked at.
# usage: test_pci_scan.sh FREEDOS_FLOPPY DOS_BUILD_DIR VENDOR_ID DEVICE_ID WORK_DIR
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 FREEDOS_FLOPPY DOS_BUILD_DIR VENDOR_ID DEVICE_ID WORK_DIR" >&2
    exit 2
fi
FLOPPY=$1
DOS_BUILD=$2
IDS=$(printf '%04X-%04X' "$3" "$4")
WORK=$5
HERE=$(cd "$(dirname "$0")" && pwd)
NO_ADAPTER_EXIT=10

# name | QEMU devices | exit code | adapter lines as "number bus device", one per ";"
CASES=(
    "none||$NO_ADAPTER_EXIT|"
    "one|-device edu,addr=05|0|1 0 05"
    "two, in device order|-device edu,addr=0a -device edu,addr=05|0|1 0 05;2 0 0A"
    "one behind a bridge|-device pci-bridge,id=b1,chassis_nr=1,addr=06 -device edu,bus=b1,addr=03 -device edu,addr=04|0|1 0 04;2 1 03"
)

rm -rf "$WORK"
mkdir -p "$WORK/c"
cp "$DOS_BUILD/KESTON.COM" "$WORK/c/"


failed=0
for case in "${CASES[@]}"; do
    IFS='|' read -r name devices want_code want_lines <<<"$case"
    # shellcheck disable=SC2086 # the devices are separate QEMU options
    "$HERE/run_in_freedos.sh" "$FLOPPY" "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "KESTON.COM" $devices
    tr -d '\r' <"$WORK/output.txt" >"$WORK/lines.txt"
    # The table's lines: adapter number, bus, device, vendor and device ID.
    awk '$4 ~ /^[0-9A-F]+-[0-9A-F]+$/ { print $1, $2, $3, $4 }' "$WORK/lines.txt" >"$WORK/seen.txt"
    : >"$WORK/want.txt"
    if [ -n "$want_lines" ]; then
        IFS=';' read -ra wanted <<<"$want_lines"
        for line in "${wanted[@]}"; do echo "$line $IDS" >>"$WORK/want.txt"; done
    fi
    code=$(cat "$WORK/code.txt")
    if [ "$code" != "$want_code" ] || ! cmp -s "$WORK/want.txt" "$WORK/seen.txt"; then
        echo "FAIL $name: exit code $code (expected $want_code); the output:"
        cat "$WORK/lines.txt"
        echo "expected the adapter lines:"
        cat "$WORK/want.txt"
        failed=1
    else
        echo "PASS $name: exit code $code, $(wc -l <"$WORK/seen.txt") adapter(s) listed"
    fi
done
exit "$failed"
