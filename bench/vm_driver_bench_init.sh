#!/bin/busybox sh
# shellcheck shell=dash
# /init of the benchmark machine (vm_driver_bench.sh): keston through the test
# driver (keston_test_nic) on QEMU's edu device, for each EEPROM size the
# driver is loaded with, without lockdown, so that the driver may be loaded
# again with the next size. Prints on the serial console:
#   @@WORDS SIZE K REQUESTS WORDS   an image that differs from the card in K
#                                   words: the write requests and the words
#                                   that keston's -D issued
#   @@TIME WHAT SIZE RUNS CENTISECONDS   RUNS runs of WHAT, in all

# shellcheck source=../tests/linux/vm_guest.sh
. /vm_guest.sh

PARAMETERS=/sys/module/keston_test_nic/parameters
MAGIC=0x4B455354
RUNS=$(cat /data/runs)
KESTON=/x86-64/keston-listed
# File names are given as they stand in the current folder: a name that
# begins with "/" is a switch to keston.
cd /data || exit 1

centiseconds() { sed 's/^\([0-9]*\)\.\([0-9]*\) .*/\1\2/' /proc/uptime; }

# timed WHAT SIZE COMMAND...: RUNS runs, the command given the run's number.
timed() {
    what=$1 size=$2
    shift 2
    start=$(centiseconds)
    run=0
    while [ $run -lt "$RUNS" ]; do
        "$@" $((run % 2)) >/dev/null 2>&1
        run=$((run + 1))
    done
    echo "@@TIME $what $size $RUNS $(($(centiseconds) - start))"
}

# The words keston leaves, in the bytes ethtool writes: words 3 to the end
# after the image (full-N.bin), words 0 to 2 and the checksum word after the
# MAC address (mac-N.bin and mac-checksum-N.bin).
keep_final_bytes() {
    ethtool -e "$IF" raw on >/tmp/final
    dd if=/tmp/final of="/tmp/$1" bs=1 skip="$2" count="$3" 2>/dev/null
}

keston_image() { $KESTON -NIC=1 -D "full-$SIZE-$1.img"; }
MAC_0=$(cat mac-0)
MAC_1=$(cat mac-1)
keston_mac() { if [ "$1" = 0 ]; then $KESTON -NIC=1 "-MAC=$MAC_0"; else $KESTON -NIC=1 "-MAC=$MAC_1"; fi; }
keston_table() { $KESTON; }
ethtool_image() { ethtool -E "$IF" magic $MAGIC offset 6 length $(((SIZE - 3) * 2)) <"/tmp/full-$1.bin"; }
ethtool_mac() {
    ethtool -E "$IF" magic $MAGIC offset 0 length 6 <"/tmp/mac-$1.bin"
    ethtool -E "$IF" magic $MAGIC offset $((SIZE * 2 - 2)) length 2 <"/tmp/mac-checksum-$1.bin"
}

echo "@@VM-UP"
insmod /modules/mii.ko
insmod /modules/8139cp.ko
# shellcheck disable=SC2013  # the file holds numbers, one a word
for SIZE in $(cat /data/sizes); do
    rmmod keston_test_nic 2>/dev/null
    insmod /modules/keston_test_nic.ko eeprom_words="$SIZE"
    IF=$(ls /sys/bus/pci/devices/0000:00:06.0/net)
    # shellcheck disable=SC2013  # the file holds numbers, one a word
    for K in $(cat /data/ks); do
        ethtool -E "$IF" magic $MAGIC offset 0 length $((SIZE * 2)) <"card-$SIZE.bin"
        requests=$(cat $PARAMETERS/write_requests)
        words=$(cat $PARAMETERS/words_written)
        $KESTON -NIC=1 -D "image-$SIZE-$K.img" >/dev/null 2>&1
        echo "@@WORDS $SIZE $K $(($(cat $PARAMETERS/write_requests) - requests)) $(($(cat $PARAMETERS/words_written) - words))"
    done
    for variant in 0 1; do
        keston_image $variant >/dev/null 2>&1
        keep_final_bytes "full-$variant.bin" 6 $(((SIZE - 3) * 2))
        keston_mac $variant >/dev/null 2>&1
        keep_final_bytes "mac-$variant.bin" 0 6
        keep_final_bytes "mac-checksum-$variant.bin" $((SIZE * 2 - 2)) 2
    done
    # Once round first, so that nothing of the start-up is measured.
    RUNS=10 timed warm-up "$SIZE" keston_table >/dev/null
    timed keston-table "$SIZE" keston_table
    timed keston-image "$SIZE" keston_image
    timed ethtool-image "$SIZE" ethtool_image
    timed keston-mac "$SIZE" keston_mac
    timed ethtool-mac "$SIZE" ethtool_mac
done

echo "@@VM-DONE"
sync
poweroff -f
