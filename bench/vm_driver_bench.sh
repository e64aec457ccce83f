#!/usr/bin/env bash
# What writing an EEPROM through a network driver costs: one machine boot
# (tests/linux/vm_driver_machine.sh) with the test driver on QEMU's edu
# device, loaded once for each EEPROM size. Measures, for each size:
# - an image (keston -D) that differs from the card in K words: the write
#   requests and the words they carry, as the driver counts them: K words and
#   the checksum word, in one request per run of neighbouring words and one
#   for the checksum word, whatever the EEPROM's size;
# - the time of a whole run of keston with no switch (discovery and the table
#   alone), with a whole image, and with a new MAC address, beside ethtool -E
#   writing the same bytes (one request for the image, two for the address and
#   its checksum word), each the mean of RUNS runs.
# The machine is emulated (TCG), so the times are those of a slow PC: what
# they tell is how keston's run compares with the write itself. A benchmark,
# not a test: it judges nothing.
#
# usage: vm_driver_bench.sh WORK_DIR CACHE_DIR EXPECTED_TOOL KESTON_LISTED [RUNS]
#   KESTON_LISTED  keston (x86-64) built for the edu device's IDs, 1234:11e8
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
TESTS=$HERE/../tests/linux
# shellcheck source=../tests/support/qemu_machine.sh
source "$HERE/../tests/support/qemu_machine.sh"
# shellcheck source=../tests/linux/vm_driver_machine.sh
source "$TESTS/vm_driver_machine.sh"

if [ $# -lt 4 ]; then
    echo "usage: $0 WORK_DIR CACHE_DIR EXPECTED_TOOL KESTON_LISTED [RUNS]" >&2
    exit 2
fi
WORK=$1
CACHE=$2
EXPECTED_TOOL=$3
KESTON_LISTED=$4
RUNS=${5:-100}
SIZES="64 256"
KS="1 8 32"
MACS=(02AB3C4D5E6F 06CD5E6F7081)


# The card: MAC address 02:48:58:00:00:06, then word i holds 0x1000 + i.
card_words() {
    local size=$1 i
    local -a words=(4802 0058 0600)
    for ((i = 3; i < size; i++)); do words+=("$(printf '%04X' $((0x1000 + i)))"); done
    echo "${words[@]}"
}

# The card with K words changed, spread over words 3 to size - 2.
image_words() {
    local size=$1 k=$2 step i j
    read -r -a words <<<"$(card_words "$size")"
    step=$(((size - 4) / k))
    for ((j = 0; j < k; j++)); do
        i=$((3 + j * step))
        words[i]=$(printf '%04X' $((0x${words[i]} ^ 0x8000)))
    done
    echo "${words[@]}"
}

# Every word 3 to size - 2 differs between the two variants and from the card.
full_words() {
    local size=$1 base=$2 i
    local -a words=(FFFF FFFF FFFF)
    for ((i = 3; i < size; i++)); do words+=("$(printf '%04X' $((base + i)))"); done
    echo "${words[@]}"
}

as_dump() {
    # shellcheck disable=SC2086  # the words are words
    printf '%s %s %s %s %s %s %s %s\n' $1
}

make_data() {
    local data=$1 size k
    echo "$SIZES" >"$data/sizes"
    echo "$KS" >"$data/ks"
    echo "$RUNS" >"$data/runs"
    echo "${MACS[0]}" >"$data/mac-0"
    echo "${MACS[1]}" >"$data/mac-1"
    for size in $SIZES; do
        as_dump "$(card_words "$size")" >"$WORK/card-$size.eep"
        "$EXPECTED_TOOL" image-bytes "$WORK/card-$size.eep" >"$data/card-$size.bin"
        for k in $KS; do as_dump "$(image_words "$size" "$k")" >"$data/image-$size-$k.img"; done
        as_dump "$(full_words "$size" $((0xA000)))" >"$data/full-$size-0.img"
        as_dump "$(full_words "$size" $((0x5000)))" >"$data/full-$size-1.img"
    done
}

report() {
    local console=$1
    echo "Words written through the driver by keston -D of an image that differs from the card in K words:"
    printf '  %-6s %-4s %-14s %s\n' size K "write requests" "words written"
    awk '$1 == "@@WORDS" { printf "  %-6s %-4s %-14s %s\n", $2, $3, $4, $5 }' "$console"
    echo "Time of one run, the mean of $RUNS (the machine emulated by TCG):"
    printf '  %-6s %-34s %s\n' size "run" "ms"
    awk '$1 == "@@TIME" { printf "  %-6s %-34s %.1f\n", $3, $2, $5 * 10 / $4 }' "$console"
}

driver_machine_tools
for program in "$EXPECTED_TOOL" "$KESTON_LISTED"; do
    [ -x "$program" ] || machine_missing "$program is missing"
done
mkdir -p "$WORK"
"$TESTS/fetch_debian_kernel.sh" "$CACHE"
driver_machine_module "$WORK" "$CACHE"
root=$WORK/initramfs
driver_machine_root "$root" "$HERE/vm_driver_bench_init.sh" "$WORK" "$CACHE"
mkdir -p "$root/x86-64"
install -m 755 "$KESTON_LISTED" "$root/x86-64/keston-listed"
make_data "$root/data"
driver_machine_boot "$WORK" "$root" "$CACHE" 900
report "$WORK/machine/console.txt"
