#!/usr/bin/env bash
# Makes the Debian package keston_VERSION_ARCH.deb from the Linux downloads'
# staged files (stage_linux.sh: stripped static programs, compressed manual
# pages), with what Debian's own tools add: the changelog compressed with
# gzip -9n; a DEP-5 copyright file made from LICENSE; the lintian override
# for the static programs; md5sums; every file dated SOURCE_DATE_EPOCH and
# owned by root, so that one source tree always gives the same bytes.
# usage: make_deb.sh ARCH VERSION OUTPUT_DIR EPOCH_FILE SOURCE_DIR STAGE_DIR
#   ARCH        the Debian architecture (amd64, i386)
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
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(cat "$4")
SOURCE=$(cd "$5" && pwd)
STAGED=$6
PACKAGING=$SOURCE/packaging
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is missing; install the Debian package dpkg" >&2; exit 1; }

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
ROOT=$STAGE/root
mkdir "$ROOT"
cp -a "$STAGED/usr" "$ROOT/"
DOC=$ROOT/usr/share/doc/keston
mkdir -p "$DOC" "$ROOT/usr/share/lintian/overrides"
gzip -9n <"$PACKAGING/changelog" >"$DOC/changelog.gz"
cp "$PACKAGING/deb/lintian-overrides" "$ROOT/usr/share/lintian/overrides/keston"
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: keston"
    echo "Upstream-Contact: keston maintainers <maintainers@keston.invalid>"
    echo
    echo "Files: *"
    sed -n 's/^Copyright (c) /Copyright: /p' "$SOURCE/LICENSE"
    echo "License: MIT"
    echo
    echo "License: MIT"
    # The licence text without its title and copyright line, a blank line
    # written as " ." as the format asks.
    sed '1,/^Copyright/d' "$SOURCE/LICENSE" | sed '/./,$!d' | sed 's/^$/./; s/^/ /'
} >"$DOC/copyright"

# Whatever the umask: folders 755, the files added here 644.
find "$ROOT" -type d -exec chmod 0755 {} +
chmod 0644 "$DOC/changelog.gz" "$DOC/copyright" "$ROOT/usr/share/lintian/overrides/keston"

mkdir "$ROOT/DEBIAN"
(cd "$ROOT" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$ROOT/DEBIAN/md5sums"
chmod 0644 "$ROOT/DEBIAN/md5sums"
installed_size=$(du -k -s --apparent-size "$ROOT/usr" | cut -f1)
{
    echo "Package: keston"
    echo "Version: $VERSION"
    echo "Architecture: $ARCH"
    echo "Maintainer: keston maintainers <maintainers@keston.invalid>"
    echo "Installed-Size: $installed_size"
    echo "Section: utils"
    echo "Priority: optional"
    echo "Description: $(head -n 1 "$PACKAGING/description")"
    tail -n +2 "$PACKAGING/description" | sed 's/^/ /'
} >"$ROOT/DEBIAN/control"
chmod 0644 "$ROOT/DEBIAN/control"

find "$ROOT" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$OUTPUT_DIR"
DEB=$OUTPUT_DIR/keston_${VERSION}_$ARCH.deb
dpkg-deb --root-owner-group -Zxz --build "$ROOT" "$DEB.new" >/dev/null
mv "$DEB.new" "$DEB"
