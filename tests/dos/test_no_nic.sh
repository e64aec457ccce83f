#!/usr/bin/env bash
# KESTON.COM on a PC without a supported adapter: the banner and the No NIC
# message byte for byte, CR LF line ends included, and exit code 10, with and
# without a command line (the command line is not looked at when there is no
# adapter). In DOSBox, which has no BIOS32 directory and no PCI, or, given
# the FreeDOS floppy, on FreeDOS in QEMU, where the BIOS32 directory is found
# and the whole PCI bus is scanned.
# usage: test_no_nic.sh DOS_BUILD_DIR EXPECTED_TOOL WORK_DIR [FREEDOS_FLOPPY]
set -euo pipefail
if [ $# -ne 3 ] && [ $# -ne 4 ]; then
    echo "usage: $0 DOS_BUILD_DIR EXPECTED_TOOL WORK_DIR [FREEDOS_FLOPPY]" >&2
    exit 2
fi
DOS_BUILD=$1
EXPECTED_TOOL=$2
WORK=$3
FLOPPY=${4:-}
# shellcheck source=dos_machine.sh
source "$(dirname "$0")/dos_machine.sh"
NO_ADAPTER_EXIT=10

fresh_work_folder "$WORK"
mkdir "$WORK/c"
cp "$DOS_BUILD/KESTON.COM" "$WORK/c/"
"$EXPECTED_TOOL" >"$WORK/expected.txt"

for command_line in "KESTON.COM" "KESTON.COM -?"; do
    run_dos "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "$command_line"
    expect_same_bytes "'$command_line': output" "$WORK/expected.txt" "$WORK/output.txt"
    code=$(cat "$WORK/code.txt")
    [ "$code" = "$NO_ADAPTER_EXIT" ] || fail "'$command_line': exit code $code, expected $NO_ADAPTER_EXIT"
    [ "$failed" -eq 0 ] && echo "PASS '$command_line': No NIC text byte for byte, exit code $code"
done
exit "$failed"
