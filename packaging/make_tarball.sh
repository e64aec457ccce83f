#!/usr/bin/env bash
# Makes keston-VERSION-linux-ARCH.tar.gz, the download for any Linux
# distribution: one top folder keston-VERSION/ laid out for /usr/local
# (bin/, share/man/man1/, share/doc/keston/), so that
#   tar -xzf keston-VERSION-linux-ARCH.tar.gz --strip-components=1 -C /usr/local
# installs it. It holds the files staged for every Linux download
# (stage_linux.sh: static programs, compressed manual pages, the documents
# and examples) and LICENSE beside the README. Reproducible: names in
# order, owner root, every time SOURCE_DATE_EPOCH, gzip without name or
# time.
# usage: make_tarball.sh ARCH VERSION OUTPUT_DIR EPOCH_FILE SOURCE_DIR STAGE_DIR
#   ARCH        x86_64 or i686, as the file name gives it
#   EPOCH_FILE  holds SOURCE_DATE_EPOCH (see source_date_epoch.sh)
#   STAGE_DIR   the staged files, usr/ in it
set -euo pipefail
if [ $# -ne 6 ]; then
    echo "usage: $0 ARCH VERSION OUTPUT_DIR EPOCH_FILE SOURCE_DIR STAGE_DIR" >&2
    exit 2
fi
ARCH=$1
VERSION=$2
OUTPUT_DIR=$3
EPOCH=$(cat "$4")
SOURCE=$(cd "$5" && pwd)
STAGED=$6

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TOP=keston-$VERSION
cp -a "$STAGED/usr" "$WORK/$TOP"
cp "$SOURCE/LICENSE" "$WORK/$TOP/share/doc/keston/LICENSE"
chmod 0755 "$WORK/$TOP"
chmod 0644 "$WORK/$TOP/share/doc/keston/LICENSE"
find "$WORK/$TOP" -exec touch -h -d "@$EPOCH" {} +

TARBALL=$OUTPUT_DIR/keston-$VERSION-linux-$ARCH.tar.gz
mkdir -p "$OUTPUT_DIR"
(cd "$WORK" && LC_ALL=C tar --create --format=ustar --sort=name --owner=root:0 --group=root:0 "$TOP") |
    gzip -9n >"$TARBALL.new"
mv "$TARBALL.new" "$TARBALL"
