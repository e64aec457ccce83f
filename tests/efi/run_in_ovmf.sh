#!/usr/bin/env bash
# Runs one UEFI Shell command line in QEMU on Debian's OVMF firmware and
# keeps what a test needs: the command's standard output, which the Shell
# redirects to a file in ASCII (">a"), its exit status as the Shell's
# %lasterror% turned into a decimal number, and every file on the volume
# afterwards.
#
# usage: run_in_ovmf.sh FOLDER WORK_DIR COMMAND_LINE [QEMU_OPTION...]
#   FOLDER       host folder whose files make up the FAT volume FS0:
#   WORK_DIR     gets output.txt, code.txt and volume/ (the volume's files
#                after the run); emptied first
#   COMMAND_LINE the Shell command, run in FS0:\
#   QEMU_OPTION  added to QEMU's command line (a -device, say)
# Ends with 77 when QEMU, OVMF or mtools are not installed.
#
# The Shell runs startup.nsh from the first FAT volume it finds when the
# firmware finds nothing else to boot; "reset -s" at its end powers the
# machine off, which ends QEMU. A run that hangs is stopped by the timeout.
set -euo pipefail
# shellcheck source=efi_machine.sh
source "$(dirname "$0")/efi_machine.sh"

TIMEOUT_SECONDS=${KESTON_OVMF_TIMEOUT:-180}

if [ $# -lt 3 ]; then
    echo "usage: $0 FOLDER WORK_DIR COMMAND_LINE [QEMU_OPTION...]" >&2
    exit 2
fi
FOLDER=$1
WORK=$2
COMMAND_LINE=$3
shift 3

fresh_work_folder "$WORK"
mkdir "$WORK/volume"
IMAGE=$WORK/fat.img
ovmf_drives "$WORK/vars.fd"
efi_volume "$IMAGE"
# The Shell's batch files want CR LF.
printf '@echo -off\r\nfs0:\r\n%s >a OUTPUT.TXT\r\necho %%lasterror%% >a CODE.TXT\r\nreset -s\r\n' \
    "$COMMAND_LINE" >"$WORK/startup.nsh"
mcopy -i "$IMAGE" "$WORK/startup.nsh" ::
efi_volume_fill "$IMAGE" "$FOLDER"

machine_run 0 "$TIMEOUT_SECONDS" "$WORK/qemu.log" "$WORK/qemu.log" \
    qemu-system-x86_64 "${QEMU_PC[@]}" -m 256 -serial "file:$WORK/serial.log" "${OVMF_DRIVES[@]}" \
    -drive "file=$IMAGE,format=raw,if=ide" "$@"
mcopy -s -n -i "$IMAGE" ::/ "$WORK/volume/" 2>/dev/null || mcopy -s -n -i "$IMAGE" '::*' "$WORK/volume/"
if [ ! -f "$WORK/volume/OUTPUT.TXT" ] || [ ! -f "$WORK/volume/CODE.TXT" ]; then
    machine_gave_up "the Shell ran, but the command left no output or exit status; the serial console said:" \
        "$WORK/serial.log"
fi
cp "$WORK/volume/OUTPUT.TXT" "$WORK/output.txt"
# %lasterror% is hexadecimal: "0xA" for an exit code of 10.
code=$(tr -d ' \r\n' <"$WORK/volume/CODE.TXT")
if [[ ! "$code" =~ ^0x[0-9A-Fa-f]+$ ]]; then
    echo "the Shell's exit status '$code' is not a hexadecimal number" >&2
    exit 1
fi
echo $((code)) >"$WORK/code.txt"
