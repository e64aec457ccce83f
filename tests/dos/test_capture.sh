#!/usr/bin/env bash
# KESTON.COM --CAPTURE on FreeDOS in QEMU, KESTON.COM built for the IDs of
# QEMU's edu device: the run prints the banner and the table, then the line
# that names the capture, and ends with exit code 0; the capture lands on
# the boot disk beside KESTON.COM, DOS text, and nothing else is left there.
# It loads in keston-sim built for the same IDs, whose run without arguments
# prints the table KESTON.COM printed, and it holds exactly the functions of
# the machine: QEMU's i440FX PC (host bridge, ISA bridge with its IDE and
# power management functions, VGA), a PCI-to-PCI bridge, an edu device on
# bus 0 and one behind the bridge.
# usage: test_capture.sh FREEDOS_FLOPPY DOS_BUILD_DIR KESTON_SIM MACHINE_FUNCTIONS WORK_DIR
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 FREEDOS_FLOPPY DOS_BUILD_DIR KESTON_SIM MACHINE_FUNCTIONS WORK_DIR" >&2
    exit 2
fi
FLOPPY=$1
DOS_BUILD=$2
SIM=$3
LISTER=$4
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=dos_machine.sh
source "$HERE/dos_machine.sh"
# shellcheck source=../support/capture_checks.sh
source "$HERE/../support/capture_checks.sh"
fresh_work_folder "$5"

# shellcheck disable=SC2054  # the commas are QEMU's, within one argument
DEVICES=(-device pci-bridge,id=b1,chassis_nr=1,addr=06 -device edu,bus=b1,addr=03 -device edu,addr=04)
MACHINE_FUNCTIONS="00:00.0 * 060000
00:01.0 * 060100
00:01.1 * 010180
00:01.3 * 068000
00:02.0 1234:1111 030000
00:04.0 1234:11e8 00ff00
00:06.0 1b36:0001 060400
01:03.0 1234:11e8 00ff00"

mkdir "$WORK/c"
cp "$DOS_BUILD/KESTON.COM" "$WORK/c/"
started=$SECONDS
"$HERE/run_in_freedos.sh" "$FLOPPY" "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "KESTON.COM --CAPTURE PC.JSN" \
    "${DEVICES[@]}"
echo "boot and capture: $((SECONDS - started)) s"

code=$(cat "$WORK/code.txt")
[ "$code" = 0 ] || fail "exit code $code, expected 0"
expect_crlf_lines "the run's output" "$WORK/output.txt"
expect_capture_in_folder "KESTON.COM's capture" "$WORK/c" "KESTON.COM PC.JSN" "$WORK/output.txt" PC.JSN "$SIM" \
    "$LISTER" "$MACHINE_FUNCTIONS"
finish_checks "KESTON.COM captures the PC on its disk, and keston-sim replays it"
