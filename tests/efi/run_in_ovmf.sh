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

TIMEOUT_SECONDS=${KESTON_OVMF_TIMEOUT:-180}
OVMF_DIR=${KESTON_OVMF_DIR:-/usr/share/OVMF}
VOLUME_MIB=32

if [ $# -lt 3 ]; then
    echo "usage: $0 FOLDER WORK_DIR COMMAND_LINE [QEMU_OPTION...]" >&2
    exit 2
fi
FOLDER=$1
WORK=$2
COMMAND_LINE=$3
shift 3

# Without the machine the test cannot run: it is skipped (77), not failed.
SKIP=77
for tool in qemu-system-x86_64 mformat mcopy; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing; install qemu-system-x86 and mtools" >&2; exit $SKIP; }
done
for firmware in OVMF_CODE.fd OVMF_VARS.fd; do
    [ -f "$OVMF_DIR/$firmware" ] || { echo "skipped: $OVMF_DIR/$firmware is missing; install ovmf" >&2; exit $SKIP; }
done

rm -rf "$WORK"
mkdir -p "$WORK/volume"
IMAGE=$WORK/fat.img
truncate -s "${VOLUME_MIB}M" "$IMAGE"
mformat -i "$IMAGE" -t 64 -h 64 -s 16 ::
# The Shell's batch files want CR LF.
printf '@echo -off\r\nfs0:\r\n%s >a OUTPUT.TXT\r\necho %%lasterror%% >a CODE.TXT\r\nreset -s\r\n' \
    "$COMMAND_LINE" >"$WORK/startup.nsh"
mcopy -i "$IMAGE" "$WORK/startup.nsh" ::
if [ -n "$(ls -A "$FOLDER")" ]; then
    mcopy -s -i "$IMAGE" "$FOLDER"/* ::
fi
# The firmware writes its variable store: each run gets a fresh copy.
cp "$OVMF_DIR/OVMF_VARS.fd" "$WORK/vars.fd"

status=0
timeout "$TIMEOUT_SECONDS" qemu-system-x86_64 -M pc,accel=tcg -m 256 -nodefaults -display none \
    -serial "file:$WORK/serial.log" -no-reboot \
    -drive "if=pflash,format=raw,readonly=on,file=$OVMF_DIR/OVMF_CODE.fd" \
    -drive "if=pflash,format=raw,file=$WORK/vars.fd" \
    -drive "file=$IMAGE,format=raw,if=ide" "$@" >"$WORK/qemu.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "qemu ended with status $status (124: stopped after ${TIMEOUT_SECONDS} s); its log:" >&2
    tail -n 20 "$WORK/qemu.log" >&2
    exit 1
fi
mcopy -s -n -i "$IMAGE" ::/ "$WORK/volume/" 2>/dev/null || mcopy -s -n -i "$IMAGE" '::*' "$WORK/volume/"
if [ ! -f "$WORK/volume/OUTPUT.TXT" ] || [ ! -f "$WORK/volume/CODE.TXT" ]; then
    echo "the Shell ran, but the command left no output or exit status; the serial console said:" >&2
    tr -d '\r' <"$WORK/serial.log" | tail -n 20 >&2
    exit 1
fi
cp "$WORK/volume/OUTPUT.TXT" "$WORK/output.txt"
# %lasterror% is hexadecimal: "0xA" for an exit code of 10.
code=$(tr -d ' \r\n' <"$WORK/volume/CODE.TXT")
if [[ ! "$code" =~ ^0x[0-9A-Fa-f]+$ ]]; then
    echo "the Shell's exit status '$code' is not a hexadecimal number" >&2
    exit 1
fi
echo $((code)) >"$WORK/code.txt"
