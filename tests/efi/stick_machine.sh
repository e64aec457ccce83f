# shellcheck shell=bash
# Sourced by the tests of KESTON.EFI without a Shell: a QEMU PC on Debian's
# OVMF firmware with a USB stick whose FAT volume holds the program as
# \EFI\BOOT\BOOTX64.EFI and no startup.nsh, so that the firmware's boot
# manager starts it as it starts any stick's boot program. The serial
# console is the only witness and the only keyboard: QEMU's serial port is
# a pair of named pipes, what the firmware writes to it goes to serial.log,
# and the keys a test types go in as the bytes a terminal would send.
#
#   stick_test_arguments "$@"  the two arguments of every such test,
#       EFI_BUILD_DIR and WORK_DIR, as EFI_BUILD and WORK
#   stick_run_files             empties WORK; WORK/files gets what the runs
#       work on: the address list LIST.TXT, the address log left as its
#       backup eelog.$bk (the run puts it back as eelog.dat), and KESTON.EFI
#   stick_start FOLDER WORK_DIR [QEMU_OPTION...]  the folder's files make up
#       the volume, the program is copied in as \EFI\BOOT\BOOTX64.EFI
#       (STICK_PROGRAM names it); WORK_DIR is emptied first
#   stick_wait_for TEXT COUNT   waits until COUNT lines of serial.log hold TEXT
#   stick_type TEXT             sends the bytes of TEXT (printf's escapes)
#   stick_stop                  ends QEMU, copies the volume's files to
#                               WORK_DIR/volume
#   stick_run_bytes RESULT WAIT OUT  the bytes of the boot program's run from
#                               serial.log into the file OUT: from its first
#                               screen clear to the line RESULT that the
#                               line WAIT follows, screen control taken out
# Ends the test with 77 when QEMU, OVMF or mtools are missing.
# shellcheck source=efi_machine.sh
source "$(dirname "${BASH_SOURCE[0]}")/efi_machine.sh"

STICK_TIMEOUT_SECONDS=${KESTON_OVMF_TIMEOUT:-120}

stick_test_arguments() {
    if [ $# -ne 2 ]; then
        echo "usage: $(basename "$0") EFI_BUILD_DIR WORK_DIR" >&2
        exit 2
    fi
    EFI_BUILD=$1
    WORK=$2
}

stick_run_files() {
    rm -rf "$WORK"
    mkdir -p "$WORK/files"
    printf '0011223344AA\r\n' >"$WORK/files/LIST.TXT"
    printf 'log before\r\n' >"$WORK/files/eelog.\$bk"
    cp "$EFI_BUILD/KESTON.EFI" "$WORK/files/"
}

stick_start() {
    local folder=$1
    STICK_WORK=$2
    shift 2
    rm -rf "$STICK_WORK"
    mkdir -p "$STICK_WORK/volume"
    STICK_WORK=$(cd "$STICK_WORK" && pwd)
    STICK_IMAGE=$STICK_WORK/stick.img
    ovmf_drives "$STICK_WORK/vars.fd"
    efi_volume "$STICK_IMAGE"
    mmd -i "$STICK_IMAGE" ::/EFI ::/EFI/BOOT
    mcopy -i "$STICK_IMAGE" "$STICK_PROGRAM" ::/EFI/BOOT/BOOTX64.EFI
    efi_volume_fill "$STICK_IMAGE" "$folder"
    mkfifo "$STICK_WORK/serial.in" "$STICK_WORK/serial.out" "$STICK_WORK/monitor.in" "$STICK_WORK/monitor.out"
    # Opened for reading and writing, the pipes do not wait for QEMU.
    exec 7<>"$STICK_WORK/serial.in" 8<>"$STICK_WORK/monitor.in"
    timeout "$STICK_TIMEOUT_SECONDS" qemu-system-x86_64 "${QEMU_PC[@]}" -m 256 \
        -serial "pipe:$STICK_WORK/serial" -monitor "pipe:$STICK_WORK/monitor" "${OVMF_DRIVES[@]}" \
        -device qemu-xhci -drive "if=none,id=stick,format=raw,file=$STICK_IMAGE" -device usb-storage,drive=stick \
        "$@" 2>"$STICK_WORK/qemu.log" &
    STICK_QEMU=$!
    cat "$STICK_WORK/serial.out" >"$STICK_WORK/serial.log" &
    STICK_SERIAL_READER=$!
    cat "$STICK_WORK/monitor.out" >"$STICK_WORK/monitor.log" &
    STICK_MONITOR_READER=$!
    trap stick_kill EXIT
}

stick_kill() {
    kill "$STICK_QEMU" 2>/dev/null || true
    wait "$STICK_QEMU" 2>/dev/null || true
    kill "$STICK_SERIAL_READER" "$STICK_MONITOR_READER" 2>/dev/null || true
}

# The serial console without the terminal's screen control (cursor moves,
# clears, colours), as text.
stick_console() { LC_ALL=C sed $'s/\e\\[[0-9;=]*[A-Za-z]//g' "$STICK_WORK/serial.log" | tr -d '\r'; }

stick_wait_for() {
    local text=$1 count=$2 start=$SECONDS seen
    while :; do
        seen=$(LC_ALL=C grep -c -F -- "$text" "$STICK_WORK/serial.log" 2>/dev/null || true)
        [ "${seen:-0}" -ge "$count" ] && return 0
        if ! kill -0 "$STICK_QEMU" 2>/dev/null; then
            echo "FAIL QEMU ended while waiting for '$text'; the console said:"
            stick_console | tail -n 20
            exit 1
        fi
        if [ $((SECONDS - start)) -ge "$STICK_TIMEOUT_SECONDS" ]; then
            echo "FAIL '$text' did not show $count time(s) within $STICK_TIMEOUT_SECONDS s; the console said:"
            stick_console | tail -n 20
            exit 1
        fi
        sleep 0.2
    done
}

stick_type() { printf '%b' "$1" >&7; }

stick_stop() {
    echo quit >&8
    wait "$STICK_QEMU" 2>/dev/null || true
    kill "$STICK_SERIAL_READER" "$STICK_MONITOR_READER" 2>/dev/null || true
    trap - EXIT
    mcopy -s -n -i "$STICK_IMAGE" '::*' "$STICK_WORK/volume/"
}

stick_run_bytes() {
    perl -0777 -ne '
        s/^.*?BdsDxe: starting[^\n]*\n//s or die "the boot program did not start\n";
        s/\e\[[0-9;=]*[A-Za-z]//g;
        /^(.*)\r\n\Q'"$1"'\E\r\n\Q'"$2"'\E/s or die "no result line after the run\n";
        print $1;' "$STICK_WORK/serial.log" >"$3"
}
