#!/usr/bin/env bash
# Makes the boot disk: the FreeDOS boot floppy with KESTON.COM and the disk's
# own files copied on by mtools, so that no root, loop device or mount is
# needed. The text files are written as DOS text (CR LF). Every file copied
# on is dated SOURCE_DATE_EPOCH (in UTC: FAT stores local time), so the same
# files always give the same image.
# usage: make_boot_disk.sh FREEDOS_FLOPPY KESTON_COM EPOCH_FILE OUTPUT_IMAGE TEXT_FILE...
set -euo pipefail
if [ $# -lt 5 ]; then
    echo "usage: $0 FREEDOS_FLOPPY KESTON_COM EPOCH_FILE OUTPUT_IMAGE TEXT_FILE..." >&2
    exit 2
fi
FLOPPY=$1
KESTON_COM=$2
EPOCH=$(cat "$3")
OUTPUT=$4
shift 4

command -v mcopy >/dev/null || { echo "mcopy is missing; install the Debian package mtools" >&2; exit 1; }

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
mkdir "$STAGE/files"
cp "$KESTON_COM" "$STAGE/files/KESTON.COM"
for file in "$@"; do
    sed 's/\r*$/\r/' "$file" >"$STAGE/files/$(basename "$file")"
done
touch -d "@$EPOCH" "$STAGE/files"/*
cp "$FLOPPY" "$STAGE/disk.img"
chmod u+w "$STAGE/disk.img"
mapfile -t names < <(cd "$STAGE/files" && LC_ALL=C ls)
(cd "$STAGE/files" && TZ=UTC mcopy -m -o -i "$STAGE/disk.img" "${names[@]}" ::)
mv "$STAGE/disk.img" "$OUTPUT"
