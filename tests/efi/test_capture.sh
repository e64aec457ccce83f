#!/usr/bin/env bash
# KESTON.EFI as the stick's boot program, built for the IDs of QEMU's edu
# device, with "--capture PC.JSN" in KESTON.CMD, as a technician leaves it to
# capture a bench PC: the run prints the banner and the table, then the line
# that names the capture and "Exit code 0: PASS"; the capture lands in the
# stick's root, DOS text, beside nothing but what was there. It loads in
# keston-sim built for the same IDs, whose run without arguments prints the
# table KESTON.EFI printed, and it holds exactly the functions of the
# machine: QEMU's i440FX PC (host bridge, ISA bridge with its IDE and power
# management functions), the USB controller the stick hangs on, a PCI-to-PCI
# bridge, an edu device on bus 0 and one behind the bridge.
# usage: test_capture.sh EFI_BUILD_DIR KESTON_SIM MACHINE_FUNCTIONS WORK_DIR
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 4 ]; then
    echo "usage: $0 EFI_BUILD_DIR KESTON_SIM MACHINE_FUNCTIONS WORK_DIR" >&2
    exit 2
fi
SIM=$2
LISTER=$3
# shellcheck source=stick_machine.sh
. "$HERE/stick_machine.sh"
# shellcheck source=../support/capture_checks.sh
. "$HERE/../support/capture_checks.sh"
stick_test_arguments "$1" "$4"

RESULT_LINE='Exit code 0: PASS'
WAIT_LINE='Press a key to return to the firmware.'
# shellcheck disable=SC2054  # the commas are QEMU's, within one argument
DEVICES=(-device pci-bridge,id=b1,chassis_nr=1,addr=06 -device edu,bus=b1,addr=03 -device edu,addr=04)
MACHINE_FUNCTIONS="00:00.0 * 060000
00:01.0 * 060100
00:01.1 * 010180
00:01.3 * 068000
00:02.0 1b36:000d 0c0330
00:04.0 1234:11e8 00ff00
00:06.0 1b36:0001 060400
01:03.0 1234:11e8 00ff00"

rm -rf "$WORK"
mkdir -p "$WORK/files"
printf 'keston --capture PC.JSN\r\n' >"$WORK/files/KESTON.CMD"
started=$SECONDS
STICK_PROGRAM=$EFI_BUILD/KESTON.EFI
stick_start "$WORK/files" "$WORK/run" "${DEVICES[@]}"
stick_wait_for "$WAIT_LINE" 1
echo "boot and capture: $((SECONDS - started)) s"
stick_type 'x'
stick_wait_for 'BdsDxe: loading' 2
stick_stop

stick_run_bytes "$RESULT_LINE" "$WAIT_LINE" "$WORK/run.txt" || fail "the console does not show the run and its result"

expect_capture_in_folder "KESTON.EFI's capture" "$WORK/run/volume" "EFI KESTON.CMD PC.JSN" "$WORK/run.txt" PC.JSN \
    "$SIM" "$LISTER" "$MACHINE_FUNCTIONS"
finish_checks "KESTON.EFI captures the PC on the stick from KESTON.CMD, and keston-sim replays it"
