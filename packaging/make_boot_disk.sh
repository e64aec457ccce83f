#!/usr/bin/env bash
# Makes keston-boot.img: the FreeDOS boot floppy with KESTON.COM, its
# AUTOEXEC.BAT and the disk's own notes copied on by mtools, so that no root,
# loop device or mount is needed. The text files are written as DOS text
# (CR LF).
# usage: make_boot_disk.sh FREEDOS_FLOPPY KESTON_COM DISK_FILES_DIR OUTPUT_IMAGE
set -euo pipefail
if [ $# -ne 4 ]; then
    echo "usage: $0 FREEDOS_FLOPPY KESTON_COM DISK_FILES_DIR OUTPUT_IMAGE" >&2
    exit 2
fi
FLOPPY=$1
KESTON_COM=$2
DISK_FILES=$3
OUTPUT=$4

command -v mcopy >/dev/null || { echo "mcopy is missing; install the Debian package mtools" >&2; exit 1; }

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
mkdir "$STAGE/files"
for file in "$DISK_FILES"/*; do
    sed 's/\r*$/\r/' "$file" >"$STAGE/files/$(basename "$file")"
done
cp "$FLOPPY" "$STAGE/disk.img"
chmod u+w "$STAGE/disk.img"
mcopy -o -i "$STAGE/disk.img" "$KESTON_COM" "$STAGE/files"/* ::
mv "$STAGE/disk.img" "$OUTPUT"
