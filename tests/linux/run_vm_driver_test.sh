#!/usr/bin/env bash
# keston through real network drivers of a real kernel, under kernel lockdown:
# boots QEMU's PC (SeaBIOS, TCG) once with the Debian kernel that the VM test
# uses, QEMU's rtl8139 (driven by the kernel's own 8139cp, from the same
# linux-image package) and QEMU's edu device (driven by keston_test_nic, a
# test-only module built here against Debian's linux-headers package of that
# kernel), and runs keston builds for their IDs in it, through the drivers'
# ethtool EEPROM requests (vm_driver_init.sh).
#
# Checked:
# - The RTL8139: the table, -RW and -DUMP show exactly the words its driver
#   shows (ethtool -e raw on): byte for byte what keston-sim prints for a card
#   holding those words (its Vendor-Device column aside, keston-sim being
#   built for the edu device's IDs); a write, which QEMU's model does not take,
#   ends with the write-failure message and exit code 6, never success.
# - Every run of driver_runs.txt on the test driver's card (driver_card.eep):
#   standard output, exit code, the files of the run's folder and the card's
#   words afterwards (read through ethtool) are byte for byte what keston-sim
#   leaves for the same run on the same words through the registers; and what
#   it leaves through a driver that does with writes what the test driver was
#   told to (take, keep the checksum word itself, refuse, drop), the driver's
#   count of write requests and words written included. A driver that keeps
#   the checksum word ends with the words the run meant; with -NOCHKSUM the
#   checksum word is the driver's and standard error says so; a changed MAC
#   address is told on standard error; refused and dropped writes end with 6.
# - No register is touched on the driver path: the runs are made under
#   lockdown, where the kernel refuses every port and /dev/mem even to root, so
#   that a single register access would end the run with exit code 10 and the
#   refusal on standard error, before or instead of the output checked above.
#   Each run's standard error names the driver it went through and holds no
#   refusal.
# - A capture, under lockdown, of the machine with the test card as every run
#   finds it (keston --capture): it ends with 0 and names the driver, so it
#   read configuration space through sysfs and touched no port, its extra
#   scans included; the test card is in it with its driver. keston-sim on it
#   prints the real run's table byte for byte. The full job
#   (-NIC=1 factory64.img addresses.txt) rehearsed on a copy of it with
#   keston-sim --changes is byte for byte the real run made right after the
#   capture (standard output, exit code, the files), predicts the card's
#   words that ethtool reads back afterwards, and the changes view names each
#   word that changed, with its old and new value, and no other.
# - The choice: --access=registers beside a bound driver warns as before;
#   --access=registers under lockdown is refused with 10; an adapter without
#   its driver under lockdown is refused with 10 and what to do, nothing on
#   standard output; a bad --access value ends with 3.
#
# usage: run_vm_driver_test.sh WORK_DIR CACHE_DIR EXPECTED_TOOL KESTON_SIM EXAMPLES_DIR RTL_KESTON BUILD...
#   EXPECTED_TOOL  keston-vm-expected
#   KESTON_SIM     keston-sim built for the edu device's IDs, 1234:11e8
#   RTL_KESTON     keston (x86-64) built for the RTL8139's IDs, 10ec:8139
#   BUILD          NAME=KESTON_LISTED, NAME x86-64 or i686: keston built for
#                  the edu device's IDs
#
# Needs the Debian packages of vm_driver_machine.sh (qemu-system-x86,
# seabios, busybox-static, cpio, ethtool, and the headers' build tools make,
# gcc-12 and libelf1), and apt's package lists for the first run
# (fetch_debian_kernel.sh).
set -euo pipefail
# shellcheck source=../support/qemu_machine.sh
source "$(dirname "$0")/../support/qemu_machine.sh"
# shellcheck source=vm_console.sh
source "$(dirname "$0")/vm_console.sh"
# shellcheck source=vm_driver_machine.sh
source "$(dirname "$0")/vm_driver_machine.sh"

VM_TIMEOUT_SECONDS=${KESTON_VM_TIMEOUT:-300}
TEST_SLOT=$DRIVER_MACHINE_TEST_SLOT
RTL_SLOT=$DRIVER_MACHINE_RTL_SLOT
TEST_FUNCTION=0000:00:06.0
RTL_FUNCTION=0000:00:07.0
WRITE_FAILED_EXIT=6
# The test driver's card at the start of every run, as a machine file's "eeprom".
CARD="{\"size\": 64, \"dump_file\": \"$(cd "$(dirname "$0")" && pwd)/driver_card.eep\"}"

if [ $# -lt 7 ]; then
    echo "usage: $0 WORK_DIR CACHE_DIR EXPECTED_TOOL KESTON_SIM EXAMPLES_DIR RTL_KESTON NAME=KESTON_LISTED..." >&2
    exit 2
fi
WORK=$1
CACHE=$2
EXPECTED_TOOL=$3
SIM=$4
EXAMPLES=$5
RTL_KESTON=$6
shift 6
BUILD_ENTRIES=("$@")
HERE=$(cd "$(dirname "$0")" && pwd)
started=$(date +%s)

fail_setup() {
    echo "vm driver test: $*" >&2
    exit 1
}

check_tools() {
    driver_machine_tools
    local file
    for file in "$EXPECTED_TOOL" "$SIM" "$RTL_KESTON"; do [ -x "$file" ] || fail_setup "$file is missing"; done
}

BUILDS=()
build_initramfs() {
    local root=$WORK/initramfs entry name listed
    driver_machine_root "$root" "$HERE/vm_driver_init.sh" "$WORK" "$CACHE"
    mkdir -p "$root"/rtl
    "$EXPECTED_TOOL" image-bytes "$HERE/driver_card.eep" >"$root"/data/card.bin
    cp "$EXAMPLES/factory64.img" "$EXAMPLES/addresses.txt" "$root"/data/
    cp "$HERE/driver_runs.txt" "$root"/data/runs.txt
    install -m 755 "$RTL_KESTON" "$root"/rtl/keston
    for entry in "${BUILD_ENTRIES[@]}"; do
        name=${entry%%=*}
        listed=${entry#*=}
        case $name in x86-64 | i686) ;; *) fail_setup "unknown build name '$name'" ;; esac
        [ -x "$listed" ] || fail_setup "$name: $listed is missing"
        mkdir -p "$root/$name"
        install -m 755 "$listed" "$root/$name/keston-listed"
        BUILDS+=("$name")
    done
}

# ---- keston-sim, for what the runs must leave ----------------------------------

# card_machine DEVICE DATE DRIVER EEPROM: a machine file with one adapter of
# the edu device's IDs at 00:DEVICE.0; DRIVER is its "driver" value or empty
# for none, EEPROM its "eeprom" value.
card_machine() {
    local driver=""
    [ -n "$3" ] && driver=", \"driver\": $3"
    printf '{"pci_mechanisms": [1], "bios32": "0xFD000", "date": "%s", "functions": [
  {"bus": 0, "device": %d, "function": 0, "vendor_id": "0x1234", "device_id": "0x11e8",
   "class_code": "0x020000", "bars": [0, "0xE001", 0, 0, 0, 0], "eeprom": %s%s}]}\n' "$2" "$1" "$4" "$driver"
}

# sim_run FOLDER MACHINE_TEXT ARGUMENTS...: keston-sim in a fresh FOLDER with
# the run's input files; leaves out, err, rc and the machine file there.
sim_run() {
    local folder=$1 machine=$2
    shift 2
    rm -rf "$folder"
    mkdir -p "$folder/run"
    cp "$EXAMPLES/factory64.img" "$EXAMPLES/addresses.txt" "$folder/run/"
    echo "$machine" >"$folder/machine.json"
    local rc=0
    (cd "$folder/run" && "$SIM" --machine "$folder/machine.json" --report -- "$@" >"$folder/out" 2>"$folder/err") ||
        rc=$?
    echo "$rc" >"$folder/rc"
}

# The files of a run as "NAME HEXBYTES..." lines, by name.
sim_files() {
    local file
    for file in "$1"/run/*; do echo "${file##*/} $(od -An -v -tx1 "$file" | hex_bytes | paste -sd ' ')"; done
}
vm_files() {
    local file
    # shellcheck disable=SC2013  # the run's file names hold no blank
    for file in $(awk -v prefix="@@BEGIN $1 file " 'index($0, prefix) == 1 { print substr($0, length(prefix) + 1) }' \
        "$CONSOLE" | sort); do
        echo "$file $(section "$1 file $file" | hex_bytes | paste -sd ' ')"
    done
}

# expect_like_sim WHAT VM_ID SIM_FOLDER [VENDOR_DEVICE]: standard output,
# exit code and, where the machine listed the run's folder, its files;
# VENDOR_DEVICE stands in for the sim's "1234-11E8".
expect_like_sim() {
    local what=$1 id=$2 folder=$3 expected actual
    expected=$(sed "s/1234-11E8/${4:-1234-11E8}/" "$folder/out" | od -An -v -tx1 | hex_bytes)
    actual=$(section "$id stdout-hex" | hex_bytes)
    if [ -n "$actual" ] && [ "$expected" = "$actual" ]; then
        pass "$what: standard output byte for byte"
    else
        fail "$what: standard output differs"
        diff <(echo "$expected") <(echo "$actual") | head -n 10 | sed 's/^/       /' || true
    fi
    expect_equal "$what: exit code" "$(cat "$folder/rc")" "$(exit_code "$id")"
    grep -qxF "@@FILES $id" "$CONSOLE" || return 0
    expected=$(sim_files "$folder")
    actual=$(vm_files "$id")
    if [ "$expected" = "$actual" ]; then
        pass "$what: the files of the run's folder byte for byte ($(wc -l <<<"$expected"))"
    else
        fail "$what: the files differ; expected, then seen:"
        { diff <(echo "$expected" | cut -c 1-100) <(echo "$actual" | cut -c 1-100) | sed 's/^/       /'; } || true
    fi
}

# The card's words after the sim's run, as the VM's ethtool shows them.
expect_memory() {  # what, vm id, sim folder, [checksum]
    local expected
    expected=$("$EXPECTED_TOOL" machine-bytes "$3/machine.json" "${4:-plain}")
    expect_equal "$1: the card's words afterwards, read through ethtool" "$(echo "$expected" | paste -sd ' ')" \
        "$(section "$2 eeprom" | hex_bytes | paste -sd ' ')"
}

# ---- the RTL8139 -----------------------------------------------------------------

# The RTL8139's words as ethtool showed them, as the "words" of a machine file.
rtl_words_json() {
    section "rtl/before eeprom" | hex_bytes | paste -d ' ' - - |
        awk '{ printf "%s\"0x%s%s\"", (NR > 1 ? ", " : ""), toupper($2), toupper($1) }'
}

check_rtl() {
    local words eeprom date=2000-01-01 what
    expect_equal "rtl8139: ethtool reads its EEPROM" 0 "$(exit_code rtl/before/eeprom)"
    words=$(rtl_words_json)
    eeprom="{\"size\": $(($(wc -w <<<"${words//,/ }"))), \"words\": [$words]}"
    sim_run "$WORK/sim/rtl/table" "$(card_machine $RTL_SLOT $date "" "$eeprom")"
    sim_run "$WORK/sim/rtl/read" "$(card_machine $RTL_SLOT $date "" "$eeprom")" -NIC=1 -RW 7 -DUMP
    sim_run "$WORK/sim/rtl/write" "$(card_machine $RTL_SLOT $date '{"writes": "drop"}' "$eeprom")" -NIC=1 -WW 5 0x1234
    for what in table read write; do
        expect_like_sim "rtl8139 through 8139cp, $what" "rtl/$what" "$WORK/sim/rtl/$what" 10EC-8139
        expect_driver_named "rtl8139 through 8139cp, $what" "rtl/$what" $RTL_FUNCTION 8139cp
    done
    expect_equal "rtl8139: a write QEMU's model does not take ends with" $WRITE_FAILED_EXIT "$(exit_code rtl/write)"
    expect_equal "rtl8139: its words after the write" "$(section "rtl/before eeprom" | hex_bytes | paste -sd ' ')" \
        "$(section "rtl/after eeprom" | hex_bytes | paste -sd ' ')"
}

# The first line of standard error names the driver the run went through, and
# no register was asked for.
expect_driver_named() {  # what, id, function, driver
    local stderr_text
    stderr_text=$(section "$2 stderr")
    if grep -qE "^keston: adapter $3: EEPROM through its network driver \(eth[0-9]+, $4\), none of its registers touched\.$" \
        <<<"$(head -n 1 <<<"$stderr_text")"; then
        pass "$1: standard error names the driver it went through"
    else
        fail "$1: standard error does not name the driver first: $stderr_text"
    fi
    if grep -qE 'refused access to I/O ports|cannot open /dev/mem|lockdown' <<<"$stderr_text"; then
        fail "$1: a register was asked for: $stderr_text"
    fi
}

# ---- the runs on the test card ------------------------------------------------------

driver_json() {
    case $1 in
        take) echo '{}' ;;
        keep) echo '{"keeps_checksum": true}' ;;
        refuse | drop) echo "{\"writes\": \"$1\"}" ;;
    esac
}

# "network driver: R read requests, W write requests, N words written" -> "W N"
sim_counts() { sed -n 's/^  network driver: [0-9]* read requests, \([0-9]*\) write requests, \([0-9]*\) words written$/\1 \2/p' "$1/err"; }

check_run() {  # build, name, writes, arguments...
    local build=$1 name=$2 writes=$3 id=driver/$1/$2 what="$1, $2 ($3)" date sims=$WORK/sim/$1/$2
    shift 3
    date=$(awk -v id="$id" '$1 == "@@DATE" && $2 == id { print $3 }' "$CONSOLE")
    [ -n "$date" ] || {
        fail "$what: the run is not on the console"
        return
    }
    # What a driver that does what the test driver was told to leaves.
    sim_run "$sims/driver" "$(card_machine $TEST_SLOT "$date" "$(driver_json "$writes")" "$CARD")" "$@"
    expect_like_sim "$what, as through keston-sim's driver" "$id" "$sims/driver"
    expect_memory "$what, as through keston-sim's driver" "$id" "$sims/driver"
    expect_equal "$what: the driver's write requests and words written" "$(sim_counts "$sims/driver")" \
        "$(awk -v id="$id" '$1 == "@@COUNTS" && $2 == id { print $3, $4 }' "$CONSOLE")"
    expect_driver_named "$what" "$id" $TEST_FUNCTION keston_test_nic
    check_notices "$what" "$id" "$sims/driver"
    case $writes in
        take | keep) check_as_registers "$what" "$id" "$sims" "$writes" "$date" "$@" ;;
        *)
            expect_equal "$what: writes that do not take end with" $WRITE_FAILED_EXIT "$(exit_code "$id")"
            grep -q 'Error: Writing EEPROM addr' "$sims/driver/out" || fail "$what: no word reported as not written"
            ;;
    esac
}

# Through the registers: the same bytes; a driver that keeps the checksum word
# ends with the words the run meant, its own checksum word under -NOCHKSUM.
check_as_registers() {  # what, id, sim folders, writes, date, arguments...
    local what=$1 id=$2 sims=$3 writes=$4 date=$5 checksum=""
    shift 5
    sim_run "$sims/registers" "$(card_machine $TEST_SLOT "$date" "" "$CARD")" "$@"
    expect_like_sim "$what, as through the registers" "$id" "$sims/registers"
    if [ "$writes" = keep ] && [[ " $* " == *" -NOCHKSUM "* ]]; then checksum=checksum; fi
    expect_memory "$what, as through the registers${checksum:+ but for the checksum word the driver keeps}" "$id" \
        "$sims/registers" $checksum
}

check_notices() {  # what, id, sim folder
    local stderr_text
    stderr_text=$(section "$2 stderr")
    if grep -q 'keeps the MAC address' "$3/err"; then
        expect_holds "$1: the kept MAC address is told" "$stderr_text" \
            "keeps its old MAC address until its driver (keston_test_nic) is loaded again"
    elif grep -q 'MAC address' <<<"$stderr_text"; then
        fail "$1: a MAC address told of that did not change: $stderr_text"
    fi
    if grep -q 'rewrote the checksum word' "$3/err"; then
        expect_holds "$1: the rewritten checksum word is told" "$stderr_text" \
            "rewrote the checksum word itself after the write"
    elif grep -q 'checksum word' <<<"$stderr_text"; then
        fail "$1: a checksum word told of that the driver did not rewrite: $stderr_text"
    fi
}

check_runs() {
    local name writes builds arguments build
    while read -r name writes builds arguments; do
        case $name in '' | '#'*) continue ;; esac
        for build in ${builds//,/ }; do
            [[ " ${BUILDS[*]} " == *" $build "* ]] || continue
            # shellcheck disable=SC2086  # the arguments are words
            check_run "$build" "$name" "$writes" $arguments
        done
    done <"$HERE/driver_runs.txt"
}

# ---- the capture and the rehearsal ----------------------------------------------------

# The first adapter's words of a machine file, one "0xWWWW" a line.
machine_words() { "$EXPECTED_TOOL" machine-bytes "$1" plain | bytes_to_words; }
bytes_to_words() { hex_bytes | paste -d ' ' - - | awk '{ printf "0x%s%s\n", toupper($2), toupper($1) }'; }

# The capture under lockdown went through the driver and sysfs alone, and
# keston-sim on it prints the real run's table byte for byte.
check_capture_taken() {  # folder
    local what="keston --capture under lockdown" folder=$1 hint="Type 'keston -?' for HELP."
    expect_equal "$what: exit code" 0 "$(exit_code capture/take)"
    expect_driver_named "$what" capture/take $TEST_FUNCTION keston_test_nic
    section_bytes capture/file >"$folder/capture.json"
    expect_holds "$what: the test card is one its driver has" "$(cat "$folder/capture.json")" \
        '"driver": {"eeprom_bytes": 128}'
    cp "$folder/capture.json" "$folder/table.json"
    (cd "$folder" && "$SIM" --machine table.json >table.out 2>table.err) || fail "$what: keston-sim refused it"
    section_bytes "driver/x86-64/table stdout-hex" >"$folder/real-table.out"
    if [ -s "$folder/table.out" ] && cmp -s "$folder/real-table.out" "$folder/table.out"; then
        pass "$what: keston-sim on it prints the real run's table byte for byte"
    else
        fail "$what: keston-sim on it prints another table than the real run ($folder): $(cat "$folder/table.err")"
    fi
    section_bytes "capture/take stdout-hex" >"$folder/take.out"
    { sed '$d' "$folder/table.out" && echo "Machine file </tmp/capture.json> written."; } >"$folder/take-expected.out"
    if [ "$(tail -n 1 "$folder/table.out")" = "$hint" ] && cmp -s "$folder/take-expected.out" "$folder/take.out"; then
        pass "$what: its own output is the table, then the line that names the file"
    else
        fail "$what: its output is not the table and the line that names the file ($folder)"
    fi
}

# Each word that differs before and after is named with both values, by the
# adapter's title, and no other word is.
expect_changes_named() {  # what, view, words before, words after
    local what=$1 view=$2 word last i changed=0 checksum_changed=0 missed=0 named
    local -a before after
    mapfile -t before <<<"$3"
    mapfile -t after <<<"$4"
    last=$((${#before[@]} - 1))
    for i in "${!before[@]}"; do
        [ "${before[i]}" = "${after[i]:-}" ] && continue
        changed=$((changed + 1))
        word=$(printf '0x%02X' "$i")
        if [ "$i" -eq "$last" ]; then
            checksum_changed=1
            grep -qF "checksum (word $word): stored ${before[i]} -> ${after[i]}, " <<<"$view" && continue
        elif grep -qF -e "word $word: ${before[i]} -> ${after[i]}" -e "word $word = ${before[i]} -> ${after[i]}: " \
            <<<"$view"; then
            continue
        fi
        missed=$((missed + 1))
        fail "$what: word $word, ${before[i]} -> ${after[i]}, is not named"
    done
    if [ "$changed" -eq 0 ]; then
        fail "$what: the job left every word as it was, so the view shows nothing"
    elif [ "$missed" -eq 0 ]; then
        pass "$what: each of the $changed words that changed is named with its old and new value"
    fi
    named=$(grep -cE 'word 0x[0-9A-F]{2}(:| =) ' <<<"$view" || true)
    expect_equal "$what: the words named beside the checksum word" \
        "$((changed - checksum_changed))" "$named"
    expect_holds "$what: the adapter's title counts them" "$view" \
        "adapter at bus 0, device $(printf '%02X' "$TEST_SLOT"), function 0: $changed words changed"
}

# Rehearsing the full job on a copy of the capture predicts the real run:
# the same output and files, the words ethtool reads back afterwards, and
# the changes view names each word that changed.
check_rehearsal() {  # folder
    local what="the full job rehearsed on the capture" folder=$1/rehearsal rc=0
    rm -rf "$folder"
    mkdir -p "$folder/run"
    cp "$1/capture.json" "$folder/machine.json"
    cp "$EXAMPLES/factory64.img" "$EXAMPLES/addresses.txt" "$folder/run/"
    (cd "$folder/run" && "$SIM" --machine ../machine.json --changes -- -NIC=1 factory64.img addresses.txt \
        >../out 2>../err) || rc=$?
    echo "$rc" >"$folder/rc"
    expect_like_sim "$what" capture/job "$folder"
    expect_memory "$what" capture/job "$folder"
    expect_driver_named "the full job after the capture" capture/job $TEST_FUNCTION keston_test_nic
    expect_changes_named "$what: the changes view" "$(cat "$folder/err")" "$(machine_words "$1/capture.json")" \
        "$(section "capture/job eeprom" | bytes_to_words)"
}

check_capture() {
    local folder=$WORK/capture
    rm -rf "$folder"
    mkdir -p "$folder"
    check_capture_taken "$folder"
    check_rehearsal "$folder"
}

# ---- the operator's choice ------------------------------------------------------------

check_choice() {
    local listed
    listed=$("$EXPECTED_TOOL" listed 0 $TEST_SLOT 1234 11e8 | od -An -v -tx1 | hex_bytes)
    expect_equal "--access=registers beside the bound test driver: the register path's table" "$listed" \
        "$(section "choice/registers stdout-hex" | hex_bytes)"
    expect_equal "--access=registers beside the bound test driver: exit code" 0 "$(exit_code choice/registers)"
    expect_holds "--access=registers: the bound driver is warned of" "$(section "choice/registers stderr")" \
        "keston: warning: adapter $TEST_FUNCTION is in use by the kernel driver keston_test_nic."
    expect_refused choice/bad "a bad --access value" 3 \
        "keston: --access=sideways: --access takes driver or registers (--access=driver, --access=registers)."
    expect_refused choice/locked-registers "--access=registers under lockdown" 10 \
        "Kernel lockdown is active (integrity)"
    expect_refused choice/locked-no-driver "an adapter without its driver under lockdown" 10 \
        "keston: adapter $TEST_FUNCTION has no network driver that offers its EEPROM, and kernel lockdown (integrity) closes its registers even to root."
}

expect_refused() {  # id, what, exit code, text standard error holds
    expect_equal "$2: exit code" "$3" "$(exit_code "$1")"
    expect_equal "$2: nothing on standard output" "" "$(section "$1 stdout-hex")"
    expect_holds "$2: standard error says so" "$(section "$1 stderr")" "$4"
}

expect_holds() {  # what, text, the part it must hold
    if grep -qF "$3" <<<"$2"; then pass "$1"; else fail "$1: '$3' missing from: $2"; fi
}

# ---- the run -----------------------------------------------------------------------------

check_tools
mkdir -p "$WORK" "$CACHE"
"$HERE/fetch_debian_kernel.sh" "$CACHE"
driver_machine_module "$WORK" "$CACHE"
build_initramfs
driver_machine_boot "$WORK" "$WORK/initramfs" "$CACHE" "$VM_TIMEOUT_SECONDS"
CONSOLE=$WORK/machine/console.txt
machine_ms=$DRIVER_MACHINE_MS
expect_equal "the drivers loaded" 0 "$(exit_code insmod)"
expect_equal "lockdown raised" "none [integrity] confidentiality" "$(sed -n 's/^@@LOCKDOWN //p' "$CONSOLE")"
check_rtl
check_runs
check_capture
check_choice

echo "vm driver test: $(($(date +%s) - started)) s in all, the machine $((machine_ms / 1000)).$((machine_ms % 1000 / 100)) s ($(cat "$CACHE/kernel.package"))"
if [ "$failures" -ne 0 ]; then
    echo "vm driver test: $failures check(s) failed; the console is $CONSOLE"
    exit 1
fi
echo "vm driver test: all checks passed"
