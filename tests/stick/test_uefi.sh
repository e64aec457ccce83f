#!/usr/bin/env bash
# The bench stick on UEFI PCs (QEMU's q35 with Debian's OVMF, the stick a USB
# disk, no adapter), with the serial console as the witness:
#   OVMF                       the firmware boots the stick's own boot
#                              program, \EFI\BOOT\BOOTX64.EFI, and KESTON.EFI's
#                              banner and No NIC lines follow, before any
#                              text of the firmware's built-in Shell
#   Secure Boot, signed        OVMF's Secure Boot build with Debian's test key
#                              enrolled starts the stick once its UEFI
#                              programs are signed with that key
#                              (packaging/sign_efi.sh), which also puts the
#                              certificate on the stick as KESTON.CER
#   Secure Boot, as released   the same firmware refuses the unsigned stick
#                              with "Access Denied" and KESTON.EFI never runs
# The test key's copy is decrypted into the work folder, never anywhere else.
# usage: test_uefi.sh STICK_IMAGE SIGN_TOOL EXPECTED_TOOL WORK_DIR
#   SIGN_TOOL      packaging/sign_efi.sh
#   EXPECTED_TOOL  prints what KESTON.EFI writes when there is no adapter
# Ends with 77 when QEMU, OVMF, mtools, sbsigntool or openssl are missing.
set -euo pipefail
if [ $# -ne 4 ]; then
    echo "usage: $0 STICK_IMAGE SIGN_TOOL EXPECTED_TOOL WORK_DIR" >&2
    exit 2
fi
STICK=$1
SIGN_TOOL=$2
EXPECTED_TOOL=$3
TIMEOUT_SECONDS=${KESTON_OVMF_TIMEOUT:-180}
OVMF_DIR=${KESTON_OVMF_DIR:-/usr/share/OVMF}
TEST_KEY_DIR=${KESTON_OVMF_KEY_DIR:-/usr/share/ovmf}
TEST_KEY_PASS=snakeoil
PARTITION_OFFSET=$((2048 * 512))
USB_BOOT='BdsDxe: starting Boot[0-9A-F]* "UEFI QEMU QEMU USB HARDDRIVE'
REFUSED='Access Denied'
GAVE_UP='No bootable option or device was found'

SKIP=77
for tool in qemu-system-x86_64 mcopy sbsign openssl; do
    command -v "$tool" >/dev/null ||
        { echo "skipped: $tool is missing; install qemu-system-x86, mtools, sbsigntool and openssl"; exit $SKIP; }
done
for file in "$OVMF_DIR/OVMF_CODE_4M.fd" "$OVMF_DIR/OVMF_VARS_4M.fd" "$OVMF_DIR/OVMF_CODE_4M.snakeoil.fd" \
    "$OVMF_DIR/OVMF_VARS_4M.snakeoil.fd" "$TEST_KEY_DIR/PkKek-1-snakeoil.key" "$TEST_KEY_DIR/PkKek-1-snakeoil.pem"; do
    [ -f "$file" ] || { echo "skipped: $file is missing; install ovmf"; exit $SKIP; }
done

rm -rf "$4"
mkdir -p "$4"
WORK=$(cd "$4" && pwd)
"$EXPECTED_TOOL" | tr -d '\r' | grep -v '^$' >"$WORK/expected.txt"
mapfile -t expected <"$WORK/expected.txt"

# The signed stick: BOOTX64.EFI and KESTON.EFI signed with the test key.
openssl pkey -passin "pass:$TEST_KEY_PASS" -in "$TEST_KEY_DIR/PkKek-1-snakeoil.key" -out "$WORK/test.key"
cp "$STICK" "$WORK/signed.img"
chmod u+w "$WORK/signed.img"
mcopy -n -i "$WORK/signed.img@@$PARTITION_OFFSET" ::KESTON.EFI "$WORK/KESTON.EFI"
"$SIGN_TOOL" "$WORK/test.key" "$TEST_KEY_DIR/PkKek-1-snakeoil.pem" "$WORK/KESTON.EFI" "$WORK/signed.efi" \
    "$WORK/KESTON.CER" >"$WORK/sign.log" 2>&1
mcopy -o -i "$WORK/signed.img@@$PARTITION_OFFSET" "$WORK/signed.efi" ::KESTON.EFI
mcopy -o -i "$WORK/signed.img@@$PARTITION_OFFSET" "$WORK/signed.efi" ::EFI/BOOT/BOOTX64.EFI
mcopy -o -i "$WORK/signed.img@@$PARTITION_OFFSET" "$WORK/KESTON.CER" ::
rm "$WORK/test.key"

failed=0
fail() {
    echo "FAIL $case: $*"
    failed=1
}

# boot FIRMWARE_CODE FIRMWARE_VARS IMAGE LOG STOP_PATTERN: boots a q35 PC
# (with SMM, which the Secure Boot build needs to guard its variables) from
# the stick as a USB disk until the serial console, escape sequences and CR
# taken out, matches STOP_PATTERN (grep -E) or the time is up; the text is
# then in LOG.
boot() {
    local code=$1 vars=$2 image=$3 log=$4 stop=$5 qemu start=$SECONDS
    cp "$vars" "$WORK/vars.fd"
    timeout "$TIMEOUT_SECONDS" qemu-system-x86_64 -machine q35,smm=on,accel=tcg \
        -global driver=cfi.pflash01,property=secure,value=on -m 256 -nodefaults -display none \
        -serial "file:$WORK/serial.raw" -no-reboot \
        -drive "if=pflash,format=raw,unit=0,readonly=on,file=$code" \
        -drive "if=pflash,format=raw,unit=1,file=$WORK/vars.fd" \
        -device qemu-xhci -drive "if=none,id=stick,format=raw,file=$image" \
        -device usb-storage,drive=stick,bootindex=0 >"$WORK/qemu.log" 2>&1 &
    qemu=$!
    while kill -0 "$qemu" 2>/dev/null; do
        sleep 1
        tr -d '\r' <"$WORK/serial.raw" 2>/dev/null | sed 's/\x1b\[[0-9;?=]*[A-Za-z]//g' >"$log" || true
        grep -qE -- "$stop" "$log" && break
    done
    kill "$qemu" 2>/dev/null || true
    wait "$qemu" 2>/dev/null || true
    tr -d '\r' <"$WORK/serial.raw" | sed 's/\x1b\[[0-9;?=]*[A-Za-z]//g' >"$log"
    echo "$case: $((SECONDS - start)) s; the serial console:"
    sed '/^$/d' "$log"
    echo
}

# The text of LOG from the first row of the banner on, once KESTON.EFI's
# rows all appear in it in order (the last one may run on into what follows
# it); empty otherwise.
from_banner() {
    local text rest line
    text=$(cat "$1")
    rest=$text
    for line in "${expected[@]}"; do
        [[ "$rest" == *"$line"* ]] || return 0
        rest=${rest#*"$line"}
    done
    printf '%s' "${text#*"${expected[0]}"}"
}

# checks_started LOG: the stick's USB boot entry started KESTON.EFI, with no
# Shell text before its banner.
checks_started() {
    local before
    if [ -z "$(from_banner "$1")" ]; then
        fail "KESTON.EFI's rows are not all on the serial console"
        return
    fi
    before=$(cat "$1")
    before=${before%%"${expected[0]}"*}
    grep -q "$USB_BOOT" <<<"$before" || fail "the firmware did not start the stick's USB boot entry"
    grep -q 'Shell' <<<"$before" && fail "Shell text before KESTON.EFI's banner"
    [ "$failed" -eq 0 ] && echo "PASS $case"
}
all_rows=$(printf '%s\n' "${expected[@]}" | tail -n 1 | sed 's/[][\.*^$]/\\&/g')

case="OVMF, the stick as a USB disk"
boot "$OVMF_DIR/OVMF_CODE_4M.fd" "$OVMF_DIR/OVMF_VARS_4M.fd" "$STICK" "$WORK/plain.txt" "$all_rows|$GAVE_UP"
checks_started "$WORK/plain.txt"

case="Secure Boot, the stick signed with the enrolled key"
boot "$OVMF_DIR/OVMF_CODE_4M.snakeoil.fd" "$OVMF_DIR/OVMF_VARS_4M.snakeoil.fd" "$WORK/signed.img" \
    "$WORK/signed.txt" "$all_rows|$GAVE_UP"
checks_started "$WORK/signed.txt"

case="Secure Boot, the stick as released (unsigned)"
boot "$OVMF_DIR/OVMF_CODE_4M.snakeoil.fd" "$OVMF_DIR/OVMF_VARS_4M.snakeoil.fd" "$STICK" "$WORK/unsigned.txt" \
    "$all_rows|$GAVE_UP"
grep -q "failed to load Boot[0-9A-F]* \"UEFI QEMU QEMU USB HARDDRIVE.*: $REFUSED" "$WORK/unsigned.txt" ||
    fail "the firmware did not refuse the stick's boot program with \"$REFUSED\""
grep -qF -- "${expected[0]}" "$WORK/unsigned.txt" && fail "KESTON.EFI ran"
[ "$failed" -eq 0 ] && echo "PASS $case"
exit "$failed"
