#!/bin/busybox sh
# shellcheck shell=dash
# /init of the test machine: runs every build of keston and keston-scan that
# the archive carries (one folder per processor: /x86-64, /i686) the ways the
# host test needs, frames every result with markers on the serial console, and
# powers the machine off. The host script (run_vm_test.sh) judges the results.

# shellcheck source=vm_guest.sh
. /vm_guest.sh

# scan NAME PROGRAM: keston-scan's list as text.
scan() {
    echo "@@BEGIN $1"
    "$2" 2>&1
    rc=$?
    echo "@@END $1"
    echo "@@RC $1 $rc"
}

builds=$(cat /builds)  # the folders of the builds, in the host's order
echo "@@VM-UP"
echo "@@BUILDS $builds"

echo "@@BEGIN sysfs"
for device in /sys/bus/pci/devices/*; do
    echo "${device##*/} $(cat "$device/vendor") $(cat "$device/device") $(cat "$device/class")"
done
echo "@@END sysfs"

# A supported adapter held by a kernel driver, as sysfs would show it: the
# warning must name it and go out before the banner. The machine has no such
# adapter, so the run itself still ends with No NIC.
ids=$(sed -n 's/.*keston\.ids=\([0-9a-f]*:[0-9a-f]*\).*/\1/p' /proc/cmdline)
fake=/tmp/fake-devices/0000:02:00.0
mkdir -p "$fake" /tmp/no-devices
echo "0x${ids%%:*}" >"$fake/vendor"
echo "0x${ids##*:}" >"$fake/device"
ln -s ../../../bus/pci/drivers/hx7310 "$fake/driver"

for build in $builds; do
    scan "$build/scan" "/$build/keston-scan"
    section "$build/nonic" "/$build/keston"
    section "$build/nonic-help" "/$build/keston" -?
    section "$build/listed" "/$build/keston-listed"
    # The machine as the listing build sees it, kept in a file.
    rm -f /tmp/capture.json
    section "$build/capture" "/$build/keston-listed" --capture /tmp/capture.json
    echo "@@BEGIN $build/capture-file"
    od -An -v -tx1 /tmp/capture.json
    echo "@@END $build/capture-file"

    mount --bind /tmp/fake-devices /sys/bus/pci/devices
    section "$build/bound" "/$build/keston"
    "/$build/keston" >/tmp/both 2>&1
    echo "@@BEGIN $build/bound-combined"
    cat /tmp/both
    echo
    echo "@@END $build/bound-combined"
    umount /sys/bus/pci/devices

    # A kernel that lists no PCI function: the run must not go near the
    # configuration ports.
    mount --bind /tmp/no-devices /sys/bus/pci/devices
    scan "$build/nopci-scan" "/$build/keston-scan"
    section "$build/nopci" "/$build/keston"
    umount /sys/bus/pci/devices

    # No sysfs at all: the same run, with the reason on standard error.
    umount /sys
    section "$build/nosysfs" "/$build/keston"
    mount -t sysfs sysfs /sys

    # Standard output on a full device: the run's report is lost.
    section "$build/fullout" sh -c "exec /$build/keston >/dev/full"

    # One run at a time. The listing build holds the lock while it waits for
    # a key in its help pages; a second run waits for it, then is refused,
    # naming it, before its banner, so before any port is touched.
    rm -f /tmp/keys
    mkfifo /tmp/keys
    "/$build/keston-listed" -? </tmp/keys >/dev/null 2>&1 &
    holder=$!
    exec 3>/tmp/keys
    tries=0
    # The kernel's list of locks names the process that holds one (the lock
    # file names only the run that made it).
    while ! grep " $holder " /proc/locks >/dev/null 2>&1 && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    echo "@@HOLDER $build/locked $holder"
    started=$(date +%s)
    section "$build/locked" "/$build/keston"
    echo "@@WAITED $build/locked $(($(date +%s) - started))"
    printf '  ' >&3  # two keys end the help pages
    exec 3>&-
    wait "$holder"
    echo "@@RC $build/holder $?"
    section "$build/after-holder" "/$build/keston"

    section "$build/unprivileged" su -s /bin/sh nobody -c "/$build/keston"

    # Answered before the privilege check and the scan, as root or not.
    section "$build/version" "/$build/keston" --version
    section "$build/help" "/$build/keston" --help
    section "$build/version-unprivileged" su -s /bin/sh nobody -c "/$build/keston --version"
    section "$build/help-unprivileged" su -s /bin/sh nobody -c "/$build/keston -NIC=1 --help"
done

# An old processor: the 32-bit build under an emulated Pentium II, which has
# no SSE. The emulator offers no port access, so keston must get as far as
# asking for the configuration ports and be refused.
if [ -x /bin/qemu-i386 ] && [ -d /i686 ]; then
    section i686/pentium2 /bin/qemu-i386 -cpu pentium2 /i686/keston
    section i686/pentium2-scan /bin/qemu-i386 -cpu pentium2 /i686/keston-scan
fi

# Lockdown can only be raised, never lowered: it goes last.
mkdir -p /sys/kernel/security
mount -t securityfs securityfs /sys/kernel/security
echo integrity >/sys/kernel/security/lockdown
for build in $builds; do
    section "$build/lockdown" "/$build/keston"
    section "$build/lockdown-version" "/$build/keston" --version
done

echo "@@VM-DONE"
sync
poweroff -f
