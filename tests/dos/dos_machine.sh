# shellcheck shell=bash
# Sourced by the DOS tests that run in either machine: run_dos runs one
# command line on FreeDOS in QEMU when FLOPPY names the boot floppy, in
# DOSBox when it is empty, with the arguments of run_in_dosbox.sh.
# shellcheck source=../support/qemu_machine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/qemu_machine.sh"
# shellcheck source=../support/check_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check_helpers.sh"

run_dos() {
    local here
    here=$(dirname "${BASH_SOURCE[0]}")
    if [ -n "$FLOPPY" ]; then
        "$here/run_in_freedos.sh" "$FLOPPY" "$@"
    else
        "$here/run_in_dosbox.sh" "$@"
    fi
}
