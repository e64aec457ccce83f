#!/bin/busybox sh
# /init of the test machine: runs keston and keston-scan the ways the host
# test needs, frames every result with markers on the serial console, and
# powers the machine off. The host script (run_vm_test.sh) judges the results.

/bin/busybox --install -s /bin
export PATH=/bin
mkdir -p /proc /sys /dev /tmp
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
# The archive carries no device nodes, so the kernel found no console to hand
# over: take the serial console now that /dev has it.
exec </dev/console >/dev/console 2>&1
chmod 1777 /tmp
dmesg -n 1  # kernel messages would interleave with the markers

# section NAME COMMAND...: the command's standard output as hexadecimal bytes
# (so that every byte survives the serial line), its standard error as text,
# and its exit code.
section() {
    name=$1
    shift
    "$@" >/tmp/out 2>/tmp/err
    rc=$?
    echo "@@BEGIN $name stdout-hex"
    od -An -v -tx1 /tmp/out
    echo "@@END $name stdout-hex"
    echo "@@BEGIN $name stderr"
    cat /tmp/err
    echo "@@END $name stderr"
    echo "@@RC $name $rc"
}

echo "@@VM-UP"

echo "@@BEGIN scan"
/keston-scan 2>&1
echo "@@END scan"
echo "@@RC scan-run $?"

echo "@@BEGIN sysfs"
for device in /sys/bus/pci/devices/*; do
    echo "${device##*/} $(cat "$device/vendor") $(cat "$device/device") $(cat "$device/class")"
done
echo "@@END sysfs"

section nonic /keston
section nonic-help /keston -?
section unprivileged su -s /bin/sh nobody -c /keston

# Lockdown can only be raised, never lowered: it goes last.
mkdir -p /sys/kernel/security
mount -t securityfs securityfs /sys/kernel/security
echo integrity >/sys/kernel/security/lockdown
section lockdown /keston

echo "@@VM-DONE"
sync
poweroff -f
