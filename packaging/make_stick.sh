#!/usr/bin/env bash
# Makes the bench stick, keston-VERSION-stick.img: an image of a whole USB
# stick that boots on BIOS and on UEFI PCs. Made with mtools and Debian's
# mtools-based syslinux installer alone: no root, loop device or mount.
#
#   sector 0         SYSLINUX's master boot record and one partition entry
#   from 1 MiB on    one FAT16 partition, type 0x0E (FAT16 addressed by LBA),
#                    marked bootable, holding:
#     BOOT\          SYSLINUX (LDLINUX.SYS, LDLINUX.C32, SYSLINUX.CFG), MEMDISK
#                    and FLOPPY.IMG: the boot disk with the stick's
#                    AUTOEXEC.BAT, which memdisk starts as drive A:
#     EFI\BOOT\BOOTX64.EFI and the other ENTRY files (KESTON.EFI, README.TXT,
#                    DOC\...) as the build names them
#
# Type 0x0E, not 0x06: over USB a BIOS gives the stick 64 heads, and FreeDOS
# then could not read a type 0x06 partition by cylinder, head and sector.
#
# The same files always give the same bytes: fixed volume serial and disk
# signature, every file and folder dated SOURCE_DATE_EPOCH (in UTC: FAT
# stores local time), folders and files made in name order.
#
# usage: make_stick.sh OUTPUT_IMAGE EPOCH_FILE BOOT_DISK FLOPPY_AUTOEXEC CMDFILE_COM SYSLINUX_TXT_IN ENTRY=FILE...
#   BOOT_DISK        the boot disk image, keston-VERSION-boot.img
#   FLOPPY_AUTOEXEC  the AUTOEXEC.BAT that replaces the boot disk's
#   CMDFILE_COM      the program that turns KESTON.CMD into the batch file
#                    of an unattended run, or refuses its line
#   SYSLINUX_TXT_IN  the note on SYSLINUX, with @SYSLINUX_VERSION@ for the
#                    version of the Debian packages it is taken from; it
#                    becomes DOC/SYSLINUX.TXT
#   ENTRY            the path on the stick, such as EFI/BOOT/BOOTX64.EFI;
#                    .TXT, .BAT and .CFG files are written as DOS text (CR LF)
# KESTON_SYSLINUX_DIR overrides where syslinux-common keeps memdisk
# (/usr/lib/syslinux). The master boot record's code is Debian's package mbr,
# put on by its installer with no prompt and no wait.
set -euo pipefail
PATH=$PATH:/usr/sbin:/sbin # install-mbr, for a build that is not root
if [ $# -lt 7 ]; then
    echo "usage: $0 OUTPUT_IMAGE EPOCH_FILE BOOT_DISK FLOPPY_AUTOEXEC CMDFILE_COM SYSLINUX_TXT_IN ENTRY=FILE..." >&2
    exit 2
fi
OUTPUT=$1
EPOCH=$(cat "$2")
BOOT_DISK=$3
FLOPPY_AUTOEXEC=$4
CMDFILE_COM=$5
SYSLINUX_TXT_IN=$6
shift 6
SYSLINUX_DIR=${KESTON_SYSLINUX_DIR:-/usr/lib/syslinux}

IMAGE_SECTORS=$((32 * 2048))  # 32 MiB
PARTITION_START=2048          # 1 MiB, where partitions of a stick start
PARTITION_SECTORS=$((IMAGE_SECTORS - PARTITION_START))
PARTITION_TYPE=0x0E
HEADS=64 # the geometry BIOSes give USB sticks
SECTORS_PER_TRACK=32
VOLUME_LABEL=KESTON
VOLUME_SERIAL=4B455354 # also the disk signature
MBR_CODE_BYTES=440 # the table's part of sector 0 starts with the disk signature

for tool in mformat mlabel mmd mcopy mdel syslinux install-mbr dpkg-query; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing; install the Debian packages mtools, syslinux, syslinux-common and mbr" >&2; exit 1; }
done
[ -f "$SYSLINUX_DIR/memdisk" ] ||
    { echo "$SYSLINUX_DIR/memdisk is missing; install the Debian package syslinux-common" >&2; exit 1; }
# The Debian version of the boot loader's packages, as its note gives it.
SYSLINUX_VERSION=$(dpkg-query -W -f='${Version}' syslinux-common)
SYSLINUX_VERSION=${SYSLINUX_VERSION#*:}
MBR_VERSION=$(dpkg-query -W -f='${Version}' mbr)
MBR_VERSION=${MBR_VERSION#*:}

export SOURCE_DATE_EPOCH=$EPOCH TZ=UTC  # mtools and the syslinux installer date what they write with it
export LC_ALL=C                         # name order, in every listing and pattern
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
mkdir "$STAGE/files"

# put PATH_ON_STICK SOURCE_FILE: stages a file, as DOS text where its name
# says it is text.
put() {
    local target=$STAGE/files/$1
    mkdir -p "$(dirname "$target")"
    case "$1" in
        *.TXT | *.BAT | *.CFG) sed 's/\r*$/\r/' "$2" >"$target" ;;
        *) cp "$2" "$target" ;;
    esac
}
for pair in "$@"; do
    put "${pair%%=*}" "${pair#*=}"
done
sed "s/@SYSLINUX_VERSION@/$SYSLINUX_VERSION/g; s/@MBR_VERSION@/$MBR_VERSION/g" "$SYSLINUX_TXT_IN" >"$STAGE/SYSLINUX.TXT"
put DOC/SYSLINUX.TXT "$STAGE/SYSLINUX.TXT"
put BOOT/MEMDISK "$SYSLINUX_DIR/memdisk"

# The floppy memdisk starts: the boot disk with the stick's AUTOEXEC.BAT,
# CMDFILE.COM, which makes a batch file of KESTON.CMD's line, and
# NOTRUN.COM, 5 bytes that end with exit code 255 (mov ax,4CFFh / int 21h).
# The boot disk's KESTON.TXT, which speaks of the disk alone, makes way for
# the stick's README.TXT.
mkdir "$STAGE/floppy"
sed 's/\r*$/\r/' "$FLOPPY_AUTOEXEC" >"$STAGE/floppy/AUTOEXEC.BAT"
cp "$CMDFILE_COM" "$STAGE/floppy/CMDFILE.COM"
printf '\xB8\xFF\x4C\xCD\x21' >"$STAGE/floppy/NOTRUN.COM"
touch -d "@$EPOCH" "$STAGE/floppy"/*
cp "$BOOT_DISK" "$STAGE/floppy.img"
chmod u+w "$STAGE/floppy.img"
mdel -i "$STAGE/floppy.img" ::KESTON.TXT
mcopy -m -o -i "$STAGE/floppy.img" "$STAGE/floppy"/* ::
put BOOT/FLOPPY.IMG "$STAGE/floppy.img"

# The partition: FAT16, then SYSLINUX's boot sector and LDLINUX.SYS in
# BOOT\, then the folders and files in name order.
IMAGE=$STAGE/stick.img
PARTITION="$IMAGE@@$((PARTITION_START * 512))"
truncate -s $((IMAGE_SECTORS * 512)) "$IMAGE"
mformat -i "$PARTITION" -T "$PARTITION_SECTORS" -h "$HEADS" -s "$SECTORS_PER_TRACK" -H "$PARTITION_START" \
    -N "$VOLUME_SERIAL" ::
mlabel -N "$VOLUME_SERIAL" -i "$PARTITION" "::$VOLUME_LABEL"
find "$STAGE/files" -mindepth 1 -type f -exec touch -d "@$EPOCH" {} +
(cd "$STAGE/files" && find . -mindepth 1 -type d | sed 's|^\./||' | sort) | while read -r folder; do
    mmd -i "$PARTITION" "::$folder"
done
syslinux --install --offset $((PARTITION_START * 512)) --directory /BOOT "$IMAGE"
(cd "$STAGE/files" && find . -type f | sed 's|^\./||' | sort) | while read -r file; do
    mcopy -m -i "$PARTITION" "$STAGE/files/$file" "::$file"
done

# The master boot record: SYSLINUX's code, the disk signature, one bootable
# partition entry (its cylinder, head and sector fields in the geometry
# above, for BIOSes that still read them) and the boot signature.
chs() {
    local lba=$1 cylinder head sector
    cylinder=$((lba / (HEADS * SECTORS_PER_TRACK)))
    head=$((lba / SECTORS_PER_TRACK % HEADS))
    sector=$((lba % SECTORS_PER_TRACK + 1))
    printf '\\x%02x\\x%02x\\x%02x' "$head" $((sector | (cylinder >> 8) << 6)) $((cylinder & 0xFF))
}
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 0xFF)) $(($1 >> 8 & 0xFF)) $(($1 >> 16 & 0xFF)) $(($1 >> 24)); }
{
    printf '%b' "$(le32 $((0x$VOLUME_SERIAL)))\\x00\\x00"
    printf '%b' "\\x80$(chs $PARTITION_START)\\x$(printf %02x $PARTITION_TYPE)$(chs $((IMAGE_SECTORS - 1)))"
    printf '%b' "$(le32 $PARTITION_START)$(le32 $PARTITION_SECTORS)"
    head -c 48 /dev/zero
    printf '\x55\xAA'
} | dd of="$IMAGE" bs=1 seek=$MBR_CODE_BYTES conv=notrunc status=none
# The boot code around the table: it boots partition 1 from the first hard
# disk, which is the stick when a BIOS boots it, at once, never showing its
# prompt; the same bytes on every build (no clock fix-up).
install-mbr --force --y2kbug=off --interrupt n --timeout 0 --enable 1 --partition 1 "$IMAGE" >/dev/null
mv "$IMAGE" "$OUTPUT"
