#!/usr/bin/env bash
# Boots a small Debian machine under QEMU, once with a BIOS (SeaBIOS) and once
# with UEFI firmware (OVMF), and runs the static keston and keston-scan of
# every build given (x86-64, i686) in it as root: the only place the
# real-hardware build may run in a test. The machine: QEMU's PC, a Debian
# kernel taken from its linux-image package, a busybox initramfs built here, a
# PCI-to-PCI bridge with a device behind it, QEMU's "edu" teaching device on
# bus 0, and no supported adapter. Software emulation (TCG) only; each boot is
# bounded by a timeout.
#
# Checked on both firmwares, for every build: the scan goes ahead whether or
# not the firmware has a BIOS32 directory (SeaBIOS has one, OVMF none), it
# detects mechanism 1, visits exactly the kernel's list of PCI functions and
# maps no physical memory; keston without an adapter prints the "No NIC" text
# byte for byte and exits 10; a keston built for the edu device's IDs lists it
# in its table, byte for byte; a kernel that lists no PCI function, or no
# sysfs at all, gets the No NIC run without a configuration port touched and
# one line on standard error that says why; a run whose standard output is a
# full device ends with 8 and says so; a run started while another holds the
# lock waits for it, then is refused with 10, naming it, before its banner;
# a supported adapter that sysfs shows held by a kernel driver (a tree
# bind-mounted over /sys/bus/pci/devices) gets the warning on standard error;
# an unprivileged run and a run under kernel lockdown each get the one clear
# message and exit 10. The i686 build also starts under QEMU's user-mode
# emulator as a Pentium II (no SSE), inside the machine. A capture taken by
# the listing build (keston --capture) holds exactly the kernel's PCI
# functions and loads in keston-sim built for the same IDs, whose run
# without arguments prints the listing run's output byte for byte.
#
# usage: run_vm_test.sh WORK_DIR CACHE_DIR EXPECTED_TOOL LISTED_IDS BUILD...
#   EXPECTED_TOOL  keston-vm-expected (tells the expected output and the IDs)
#   LISTED_IDS     vvvv:dddd the listing builds were made for: the edu device
#   BUILD          NAME=KESTON,KESTON_SCAN,KESTON_LISTED with NAME x86-64 or i686
# and in the environment KESTON_CAPTURE_SIM, keston-sim for the edu device's
# IDs, and KESTON_MACHINE_FUNCTIONS, keston-machine-functions.
#
# Needs the Debian packages qemu-system-x86, seabios, ovmf, busybox-static,
# cpio and qemu-user-static, and apt's package lists (apt-get update) for the
# first run; the kernel is kept in CACHE_DIR, so later runs download nothing.
set -euo pipefail
# shellcheck source=../support/qemu_machine.sh
source "$(dirname "$0")/../support/qemu_machine.sh"
# shellcheck source=../support/capture_checks.sh
source "$(dirname "$0")/../support/capture_checks.sh"
# shellcheck source=vm_console.sh
source "$(dirname "$0")/vm_console.sh"

REQUIRED_PACKAGES="qemu-system-x86 seabios ovmf busybox-static cpio qemu-user-static"
VM_TIMEOUT_SECONDS=${KESTON_VM_TIMEOUT:-300}
SEABIOS=/usr/share/seabios/bios-256k.bin
OVMF=/usr/share/ovmf/OVMF.fd
BUSYBOX=/bin/busybox
QEMU_I386=/usr/bin/qemu-i386-static
NO_ADAPTER_EXIT=10
LOST_OUTPUT_EXIT=8
RUN_LOCK_WAIT_SECONDS=5
# QEMU's edu device sits at 00:06.0 of the machine.
LISTED_SLOT=6

if [ $# -lt 5 ]; then
    echo "usage: $0 WORK_DIR CACHE_DIR EXPECTED_TOOL LISTED_IDS NAME=KESTON,KESTON_SCAN,KESTON_LISTED..." >&2
    exit 2
fi
WORK=$1
CACHE=$2
EXPECTED_TOOL=$3
LISTED_IDS=$4
shift 4
BUILD_ENTRIES=("$@")
HERE=$(cd "$(dirname "$0")" && pwd)
started=$(date +%s)

fail_setup() {
    echo "vm test: $*" >&2
    exit 1
}

check_tools() {
    need_commands "install the packages: $REQUIRED_PACKAGES" qemu-system-x86_64 cpio gzip dpkg-deb apt-get od timeout
    need_files "install the packages: $REQUIRED_PACKAGES" "$SEABIOS" "$OVMF" "$BUSYBOX" "$QEMU_I386"
    if grep -q INTERP <<<"$(readelf -l "$BUSYBOX" 2>/dev/null)"; then
        fail_setup "$BUSYBOX is not the static one; install busybox-static"
    fi
    [ "$LISTED_IDS" = "1234:11e8" ] || fail_setup "the listing builds must be made for QEMU's edu device, 1234:11e8"
    if [ ! -x "${KESTON_CAPTURE_SIM:-}" ] || [ ! -x "${KESTON_MACHINE_FUNCTIONS:-}" ]; then
        fail_setup "KESTON_CAPTURE_SIM and KESTON_MACHINE_FUNCTIONS must name keston-sim for 1234:11e8 and" \
            "keston-machine-functions"
    fi
}

# Prints the path of the kernel, fetching it into the cache on the first run
# (fetch_debian_kernel.sh).
fetch_kernel() {
    "$HERE/fetch_debian_kernel.sh" "$CACHE" >&2
    echo "$CACHE/vmlinuz"
}

# One folder per build in the archive: /x86-64, /i686.
BUILDS=()
build_initramfs() {
    local root=$WORK/initramfs entry name files file keston scan listed
    rm -rf "$root"
    mkdir -p "$root"/bin "$root"/etc "$root"/tmp "$root"/proc "$root"/sys "$root"/dev
    cp "$BUSYBOX" "$root"/bin/busybox
    cp "$QEMU_I386" "$root"/bin/qemu-i386
    install -m 755 "$HERE/vm_init.sh" "$root"/init
    cp "$HERE/vm_guest.sh" "$root"/vm_guest.sh
    for entry in "${BUILD_ENTRIES[@]}"; do
        name=${entry%%=*}
        files=${entry#*=}
        IFS=, read -r keston scan listed <<<"$files"
        case $name in x86-64 | i686) ;; *) fail_setup "unknown build name '$name'" ;; esac
        for file in "$keston" "$scan" "$listed"; do
            [ -x "$file" ] || fail_setup "$name: $file is missing"
        done
        mkdir -p "$root/$name"
        install -m 755 "$keston" "$root/$name/keston"
        install -m 755 "$scan" "$root/$name/keston-scan"
        install -m 755 "$listed" "$root/$name/keston-listed"
        BUILDS+=("$name")
    done
    echo "${BUILDS[*]}" >"$root"/builds
    printf 'root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/nonexistent:/bin/sh\n' >"$root"/etc/passwd
    printf 'root:x:0:\nnogroup:x:65534:\n' >"$root"/etc/group
    (cd "$root" && find . -print0 | cpio --null -o -H newc --quiet) | gzip -1 >"$WORK/initramfs.gz"
}

# run_machine FIRMWARE_NAME FIRMWARE_FILE: boots and leaves the console in
# WORK/FIRMWARE_NAME/console.txt; prints the seconds the machine took.
run_machine() {
    local name=$1 firmware=$2 kernel=$3 ids out=$WORK/$1 begin
    ids=$("$EXPECTED_TOOL" ids)
    mkdir -p "$out"
    rm -f "$out/serial.log"
    begin=$(date +%s%N)
    machine_run 0 "$VM_TIMEOUT_SECONDS" "$out/qemu.log" "$out/serial.log" \
        qemu-system-x86_64 "${QEMU_PC[@]}" -m 256 -smp 1 -bios "$firmware" -monitor none \
        -serial "file:$out/serial.log" -kernel "$kernel" -initrd "$WORK/initramfs.gz" \
        -append "console=ttyS0 panic=-1 loglevel=3 keston.ids=$ids" \
        -device pci-bridge,id=bridge1,chassis_nr=1,bus=pci.0,addr=0x5 \
        -device virtio-rng-pci,bus=bridge1,addr=0x3 \
        -device edu,addr=$LISTED_SLOT
    echo $((($(date +%s%N) - begin) / 1000000)) >"$out/milliseconds"
    # The firmware's own screen control ahead of the kernel is left in; the
    # markers always start a line.
    tr -d '\r' <"$out/serial.log" >"$out/console.txt"
    grep -q '^@@VM-DONE' "$out/console.txt" ||
        machine_gave_up "vm test: the machine with $name did not finish; its console ended with:" "$out/console.txt" 40
}

# ---- checks ----------------------------------------------------------------

check_scan() {  # build, firmware
    local build=$1 firmware=$2 scan sysfs_list scan_list what="$1 on $2"
    scan=$(section "$build/scan")
    expect_equal "$what: keston-scan ran" 0 "$(exit_code "$build/scan")"
    if [ "$firmware" = seabios ]; then
        expect_equal "$what: the firmware has a BIOS32 directory" "BIOS32 present" "$(grep '^BIOS32' <<<"$scan")"
    else
        expect_equal "$what: the firmware has no BIOS32 directory" "BIOS32 absent" "$(grep '^BIOS32' <<<"$scan")"
    fi
    expect_equal "$what: the kernel lists PCI functions" "PCI present" "$(grep '^PCI' <<<"$scan")"
    expect_equal "$what: configuration mechanism 1 detected" "MECHANISM 1" "$(grep '^MECHANISM' <<<"$scan")"
    expect_equal "$what: one scan pass" "PASS 1" "$(grep '^PASS' <<<"$scan")"

    # "0000:02:00.0 0x4858 0x7310 0x020000" -> "02:00.0 4858:7310 020000"
    sysfs_list=$(section sysfs | awk '{ sub(/^0000:/, "", $1); print $1, substr($2, 3) ":" substr($3, 3), substr($4, 3) }' |
        tr 'A-F' 'a-f' | sort)
    scan_list=$(awk '$1 == "FUNCTION" { print $2, $3, $4 }' <<<"$scan" | tr 'A-F' 'a-f' | sort)
    if [ -n "$sysfs_list" ] && [ "$sysfs_list" = "$scan_list" ]; then
        pass "$what: the scan visits exactly the kernel's $(wc -l <<<"$sysfs_list") PCI functions"
    else
        fail "$what: the scan's functions differ from /sys/bus/pci/devices:"
        diff <(echo "$sysfs_list") <(echo "$scan_list") | sed 's/^/       /' || true
    fi
    if grep -q '^01:' <<<"$scan_list"; then
        pass "$what: the device behind the PCI-to-PCI bridge is visited"
    else
        fail "$what: nothing behind the PCI-to-PCI bridge was visited"
    fi

    # Bus 0 takes one off the initial 32; every host bridge and PCI-to-PCI
    # bridge adds one.
    local bridges
    bridges=$(awk '$3 ~ /^060[04]/' <<<"$sysfs_list" | wc -l)
    expect_equal "$what: host bridge and PCI-to-PCI bridge raise the bus limit to 33" "33 33" \
        "$((32 - 1 + bridges)) $(awk '$1 == "BUSES" { print $2 }' <<<"$scan")"
    expect_equal "$what: no supported adapter recorded" "ADAPTERS 0" "$(grep '^ADAPTERS' <<<"$scan")"

    # Only the configuration ports were asked for (no mechanism-2 window, no
    # timer or keyboard controller), and no physical memory: on Linux the
    # kernel, not the BIOS area, tells whether there is PCI.
    expect_equal "$what: I/O ports granted" "PORTS CF8-CFF" "$(grep '^PORTS' <<<"$scan")"
    expect_equal "$what: no physical memory mapped" "" "$(grep '^MEMORY' <<<"$scan")"
}

# The standard output of a section against what the expected tool prints.
check_stdout() {  # section, description, expected-tool arguments...
    local name=$1 description=$2 expected actual
    shift 2
    expected=$("$EXPECTED_TOOL" "$@" | od -An -v -tx1 | hex_bytes)
    actual=$(section "$name stdout-hex" | hex_bytes)
    if [ -n "$expected" ] && [ "$expected" = "$actual" ]; then
        pass "$description: standard output byte for byte"
    else
        fail "$description: standard output differs"
        diff <(echo "$expected") <(echo "$actual") | head -n 20 | sed 's/^/       /' || true
    fi
}

check_no_adapter_run() {  # section name, description [stderr check: skip]
    check_stdout "$1" "$2 (banner and No NIC)"
    expect_equal "$2: exit code" "$NO_ADAPTER_EXIT" "$(exit_code "$1")"
    if [ "${3:-}" != skip ]; then expect_equal "$2: nothing on standard error" "" "$(section "$1 stderr")"; fi
}

check_listed_run() {  # build, firmware
    local name=$1/listed what="$1 on $2: keston built for the edu device's IDs"
    check_stdout "$name" "$what (banner and table)" listed 0 "$LISTED_SLOT" "${LISTED_IDS%%:*}" "${LISTED_IDS##*:}"
    expect_equal "$what: exit code" 0 "$(exit_code "$name")"
    expect_equal "$what: nothing on standard error" "" "$(section "$name stderr")"
}

# The listing build's capture: the functions of sysfs, and on keston-sim the
# listing run's bytes exactly.
check_capture() {  # build, firmware
    local name=$1/capture what="$1 on $2: keston --capture" out=$WORK/$2/$1-capture
    mkdir -p "$out"
    expect_equal "$what: exit code" 0 "$(exit_code "$name")"
    expect_equal "$what: nothing on standard error" "" "$(section "$name stderr")"
    section_bytes "$name stdout-hex" >"$out/stdout.txt"
    section_bytes "$name-file" >"$out/pc.json"
    section_bytes "$1/listed stdout-hex" >"$out/listed.txt"
    expect_capture_replays "$what" "$out/stdout.txt" "$out/pc.json" /tmp/capture.json "$KESTON_CAPTURE_SIM"
    expect_capture_functions "$what" "$out/pc.json" "$KESTON_MACHINE_FUNCTIONS" \
        "$(section sysfs | awk '{ sub(/^0000:/, "", $1); print $1, substr($2, 3) ":" substr($3, 3), substr($4, 3) }' |
            tr 'A-F' 'a-f')"
    (cd "$out" && "$KESTON_CAPTURE_SIM" --machine pc.json >replay.txt 2>/dev/null) || true
    if [ -s "$out/listed.txt" ] && cmp -s "$out/listed.txt" "$out/replay.txt"; then
        pass "$what: keston-sim on the capture prints the listing run's output byte for byte"
    else
        fail "$what: keston-sim on the capture does not print the listing run's bytes ($out)"
    fi
}

check_no_pci() {  # build, firmware
    local scan what="$1 on $2, a kernel that lists no PCI function"
    scan=$(section "$1/nopci-scan")
    expect_equal "$what: keston-scan ran" 0 "$(exit_code "$1/nopci-scan")"
    expect_equal "$what: PCI absent, no scan, no port asked for" "PCI absent|MECHANISM 0|ADAPTERS 0" \
        "$(grep -E '^(PCI|MECHANISM|PASS|ADAPTERS|PORTS|MEMORY)' <<<"$scan" | paste -sd '|')"
    check_no_adapter_run "$1/nopci" "$what" skip
    expect_equal "$what: standard error says why" \
        "keston: the kernel lists no PCI function in /sys/bus/pci/devices, so there is no adapter to find." \
        "$(section "$1/nopci stderr")"
    what="$1 on $2, sysfs not mounted"
    check_no_adapter_run "$1/nosysfs" "$what" skip
    local why="keston: sysfs is not mounted on /sys, so the kernel's list of PCI functions (/sys/bus/pci/devices)"
    why+=" cannot be read: mount it (mount -t sysfs sysfs /sys) and run keston again."
    expect_equal "$what: standard error says why" "$why" "$(section "$1/nosysfs stderr")"
}

check_lost_output() {  # build, firmware
    local what="$1 on $2, standard output on a full device"
    expect_equal "$what: exit code" "$LOST_OUTPUT_EXIT" "$(exit_code "$1/fullout")"
    expect_equal "$what: standard error says so" \
        "keston: standard output could not be written (No space left on device); the run's report is incomplete." \
        "$(section "$1/fullout stderr")"
}

# A second run while the listing build holds the lock in its help pages.
check_run_lock() {  # build, firmware
    local name=$1/locked what="$1 on $2, a run while another holds the lock" holder waited
    holder=$(awk -v name="$name" '$1 == "@@HOLDER" && $2 == name { print $3 }' "$CONSOLE")
    waited=$(awk -v name="$name" '$1 == "@@WAITED" && $2 == name { print $3 }' "$CONSOLE")
    expect_equal "$what: exit code" "$NO_ADAPTER_EXIT" "$(exit_code "$name")"
    expect_equal "$what: nothing on standard output: no banner, so no port touched" "" \
        "$(section "$name stdout-hex")"
    local refusal="keston: another run of keston (process $holder) is working on the adapters: it has held"
    refusal+=" /run/lock/keston.lock for the $RUN_LOCK_WAIT_SECONDS seconds this run waited. Two runs at once would"
    refusal+=" corrupt the EEPROMs; run keston again when it has ended."
    expect_equal "$what: standard error names the run that holds it" "$refusal" "$(section "$name stderr")"
    if [ -n "$waited" ] && [ "$waited" -ge "$RUN_LOCK_WAIT_SECONDS" ]; then
        pass "$what: it waited $waited s for the lock"
    else
        fail "$what: it waited '$waited' s, not $RUN_LOCK_WAIT_SECONDS"
    fi
    expect_equal "$1 on $2: the run that held the lock ended after its help pages" 3 "$(exit_code "$1/holder")"
    check_no_adapter_run "$1/after-holder" "$1 on $2, a run after the one that held the lock"
}

check_bound_adapter_warning() {  # build, firmware
    local name=$1/bound what="$1 on $2, adapter held by a kernel driver" stderr_text first_line wanted
    check_no_adapter_run "$name" "$what" skip
    stderr_text=$(section "$name stderr")
    for wanted in "keston: warning: adapter 0000:02:00.0 is in use by the kernel driver hx7310." \
        "  echo 0000:02:00.0 > /sys/bus/pci/drivers/hx7310/unbind"; do
        if grep -qxF "$wanted" <<<"$stderr_text"; then
            pass "$what: standard error says: $wanted"
        else
            fail "$what: standard error lacks '$wanted': $stderr_text"
        fi
    done
    first_line=$(section "$name-combined")
    first_line=${first_line%%$'\n'*}
    expect_equal "$what: the warning comes before the banner" \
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

# "--version" and "--help": the answer on standard output, nothing else, exit
# code 0, in a run that never reached the hardware (no banner, no refusal).
check_standard_switches() {  # build, firmware
    local build=$1 what="$1 on $2" name help
    for name in version version-unprivileged lockdown-version; do
        check_stdout "$build/$name" "$what, keston --version ($name)" version
        expect_equal "$what, keston --version ($name): exit code" 0 "$(exit_code "$build/$name")"
        expect_equal "$what, keston --version ($name): nothing on standard error" "" "$(section "$build/$name stderr")"
    done
    for name in help help-unprivileged; do
        help=$(printf '%b' "$(section "$build/$name stdout-hex" | hex_bytes | sed 's/^/\\x/' | tr -d '\n')")
        expect_equal "$what, keston --help ($name): exit code" 0 "$(exit_code "$build/$name")"
        expect_equal "$what, keston --help ($name): nothing on standard error" "" "$(section "$build/$name stderr")"
        expect_equal "$what, keston --help ($name): the usage line first" "Usage: keston [SWITCH...] [IMAGEFILE [ADDRFILE]]" \
            "$(head -n 1 <<<"$help")"
        expect_equal "$what, keston --help ($name): points to the help pages and the manual" "yes yes" \
            "$(grep -qF 'keston -?' <<<"$help" && echo yes) $(grep -qF 'man keston' <<<"$help" && echo yes)"
    done
}

check_machine() {  # firmware
    local firmware=$1 build what
    CONSOLE=$WORK/$firmware/console.txt
    expect_equal "$firmware: builds run in the machine" "${BUILDS[*]}" "$(sed -n 's/^@@BUILDS //p' "$CONSOLE")"
    for build in "${BUILDS[@]}"; do
        what="$build on $firmware"
        check_scan "$build" "$firmware"
        check_no_adapter_run "$build/nonic" "$what, no adapter"
        check_no_adapter_run "$build/nonic-help" "$what, no adapter, -? given"
        check_listed_run "$build" "$firmware"
        check_capture "$build" "$firmware"
        check_no_pci "$build" "$firmware"
        check_lost_output "$build" "$firmware"
        check_run_lock "$build" "$firmware"
        check_bound_adapter_warning "$build" "$firmware"
        check_refused_run "$build/unprivileged" "$what, unprivileged run" \
            "the kernel refused access to I/O ports 0xCF8-0xCFF" \
            "run it as root (or with the CAP_SYS_RAWIO capability)"
        check_refused_run "$build/lockdown" "$what, run under kernel lockdown" "Kernel lockdown is active (integrity)"
        check_standard_switches "$build" "$firmware"
    done
    if [[ " ${BUILDS[*]} " == *" i686 "* ]]; then
        # The emulator has no port access to give, so a program that starts
        # at all ends at the refused configuration ports; one holding an
        # instruction that a Pentium II lacks dies of SIGILL first.
        for what in pentium2 pentium2-scan; do
            check_refused_run "i686/$what" "i686 on $firmware, $what under an emulated Pentium II" \
                "the kernel refused access to I/O ports 0xCF8-0xCFF (Function not implemented)"
        done
    fi
}

# Whatever the firmware, with or without a BIOS32 directory, keston prints the
# same bytes.
check_same_on_both_firmwares() {
    local build name seabios ovmf
    for build in "${BUILDS[@]}"; do
        for name in nonic listed nopci; do
            CONSOLE=$WORK/seabios/console.txt
            seabios=$(section "$build/$name stdout-hex" | hex_bytes)
            CONSOLE=$WORK/ovmf/console.txt
            ovmf=$(section "$build/$name stdout-hex" | hex_bytes)
            if [ -n "$seabios" ] && [ "$seabios" = "$ovmf" ]; then
                pass "$build, $name: the same standard output with SeaBIOS and with OVMF"
            else
                fail "$build, $name: standard output differs between SeaBIOS and OVMF"
            fi
        done
    done
}

# ---- the run -----------------------------------------------------------------

check_tools
mkdir -p "$WORK" "$CACHE"
kernel=$(fetch_kernel)
build_initramfs
run_machine seabios "$SEABIOS" "$kernel"
run_machine ovmf "$OVMF" "$kernel"

check_machine seabios
check_machine ovmf
check_same_on_both_firmwares

seabios_ms=$(cat "$WORK/seabios/milliseconds")
ovmf_ms=$(cat "$WORK/ovmf/milliseconds")
echo "vm test: $(($(date +%s) - started)) s in all; the machine took $((seabios_ms / 1000)).$((seabios_ms % 1000 / 100)) s" \
    "with SeaBIOS, $((ovmf_ms / 1000)).$((ovmf_ms % 1000 / 100)) s with OVMF ($(cat "$CACHE/vmlinuz.package" 2>/dev/null || echo kernel))"
if [ "$failures" -ne 0 ]; then
    echo "vm test: $failures check(s) failed; consoles in $WORK/seabios and $WORK/ovmf"
    exit 1
fi
echo "vm test: all checks passed"
