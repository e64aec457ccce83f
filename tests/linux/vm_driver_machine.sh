# shellcheck shell=bash
# Sourced by the test and the benchmark that run keston through network
# drivers in a machine (run_vm_driver_test.sh, bench/vm_driver_bench.sh): the
# machine's pieces and its boot. The Debian kernel, two of its modules and its
# headers come from the cache of fetch_debian_kernel.sh; the test driver
# (test_nic/) is built against those headers; ethtool is the host's, with the
# shared libraries it loads. QEMU's PC boots SeaBIOS with the edu device at
# 00:06.0, which the test driver binds, and the rtl8139 at 00:07.0, which the
# kernel's 8139cp binds. Needs qemu_machine.sh sourced first.
#
#   DRIVER_MACHINE_PACKAGES          the Debian packages it needs
#   driver_machine_tools             ends the caller when a tool is missing
#   driver_machine_module WORK CACHE builds WORK/module/keston_test_nic.ko
#   driver_machine_root ROOT INIT WORK CACHE
#                                    a fresh archive tree: busybox, ethtool,
#                                    /modules, the init script; the caller adds
#                                    its programs and data
#   driver_machine_boot WORK ROOT CACHE SECONDS
#                                    packs ROOT and boots it; the console (CR
#                                    removed) is WORK/machine/console.txt, the
#                                    milliseconds the machine took in
#                                    DRIVER_MACHINE_MS

DRIVER_MACHINE_PACKAGES="qemu-system-x86 seabios busybox-static cpio ethtool make gcc-12 libelf1"
DRIVER_MACHINE_TEST_SLOT=6
DRIVER_MACHINE_RTL_SLOT=7
DRIVER_MACHINE_SEABIOS=/usr/share/seabios/bios-256k.bin
DRIVER_MACHINE_BUSYBOX=/bin/busybox
DRIVER_MACHINE_ETHTOOL=/usr/sbin/ethtool
DRIVER_MACHINE_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

driver_machine_tools() {
    need_commands "install the packages: $DRIVER_MACHINE_PACKAGES" qemu-system-x86_64 cpio gzip make gcc-12 ldd od timeout
    need_files "install the packages: $DRIVER_MACHINE_PACKAGES" "$DRIVER_MACHINE_SEABIOS" "$DRIVER_MACHINE_BUSYBOX" \
        "$DRIVER_MACHINE_ETHTOOL"
}

driver_machine_module() {
    local source=$1/module
    rm -rf "$source"
    cp -r "$DRIVER_MACHINE_HERE/test_nic" "$source"
    make -s -C "$2/headers/build" M="$source" modules >"$1/module.log" 2>&1 ||
        machine_gave_up "the test driver did not build against the kernel headers:" "$1/module.log"
}

driver_machine_root() {
    local root=$1 library
    rm -rf "$root"
    mkdir -p "$root"/bin "$root"/tmp "$root"/proc "$root"/sys "$root"/dev "$root"/modules "$root"/data
    cp "$DRIVER_MACHINE_BUSYBOX" "$root"/bin/busybox
    install -m 755 "$DRIVER_MACHINE_ETHTOOL" "$root/bin/ethtool"
    for library in $(ldd "$DRIVER_MACHINE_ETHTOOL" | grep -o '/[^ ]*'); do
        mkdir -p "$root$(dirname "$library")"
        cp -L "$library" "$root$library"
    done
    install -m 755 "$2" "$root"/init
    cp "$DRIVER_MACHINE_HERE/vm_guest.sh" "$root"/vm_guest.sh
    cp "$4"/modules/*.ko "$3/module/keston_test_nic.ko" "$root"/modules/
}

driver_machine_boot() {
    local work=$1 root=$2 cache=$3 seconds=$4 out=$1/machine begin
    (cd "$root" && find . -print0 | cpio --null -o -H newc --quiet) | gzip -1 >"$work/initramfs.gz"
    mkdir -p "$out"
    rm -f "$out/serial.log"
    begin=$(date +%s%N)
    machine_run 0 "$seconds" "$out/qemu.log" "$out/serial.log" \
        qemu-system-x86_64 "${QEMU_PC[@]}" -m 256 -smp 1 -bios "$DRIVER_MACHINE_SEABIOS" -monitor none \
        -serial "file:$out/serial.log" -kernel "$cache/vmlinuz" -initrd "$work/initramfs.gz" \
        -append "console=ttyS0 panic=-1 loglevel=3" \
        -device edu,addr=$DRIVER_MACHINE_TEST_SLOT -device rtl8139,addr=$DRIVER_MACHINE_RTL_SLOT
    # shellcheck disable=SC2034  # for the caller
    DRIVER_MACHINE_MS=$((($(date +%s%N) - begin) / 1000000))
    tr -d '\r' <"$out/serial.log" >"$out/console.txt"
    grep -q '^@@VM-DONE' "$out/console.txt" ||
        machine_gave_up "the machine did not finish; its console ended with:" "$out/console.txt" 40
}
