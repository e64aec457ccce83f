# shellcheck shell=bash
# Sourced by the UEFI tests: the common machine pieces, skipped (77) rather
# than failed when QEMU, OVMF or mtools are missing, and the FAT volume the
# firmware finds the programs on.
#
#   efi_volume IMAGE            a fresh, empty FAT volume in the file IMAGE
#   efi_volume_fill IMAGE FOLDER  copies the folder's files onto it
# shellcheck source=../support/qemu_machine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/qemu_machine.sh"
# shellcheck source=../support/check_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check_helpers.sh"

MACHINE_MISSING_STATUS=$MACHINE_SKIPPED
EFI_VOLUME_MIB=32
need_commands "install qemu-system-x86 and mtools" qemu-system-x86_64 mformat mcopy mmd

efi_volume() {
    truncate -s "${EFI_VOLUME_MIB}M" "$1"
    mformat -i "$1" -t 64 -h 64 -s 16 ::
}

efi_volume_fill() {
    if [ -n "$(ls -A "$2")" ]; then
        mcopy -s -i "$1" "$2"/* ::
    fi
}
