# shellcheck shell=dash
# Sourced by the /init scripts of the Linux machines (vm_init.sh,
# vm_driver_init.sh, bench/vm_driver_bench_init.sh) from /vm_guest.sh in the
# archive: the machine's start, and the markers that frame every result on
# the serial console for the host (vm_console.sh reads them).

/bin/busybox --install -s /bin
export PATH=/bin
mkdir -p /proc /sys /dev /tmp /run/lock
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
