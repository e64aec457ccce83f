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

# A supported adapter held by a kernel driver, as sysfs would show it: the
# warning must name it and go out before the banner. The machine has no such
# adapter, so the run itself still ends with No NIC.
ids=$(sed -n 's/.*keston\.ids=\([0-9a-f]*:[0-9a-f]*\).*/\1/p' /proc/cmdline)
fake=/tmp/fake-devices/0000:02:00.0
mkdir -p "$fake"
echo "0x${ids%%:*}" >"$fake/vendor"
echo "0x${ids##*:}" >"$fake/device"
ln -s ../../../bus/pci/drivers/hx7310 "$fake/driver"
mount --bind /tmp/fake-devices /sys/bus/pci/devices
section bound /keston
/keston >/tmp/both 2>&1
echo "@@BEGIN bound-combined"
cat /tmp/both
echo
echo "@@END bound-combined"
umount /sys/bus/pci/devices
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
