#!/usr/bin/env bash
# Boots a small Debian machine under QEMU and runs the static keston and
# keston-scan in it as root, the only place the real-hardware build may run
# in a test. The machine: QEMU's PC with Debian's SeaBIOS, a Debian kernel
# taken from its linux-image package, a busybox initramfs built here, a
# PCI-to-PCI bridge with a device behind it, no supported adapter. Software
# emulation (TCG) only; the run is bounded by a timeout.
#
# Checked in the machine: the firmware's BIOS32 directory is found, mechanism 1
# is detected, the functions the scan visits are the kernel's own list, the
# bridge raises the bus limit, keston without an adapter prints the "No NIC"
# text byte for byte and exits 10, a supported adapter that sysfs shows held
# by a kernel driver (a tree bind-mounted over /sys/bus/pci/devices) gets the
# warning on standard error, and an unprivileged run and a run under kernel
# lockdown each get the one clear message and exit 10.
#
# usage: run_vm_test.sh KESTON KESTON_SCAN EXPECTED_NO_NIC_TOOL WORK_DIR CACHE_DIR
#
# Needs the Debian packages qemu-system-x86, seabios, busybox-static and cpio,
# and apt's package lists (apt-get update) for the first run; the kernel is
# kept in CACHE_DIR, so later runs download nothing.
set -euo pipefail

REQUIRED_PACKAGES="qemu-system-x86 seabios busybox-static cpio"
VM_TIMEOUT_SECONDS=${KESTON_VM_TIMEOUT:-300}
BIOS=/usr/share/seabios/bios-256k.bin
BUSYBOX=/bin/busybox
NO_ADAPTER_EXIT=10

if [ $# -ne 5 ]; then
    echo "usage: $0 KESTON KESTON_SCAN EXPECTED_NO_NIC_TOOL WORK_DIR CACHE_DIR" >&2
    exit 2
fi
KESTON=$1
KESTON_SCAN=$2
EXPECTED_TOOL=$3
WORK=$4
CACHE=$5
HERE=$(cd "$(dirname "$0")" && pwd)
started=$(date +%s)

fail_setup() {
    echo "vm test: $*" >&2
    exit 1
}

check_tools() {
    local tool
    for tool in qemu-system-x86_64 cpio gzip dpkg-deb apt-get od timeout; do
        command -v "$tool" >/dev/null || fail_setup "$tool is missing; install the packages: $REQUIRED_PACKAGES"
    done
    [ -r "$BIOS" ] || fail_setup "$BIOS is missing; install the packages: $REQUIRED_PACKAGES"
    [ -x "$BUSYBOX" ] || fail_setup "$BUSYBOX is missing; install the packages: $REQUIRED_PACKAGES"
    if readelf -l "$BUSYBOX" 2>/dev/null | grep -q INTERP; then
        fail_setup "$BUSYBOX is not the static one; install busybox-static"
    fi
}

# The versioned package that Debian's linux-image-amd64 currently points to.
kernel_package() {
    apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }'
}

# Prints the path of the kernel, fetching it into the cache on the first run.
fetch_kernel() {
    local kernel=$CACHE/vmlinuz
    if [ -s "$kernel" ]; then
        echo "$kernel"
        return
    fi
    local package
    package=$(kernel_package)
    if [ -z "$package" ] && [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq >&2  # a fresh machine may have no package lists yet
        package=$(kernel_package)
    fi
    [ -n "$package" ] || fail_setup "cannot name the Debian kernel package (apt-get update first)"
    local download=$CACHE/download
    rm -rf "$download"
    mkdir -p "$download"
    (cd "$download" && apt-get download -q -o APT::Sandbox::User=root "$package" >&2)
    dpkg-deb --fsys-tarfile "$download"/"$package"_*.deb | tar -x -C "$download" --wildcards './boot/vmlinuz-*'
    mv "$download"/boot/vmlinuz-* "$kernel.partial"
    mv "$kernel.partial" "$kernel"
    echo "$package" >"$CACHE/vmlinuz.package"
    rm -rf "$download"
    echo "$kernel"
}

build_initramfs() {
    local root=$WORK/initramfs
    rm -rf "$root"
    mkdir -p "$root"/bin "$root"/etc "$root"/tmp "$root"/proc "$root"/sys "$root"/dev
    cp "$BUSYBOX" "$root"/bin/busybox
    install -m 755 "$HERE/vm_init.sh" "$root"/init
    install -m 755 "$KESTON" "$root"/keston
    install -m 755 "$KESTON_SCAN" "$root"/keston-scan
    printf 'root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/nonexistent:/bin/sh\n' >"$root"/etc/passwd
    printf 'root:x:0:\nnogroup:x:65534:\n' >"$root"/etc/group
    (cd "$root" && find . -print0 | cpio --null -o -H newc --quiet) | gzip -1 >"$WORK/initramfs.gz"
}

run_machine() {
    local kernel=$1 ids
    ids=$("$EXPECTED_TOOL" ids)
    rm -f "$WORK/serial.log"
    local status=0
    timeout --kill-after=10 "$VM_TIMEOUT_SECONDS" qemu-system-x86_64 \
        -nodefaults -machine pc -accel tcg -m 256 -smp 1 -no-reboot \
        -bios "$BIOS" -display none -monitor none -serial "file:$WORK/serial.log" \
        -kernel "$kernel" -initrd "$WORK/initramfs.gz" \
        -append "console=ttyS0 panic=-1 loglevel=3 keston.ids=$ids" \
        -device pci-bridge,id=bridge1,chassis_nr=1,bus=pci.0,addr=0x5 \
        -device virtio-rng-pci,bus=bridge1,addr=0x3 || status=$?
    tr -d '\r' <"$WORK/serial.log" >"$WORK/console.txt"
    if [ "$status" -ne 0 ] || ! grep -q '^@@VM-DONE' "$WORK/console.txt"; then
        echo "vm test: the machine did not finish (qemu status $status); its console ended with:" >&2
        tail -n 40 "$WORK/console.txt" >&2
        exit 1
    fi
}

# ---- reading the console -------------------------------------------------

# Lines between "@@BEGIN <marker>" and "@@END <marker>".
section() {
    awk -v begin="@@BEGIN $1" -v end="@@END $1" '$0 == end { inside = 0 } inside { print } $0 == begin { inside = 1 }' \
        "$WORK/console.txt"
}
exit_code() { awk -v name="$1" '$1 == "@@RC" && $2 == name { print $3 }' "$WORK/console.txt"; }
# One hexadecimal byte per line, whatever the spacing of od.
hex_bytes() { tr -s ' \t\n' '\n\n\n' | sed '/^$/d'; }

# ---- checks ----------------------------------------------------------------

failures=0
pass() { echo "ok   - $*"; }
fail() {
    echo "FAIL - $*"
    failures=$((failures + 1))
}
expect_equal() {  # description expected actual
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1 (expected '$2', got '$3')"; fi
}

check_scan() {
    local scan sysfs_list scan_list
    scan=$(section scan)
    expect_equal "keston-scan ran" 0 "$(exit_code scan-run)"
    expect_equal "BIOS32 directory of the firmware found" "BIOS32 present" "$(grep '^BIOS32' <<<"$scan")"
    expect_equal "configuration mechanism 1 detected" "MECHANISM 1" "$(grep '^MECHANISM' <<<"$scan")"
    expect_equal "one scan pass" "PASS 1" "$(grep '^PASS' <<<"$scan")"

    # "0000:02:00.0 0x4858 0x7310 0x020000" -> "02:00.0 4858:7310 020000"
    sysfs_list=$(section sysfs | awk '{ sub(/^0000:/, "", $1); print $1, substr($2, 3) ":" substr($3, 3), substr($4, 3) }' |
        tr 'A-F' 'a-f' | sort)
    scan_list=$(awk '$1 == "FUNCTION" { print $2, $3, $4 }' <<<"$scan" | tr 'A-F' 'a-f' | sort)
    if [ -n "$sysfs_list" ] && [ "$sysfs_list" = "$scan_list" ]; then
        pass "the scan visits exactly the kernel's $(wc -l <<<"$sysfs_list") PCI functions"
    else
        fail "the scan's functions differ from /sys/bus/pci/devices:"
        diff <(echo "$sysfs_list") <(echo "$scan_list") | sed 's/^/       /' || true
    fi
    if grep -q '^01:' <<<"$scan_list"; then
        pass "the device behind the PCI-to-PCI bridge is visited"
    else
        fail "nothing behind the PCI-to-PCI bridge was visited"
    fi

    # Bus 0 takes one off the initial 32; every host bridge and PCI-to-PCI
    # bridge adds one.
    local bridges expected_buses
    bridges=$(awk '$3 ~ /^060[04]/' <<<"$sysfs_list" | wc -l)
    expected_buses=$((32 - 1 + bridges))
    expect_equal "host bridge and PCI-to-PCI bridge raise the bus limit to 33" "33 33" \
        "$expected_buses $(awk '$1 == "BUSES" { print $2 }' <<<"$scan")"
    expect_equal "no supported adapter recorded" "ADAPTERS 0" "$(grep '^ADAPTERS' <<<"$scan")"

    # Only the configuration ports were asked for (no mechanism-2 window, no
    # timer or keyboard controller), and only the BIOS area up to the page of
    # the directory was mapped, for reading.
    expect_equal "I/O ports granted" "PORTS CF8-CFF" "$(grep '^PORTS' <<<"$scan")"
    local memory
    memory=$(grep '^MEMORY' <<<"$scan")
    if [[ "$memory" =~ ^MEMORY\ E0000-[EF][0-9A-F]FFF\ read$ ]]; then
        pass "physical memory mapped: BIOS area only, read-only ($memory)"
    else
        fail "physical memory mapped beyond the BIOS area or writable: $memory"
    fi
}

check_no_adapter_run() {  # section name, description [stderr check: skip]
    local expected actual
    expected=$("$EXPECTED_TOOL" | od -An -v -tx1 | hex_bytes)
    actual=$(section "$1 stdout-hex" | hex_bytes)
    if [ -n "$expected" ] && [ "$expected" = "$actual" ]; then
        pass "$2: banner and No NIC message byte for byte"
    else
        fail "$2: standard output differs from the banner and No NIC message"
        diff <(echo "$expected") <(echo "$actual") | head -n 20 | sed 's/^/       /' || true
    fi
    expect_equal "$2: exit code" "$NO_ADAPTER_EXIT" "$(exit_code "$1")"
    if [ "${3:-}" != skip ]; then expect_equal "$2: nothing on standard error" "" "$(section "$1 stderr")"; fi
}

check_bound_adapter_warning() {
    local stderr_text first_line
    check_no_adapter_run bound "adapter held by a kernel driver" skip
    stderr_text=$(section "bound stderr")
    local wanted
    for wanted in "keston: warning: adapter 0000:02:00.0 is in use by the kernel driver hx7310." \
        "  echo 0000:02:00.0 > /sys/bus/pci/drivers/hx7310/unbind"; do
        if grep -qxF "$wanted" <<<"$stderr_text"; then
            pass "adapter held by a kernel driver: standard error says: $wanted"
        else
            fail "adapter held by a kernel driver: standard error lacks '$wanted': $stderr_text"
        fi
    done
    first_line=$(section bound-combined | head -n 1)
    expect_equal "adapter held by a kernel driver: the warning comes before the banner" \
        "keston: warning: adapter 0000:02:00.0 is in use by the kernel driver hx7310." "$first_line"
}

check_refused_run() {  # section name, description, texts the message must hold...
    local name=$1 description=$2 stderr_text wanted
    shift 2
    stderr_text=$(section "$name stderr")
    expect_equal "$description: exit code" "$NO_ADAPTER_EXIT" "$(exit_code "$name")"
    expect_equal "$description: nothing on standard output" "" "$(section "$name stdout-hex")"
    for wanted in "$@"; do
        if grep -qF "$wanted" <<<"$stderr_text"; then
            pass "$description: the message says: $wanted"
        else
            fail "$description: standard error lacks '$wanted': $stderr_text"
        fi
    done
}

# ---- the run -----------------------------------------------------------------

check_tools
mkdir -p "$WORK" "$CACHE"
kernel=$(fetch_kernel)
build_initramfs
booted=$(date +%s)
run_machine "$kernel"
finished=$(date +%s)

check_scan
check_no_adapter_run nonic "no adapter"
check_no_adapter_run nonic-help "no adapter, -? given"
check_bound_adapter_warning
check_refused_run unprivileged "unprivileged run" "the kernel refused access to I/O ports 0xCF8-0xCFF" \
    "run it as root (or with the CAP_SYS_RAWIO capability)"
check_refused_run lockdown "run under kernel lockdown" "Kernel lockdown is active (integrity)"

echo "vm test: $((finished - started)) s in all, $((finished - booted)) s in the machine ($(cat "$CACHE/vmlinuz.package" 2>/dev/null || echo kernel))"
if [ "$failures" -ne 0 ]; then
    echo "vm test: $failures check(s) failed; console in $WORK/console.txt"
    exit 1
fi
echo "vm test: all checks passed"
