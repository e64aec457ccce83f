#!/bin/busybox sh
# shellcheck shell=dash
# /init of the machine of the driver test (run_vm_driver_test.sh): loads the
# Debian kernel's RTL8139C+ driver (8139cp, with mii) for QEMU's rtl8139 and
# the test's own driver (keston_test_nic) for QEMU's edu device while modules
# may still be loaded, raises kernel lockdown, and runs keston through the
# drivers: the runs of /data/runs.txt on the test driver's card, each from the
# same card and in a folder of its own, the RTL8139's own EEPROM, and a
# capture of the machine followed by the job it is to rehearse. Every
# result is framed with markers on the serial console (standard output in
# hexadecimal, standard error as text, exit code, the files of the run's
# folder, the EEPROM as ethtool reads it afterwards, the driver's write
# counts); the host script judges them.

# shellcheck source=vm_guest.sh
. /vm_guest.sh

PCI=/sys/bus/pci/devices
PARAMETERS=/sys/module/keston_test_nic/parameters
TEST_MAGIC=0x4B455354
TEST_FUNCTION=0000:00:06.0
RTL_FUNCTION=0000:00:07.0

# bytes NAME FILE: a file's bytes in hexadecimal.
bytes() {
    echo "@@BEGIN $1"
    od -An -v -tx1 "$2"
    echo "@@END $1"
}

# files NAME FOLDER: every file of a run's folder.
files() {
    echo "@@FILES $1"
    for file in "$2"/*; do bytes "$1 file ${file##*/}" "$file"; done
}

# eeprom NAME INTERFACE: the EEPROM as the interface's driver shows it.
eeprom() {
    ethtool -e "$2" raw on >/tmp/eeprom
    echo "@@RC $1/eeprom $?"
    bytes "$1 eeprom" /tmp/eeprom
}

# shellcheck disable=SC2012  # a network interface's name holds no blank
interface_of() { ls "$PCI/$1/net" 2>/dev/null | head -n 1; }

echo "@@VM-UP"
insmod /modules/mii.ko
insmod /modules/8139cp.ko
insmod /modules/keston_test_nic.ko
echo "@@RC insmod $?"
RTL=$(interface_of $RTL_FUNCTION)
TEST=$(interface_of $TEST_FUNCTION)
echo "@@INTERFACES $RTL $TEST"

# The test card, taking and keeping every write again.
reset_card() {
    echo take >$PARAMETERS/writes
    echo N >$PARAMETERS/keep_checksum
    ethtool -E "$TEST" magic $TEST_MAGIC offset 0 length 128 </data/card.bin
}

set_mode() {
    case $1 in
        keep) echo Y >$PARAMETERS/keep_checksum ;;
        refuse | drop) echo "$1" >$PARAMETERS/writes ;;
    esac
}

# run_case BUILD RUN MODE ARGUMENTS...
run_case() {
    build=$1 run=$2 mode=$3
    shift 3
    id=driver/$build/$run
    reset_card
    set_mode "$mode"
    requests=$(cat $PARAMETERS/write_requests)
    words=$(cat $PARAMETERS/words_written)
    folder=/tmp/runs/$build/$run
    mkdir -p "$folder"
    cp /data/factory64.img /data/addresses.txt "$folder"
    echo "@@DATE $id $(date +%Y-%m-%d)"
    cd "$folder" && section "$id" "/$build/keston-listed" "$@"
    cd /
    echo "@@COUNTS $id $(($(cat $PARAMETERS/write_requests) - requests)) $(($(cat $PARAMETERS/words_written) - words))"
    files "$id" "$folder"
    eeprom "$id" "$TEST"
}

# The operator's choice while the registers are open: the registers beside
# the driver, and a choice that is none.
section choice/registers /x86-64/keston-listed --access=registers
section choice/bad /x86-64/keston-listed --access=sideways -NIC=1

mkdir -p /sys/kernel/security
mount -t securityfs securityfs /sys/kernel/security
echo integrity >/sys/kernel/security/lockdown
echo "@@LOCKDOWN $(cat /sys/kernel/security/lockdown)"

# The RTL8139's EEPROM through its own driver: the table, a word and a dump,
# and a write, which QEMU's model does not take.
eeprom rtl/before "$RTL"
section rtl/table /rtl/keston
mkdir -p /tmp/rtl
cp /data/factory64.img /data/addresses.txt /tmp/rtl
cd /tmp/rtl && section rtl/read /rtl/keston -NIC=1 -RW 7 -DUMP
cd /
files rtl/read /tmp/rtl
section rtl/write /rtl/keston -NIC=1 -WW 5 0x1234
eeprom rtl/after "$RTL"

# The runs on the test card.
while read -r run mode builds arguments; do
    case $run in '' | '#'*) continue ;; esac
    for build in $(echo "$builds" | tr , ' '); do
        # shellcheck disable=SC2086  # the arguments are words
        [ -x "/$build/keston-listed" ] && run_case "$build" "$run" "$mode" $arguments
    done
done </data/runs.txt

# The machine captured with the test card as every run finds it, then the
# full job run for real on that card as captured: the host rehearses the job
# on the capture with keston-sim and holds the two side by side.
reset_card
section capture/take /x86-64/keston-listed --capture /tmp/capture.json
bytes capture/file /tmp/capture.json
mkdir -p /tmp/rehearsed
cp /data/factory64.img /data/addresses.txt /tmp/rehearsed
cd /tmp/rehearsed && section capture/job /x86-64/keston-listed -NIC=1 factory64.img addresses.txt
cd /
files capture/job /tmp/rehearsed
eeprom capture/job "$TEST"

# Under lockdown the registers stay closed: asked for, they are refused; an
# adapter without a driver that offers its EEPROM stops the run before it
# starts.
reset_card
section choice/locked-registers /x86-64/keston-listed --access=registers
echo $TEST_FUNCTION >/sys/bus/pci/drivers/keston_test_nic/unbind
section choice/locked-no-driver /x86-64/keston-listed -NIC=1 -WW 5 0x1234

echo "@@VM-DONE"
sync
poweroff -f
