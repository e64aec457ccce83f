# shellcheck shell=bash
# Sourced by the tests that boot a machine (QEMU, or DOSBox) and compare
# what a program wrote there with what it should write: the tools' check,
# the bounded run, the log shown when a machine fails, and QEMU's PC.
#
#   need_commands HINT COMMAND...  ends the test when a command is missing
#   need_files HINT FILE...        ends the test when a file is missing or
#                                  unreadable; both end it with
#                                  MACHINE_MISSING_STATUS: 1 (a failure)
#                                  unless the caller sets 77 (skipped)
#   machine_run WANTED SECONDS LOG SHOWN COMMAND...
#                                  runs COMMAND bounded by SECONDS, its output
#                                  in LOG; a status other than WANTED ends the
#                                  test with the last lines of SHOWN (LOG, or
#                                  the machine's own console)
#   machine_gave_up TEXT SHOWN [LINES]  ends the test after TEXT and the last
#                                  LINES (20) of the file SHOWN
#   QEMU_PC                        the options of QEMU's i440FX PC, emulated
#                                  (TCG, no accelerator the host may lack),
#                                  with no default devices, no window and no
#                                  reboot: a machine that resets has ended
#   OVMF_DIR, ovmf_drives VARS     Debian's OVMF firmware: the options of its
#                                  two flash drives, into the array
#                                  OVMF_DRIVES, with a fresh copy of the
#                                  variable store at VARS (the firmware
#                                  writes it)
# The checks of what ran are check_helpers.sh's.

MACHINE_MISSING_STATUS=${MACHINE_MISSING_STATUS:-1}
MACHINE_SKIPPED=77
# shellcheck disable=SC2034 # for the scripts that source this file
QEMU_PC=(-M "pc,accel=tcg" -nodefaults -display none -no-reboot)
OVMF_DIR=${KESTON_OVMF_DIR:-/usr/share/OVMF}

machine_missing() {
    if [ "$MACHINE_MISSING_STATUS" -eq "$MACHINE_SKIPPED" ]; then
        echo "skipped: $1" >&2
    else
        echo "$1" >&2
    fi
    exit "$MACHINE_MISSING_STATUS"
}

need_commands() {
    local hint=$1 command
    shift
    for command in "$@"; do
        command -v "$command" >/dev/null || machine_missing "$command is missing; $hint"
    done
}

need_files() {
    local hint=$1 file
    shift
    for file in "$@"; do
        [ -r "$file" ] || machine_missing "$file is missing; $hint"
    done
}

machine_gave_up() {
    echo "$1" >&2
    tail -n "${3:-20}" "$2" 2>/dev/null | tr -d '\r' >&2
    exit 1
}

machine_run() {
    local wanted=$1 seconds=$2 log=$3 shown=$4 status=0
    shift 4
    timeout --kill-after=10 "$seconds" "$@" >"$log" 2>&1 || status=$?
    [ "$status" -eq "$wanted" ] && return 0
    machine_gave_up "$1 ended with status $status, not $wanted (124: stopped after $seconds s); the last lines of $(basename "$shown"):" "$shown"
}

ovmf_drives() {
    need_files "install ovmf" "$OVMF_DIR/OVMF_CODE.fd" "$OVMF_DIR/OVMF_VARS.fd"
    cp "$OVMF_DIR/OVMF_VARS.fd" "$1"
    # shellcheck disable=SC2034 # for the scripts that source this file
    OVMF_DRIVES=(-drive "if=pflash,format=raw,readonly=on,file=$OVMF_DIR/OVMF_CODE.fd"
        -drive "if=pflash,format=raw,file=$1")
}
