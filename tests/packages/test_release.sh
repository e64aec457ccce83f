#!/usr/bin/env bash
# The release folder as a technician downloads it: the build's release
# target makes it; it holds exactly the downloads, the version in every name
# whose ecosystem allows one, and SHA256SUMS, which sha256sum -c accepts.
# KESTON.COM and KESTON.EFI are the ones this build made and tested. The boot
# disk carries with FreeDOS its licence, its versions and where its sources
# are, the MIT licence, and a KESTON.TXT with the version; every file put on
# it is dated SOURCE_DATE_EPOCH. The stick is an MBR disk of at most 64 MiB
# with one bootable FAT16 partition (type 0x0E) holding this build's
# KESTON.EFI as the UEFI boot program and in its root, the boot disk with
# this build's KESTON.COM, a README.TXT in DOS text with the version, and
# the licences and versions of FreeDOS and SYSLINUX. The README's Install
# table gives every download with its size, within 1 KiB of the real one.
# usage: test_release.sh BUILD_DIR VERSION RPM_RELEASE README KESTON_COM KESTON_EFI GPL_TEXT WORK_DIR
set -euo pipefail
if [ $# -ne 8 ]; then
    echo "usage: $0 BUILD_DIR VERSION RPM_RELEASE README KESTON_COM KESTON_EFI GPL_TEXT WORK_DIR" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd)
VERSION=$2
RPM_RELEASE=$3
README=$4
KESTON_COM=$5
KESTON_EFI=$6
GPL_TEXT=$7
RELEASE=$BUILD/release
source "$(dirname "$0")/../support/check_helpers.sh"
fresh_work_folder "$8"

start=$SECONDS
cmake --build "$BUILD" --target release >"$WORK/build.log" 2>&1 || { cat "$WORK/build.log"; echo "FAIL the release target failed"; exit 1; }
echo "the release target took $((SECONDS - start)) s"

BOOT_DISK=keston-$VERSION-boot.img
STICK=keston-$VERSION-stick.img
printf '%s\n' KESTON.COM KESTON.EFI KESTON.ZIP SHA256SUMS "$BOOT_DISK" "$STICK" "keston_${VERSION}_amd64.deb" \
    "keston_${VERSION}_i386.deb" "keston-$VERSION-$RPM_RELEASE.x86_64.rpm" "keston-$VERSION-$RPM_RELEASE.i686.rpm" \
    "keston-$VERSION-linux-x86_64.tar.gz" "keston-$VERSION-linux-i686.tar.gz" | LC_ALL=C sort >"$WORK/expected.txt"
(cd "$RELEASE" && LC_ALL=C ls) >"$WORK/files.txt"
cmp -s "$WORK/expected.txt" "$WORK/files.txt" || {
    fail "the release folder does not hold exactly the downloads:"
    diff "$WORK/expected.txt" "$WORK/files.txt" || true
}
(cd "$RELEASE" && sha256sum -c --strict SHA256SUMS) >"$WORK/sums.txt" 2>&1 || { fail "sha256sum -c fails:"; cat "$WORK/sums.txt"; }
awk '{ print $2 }' "$RELEASE/SHA256SUMS" | LC_ALL=C sort >"$WORK/summed.txt"
grep -vx SHA256SUMS "$WORK/expected.txt" | cmp -s - "$WORK/summed.txt" || fail "SHA256SUMS does not cover every download"
cmp -s "$KESTON_COM" "$RELEASE/KESTON.COM" || fail "KESTON.COM is not the one this build made"
cmp -s "$KESTON_EFI" "$RELEASE/KESTON.EFI" || fail "KESTON.EFI is not the one this build made"

# The boot disk's own files.
DISK=$RELEASE/$BOOT_DISK
disk_file() { mtype -i "$DISK" "::$1" | tr -d '\r'; }
mcopy -n -i "$DISK" ::KESTON.COM "$WORK/KESTON.COM"
cmp -s "$KESTON_COM" "$WORK/KESTON.COM" || fail "the boot disk's KESTON.COM is not the one this build made"
grep -qF "KESTON $VERSION" <<<"$(disk_file KESTON.TXT | sed -n 1p)" ||
    fail "the boot disk's KESTON.TXT does not name version $VERSION"
disk_file COPYING.TXT | cmp -s - "$GPL_TEXT" || fail "the boot disk's COPYING.TXT is not the GPL's text"
grep -q 'MIT License' <<<"$(disk_file LICENSE.TXT)" || fail "the boot disk's LICENSE.TXT is not the MIT licence"
disk_file FREEDOS.TXT >"$WORK/FREEDOS.TXT"
for wanted in "build 2040" "FreeCOM version 0.82 pl 3" "github.com/FDOS/kernel" "github.com/FDOS/freecom" "COPYING.TXT"; do
    grep -qF "$wanted" "$WORK/FREEDOS.TXT" || fail "the boot disk's FREEDOS.TXT does not say $wanted"
done
# FAT keeps local time to 2 seconds: compare the minute, in UTC.
epoch=$(cat "$BUILD/packaging/SOURCE_DATE_EPOCH")
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
for name in AUTOEXEC.BAT COPYING.TXT FREEDOS.TXT KESTON.COM KESTON.TXT LICENSE.TXT; do
    shown=$(TZ=UTC mdir -a -i "$DISK" "::$name" | awk -v n="${name%.*}" '$1 == n { printf "%s %s", $4, $5 }')
    hour=${shown#* }
    [ "${shown% *} $(printf '%05s' "$hour" | tr ' ' 0)" = "$stamp" ] || fail "the boot disk's $name is dated $shown, not $stamp"
done

# The stick: a partition table with one bootable FAT16 partition of type
# 0x0E from 1 MiB on, within 64 MiB; the UEFI boot program and KESTON.COM on
# its floppy are this build's, and its notes are DOS text.
IMAGE=$RELEASE/$STICK
size=$(stat -c %s "$IMAGE")
[ "$size" -le $((64 * 1024 * 1024)) ] || fail "the stick is $size bytes, over 64 MiB"
entry=$(od -An -v -tx1 -j 446 -N 16 "$IMAGE" | tr -d ' \n')
[ "$(od -An -tx1 -j 510 -N 2 "$IMAGE" | tr -d ' ')" = 55aa ] || fail "the stick's first sector has no boot signature"
[ "${entry:0:2}" = 80 ] || fail "the stick's partition is not marked bootable: entry $entry"
[ "${entry:8:2}" = 0e ] || fail "the stick's partition is of type ${entry:8:2}, not 0e (FAT16, LBA)"
[ "${entry:16:8}" = 00080000 ] || fail "the stick's partition does not start at sector 2048: entry $entry"
start=2048
sectors=$((16#${entry:30:2}${entry:28:2}${entry:26:2}${entry:24:2}))
[ $(((start + sectors) * 512)) -le "$size" ] || fail "the stick's partition ends past the image"
PARTITION="$IMAGE@@$((start * 512))"
grep -q 'disk type="FAT16' <<<"$(minfo -i "$PARTITION" ::)" || fail "the stick's partition is not FAT16"
stick_file() { mtype -i "$PARTITION" "::$1" | tr -d '\r'; }
mcopy -n -i "$PARTITION" ::EFI/BOOT/BOOTX64.EFI "$WORK/BOOTX64.EFI"
cmp -s "$KESTON_EFI" "$WORK/BOOTX64.EFI" || fail "the stick's EFI/BOOT/BOOTX64.EFI is not the KESTON.EFI of this build"
mcopy -n -i "$PARTITION" ::KESTON.EFI "$WORK/STICK.EFI"
cmp -s "$KESTON_EFI" "$WORK/STICK.EFI" || fail "the stick's KESTON.EFI is not the one this build made"
mcopy -n -i "$PARTITION" ::BOOT/FLOPPY.IMG "$WORK/FLOPPY.IMG"
mcopy -n -i "$WORK/FLOPPY.IMG" ::KESTON.COM "$WORK/FLOPPY.COM"
cmp -s "$KESTON_COM" "$WORK/FLOPPY.COM" || fail "the stick's floppy holds another KESTON.COM"
grep -qx $'C:\r' <<<"$(mtype -i "$WORK/FLOPPY.IMG" ::AUTOEXEC.BAT)" ||
    fail "the stick's AUTOEXEC.BAT does not change to C:"
grep -qi 'KERNEL.*MEMDISK' <<<"$(stick_file BOOT/SYSLINUX.CFG)" ||
    fail "the stick's SYSLINUX.CFG does not start memdisk"
mtype -i "$PARTITION" ::README.TXT >"$WORK/README.TXT"
grep -qF "KESTON $VERSION" <<<"$(head -n 1 "$WORK/README.TXT")" ||
    fail "the stick's README.TXT does not name version $VERSION"
LC_ALL=C grep -q $'[^\r]$' "$WORK/README.TXT" && fail "a line of the stick's README.TXT does not end with CR LF"
stick_file DOC/COPYING.TXT | cmp -s - "$GPL_TEXT" || fail "the stick's DOC/COPYING.TXT is not the GPL's text"
grep -q 'MIT License' <<<"$(stick_file DOC/LICENSE.TXT)" || fail "the stick's DOC/LICENSE.TXT is not the MIT licence"
grep -qF "build 2040" <<<"$(stick_file DOC/FREEDOS.TXT)" ||
    fail "the stick's DOC/FREEDOS.TXT does not give FreeDOS's versions"
syslinux_version=$(dpkg-query -W -f='${Version}' syslinux-common)
grep -qF "${syslinux_version#*:}" <<<"$(stick_file DOC/SYSLINUX.TXT | tr '\n' ' ')" ||
    fail "the stick's DOC/SYSLINUX.TXT does not give SYSLINUX's version ${syslinux_version#*:}"
for name in README.TXT KESTON.EFI BOOT/FLOPPY.IMG EFI/BOOT/BOOTX64.EFI DOC/KESTON.TXT; do
    shown=$(TZ=UTC mdir -a -i "$PARTITION" "::$name" | awk -v n="$(basename "${name%.*}")" '$1 == n { printf "%s %s", $4, $5 }')
    hour=${shown#* }
    [ "${shown% *} $(printf '%05s' "$hour" | tr ' ' 0)" = "$stamp" ] || fail "the stick's $name is dated $shown, not $stamp"
done

# The README's Install table: "| `NAME` | what for | N KiB |".
# shellcheck disable=SC2016 # the table's backticks, matched as they are
sed -n '/^## Install/,/^## /p' "$README" |
    sed -n 's/^| `\([^`]*\)` |.*| \([0-9,]*\) KiB |$/\1 \2/p' | tr -d , >"$WORK/readme_sizes.txt"
grep -vx SHA256SUMS "$WORK/expected.txt" | while read -r name; do
    shown=$(awk -v n="$name" '$1 == n { print $2 }' "$WORK/readme_sizes.txt")
    size=$(stat -c %s "$RELEASE/$name")
    if [ -z "$shown" ]; then
        echo "FAIL the README's Install table has no row for $name ($(( (size + 512) / 1024 )) KiB)"
    elif [ $((shown * 1024 - size)) -ge 1024 ] || [ $((size - shown * 1024)) -ge 1024 ]; then
        echo "FAIL the README gives $name as $shown KiB; it is $size bytes ($(( (size + 512) / 1024 )) KiB)"
    else
        echo "size of $name: $size bytes, the README says $shown KiB"
    fi
done | tee "$WORK/sizes.txt"
grep -q '^FAIL' "$WORK/sizes.txt" && failed=1

[ "$failed" -eq 0 ] && echo "PASS the release folder holds every download with its checksums"
exit "$failed"
