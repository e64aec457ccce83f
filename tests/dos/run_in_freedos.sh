#!/usr/bin/env bash
# Runs one DOS command line on FreeDOS in QEMU and keeps what a test needs:
# the command's standard output, redirected to a file by FreeCOM, and its exit
# code, which FreeCOM keeps in %ERRORLEVEL%.
#
# usage: run_in_freedos.sh FLOPPY FOLDER OUTPUT_FILE CODE_FILE COMMAND_LINE [QEMU_OPTION...]
#   FLOPPY      the FreeDOS boot floppy image (only read)
#   FOLDER      host folder whose files are copied onto the floppy's root, the
#               current directory of the command; files the run leaves on the
#               floppy are copied back into it
#   OUTPUT_FILE where the command's standard output ends up (host path)
#   CODE_FILE   where its exit code ends up, as a decimal number (host path)
#   QEMU_OPTION more QEMU options, for example -device edu
#
# The machine is QEMU's i440FX PC with SeaBIOS, its processor emulated by
# TCG, the floppy drive A: its only disk. AUTOEXEC.BAT runs the command and
# then EXITQ.COM, 6 bytes that write 0 to the isa-debug-exit port: QEMU ends
# with status (0 << 1) | 1 = 1. Any other status means the run never reached
# EXITQ.COM.
#
# The processor runs at a fixed 32 ns per instruction (-icount) and the
# timer, the BIOS tick and the clock follow that count, not the host's clock:
# a busy host slows a run down but does not change what the program sees.
# The real-time clock starts on KESTON_DOS_DATE (default 2001-02-03).
set -euo pipefail
# shellcheck source=../support/qemu_machine.sh
source "$(dirname "$0")/../support/qemu_machine.sh"

TIMEOUT_SECONDS=${KESTON_QEMU_TIMEOUT:-120}
RTC_BASE=${KESTON_DOS_DATE:-2001-02-03}T10:00:00
EXITQ_BYTES='\xB0\x00\xE6\xF4\xCD\x20'  # mov al,0 / out 0F4h,al / int 20h
EXITQ_STATUS=1
# The floppy's own files and the run's, which are not copied back.
RUN_FILES=" KERNEL.SYS COMMAND.COM CONFIG.SYS AUTOEXEC.BAT README.TXT EXITQ.COM OUT.TXT RC.TXT "

if [ $# -lt 5 ]; then
    echo "usage: $0 FLOPPY FOLDER OUTPUT_FILE CODE_FILE COMMAND_LINE [QEMU_OPTION...]" >&2
    exit 2
fi
FLOPPY=$1
FOLDER=$(cd "$2" && pwd)
OUTPUT_FILE=$3
CODE_FILE=$4
COMMAND_LINE=$5
shift 5

need_commands "install the Debian packages qemu-system-x86 and mtools" qemu-system-i386 mcopy

SESSION=$(mktemp -d)
trap 'rm -rf "$SESSION"' EXIT
IMAGE=$SESSION/run.img
cp "$FLOPPY" "$IMAGE"
chmod u+w "$IMAGE"

# DOS text: CR LF line ends. ECHO writes the blank before ">" too; the host
# strips it.
printf '@ECHO OFF\r\n%s > OUT.TXT\r\nECHO %%ERRORLEVEL%% > RC.TXT\r\nEXITQ.COM\r\n' "$COMMAND_LINE" >"$SESSION/AUTOEXEC.BAT"
printf '%b' "$EXITQ_BYTES" >"$SESSION/EXITQ.COM"
mcopy -o -i "$IMAGE" "$SESSION/AUTOEXEC.BAT" "$SESSION/EXITQ.COM" ::
for file in "$FOLDER"/*; do
    [ -f "$file" ] && mcopy -o -i "$IMAGE" "$file" ::
done

machine_run "$EXITQ_STATUS" "$TIMEOUT_SECONDS" "$SESSION/qemu.log" "$SESSION/qemu.log" \
    qemu-system-i386 "${QEMU_PC[@]}" -m 32 -vga std -drive if=floppy,format=raw,file="$IMAGE" -boot a \
    -rtc base="$RTC_BASE",clock=vm -icount shift=5,sleep=off -device isa-debug-exit,iobase=0xf4,iosize=4 "$@"

mcopy -n -i "$IMAGE" ::OUT.TXT "$OUTPUT_FILE" 2>/dev/null &&
    mcopy -n -i "$IMAGE" ::RC.TXT "$SESSION/RC.TXT" 2>/dev/null || {
    echo "FreeDOS ran, but the command left no output or exit code; the floppy holds:" >&2
    mdir -i "$IMAGE" :: >&2
    exit 1
}
tr -d ' \r\n' <"$SESSION/RC.TXT" >"$CODE_FILE"
for name in $(mdir -b -i "$IMAGE" ::); do
    name=${name#::/}
    case "$RUN_FILES" in *" $name "*) continue ;; esac
    mcopy -n -o -i "$IMAGE" "::$name" "$FOLDER/$name"
done
