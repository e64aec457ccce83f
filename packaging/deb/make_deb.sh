#!/usr/bin/env bash
# Makes the Debian package keston_VERSION_ARCH.deb from what one or more
# CMake builds install, the way Debian's own tools finish a package:
# executables stripped of symbols, .comment and .note; manual pages and the
# changelog compressed with gzip -9n; a DEP-5 copyright file made from
# LICENSE; the lintian override for the static keston; md5sums; every file
# dated SOURCE_DATE_EPOCH and owned by root, so that one source tree always
# gives the same bytes.
# usage: make_deb.sh ARCH VERSION OUTPUT_DIR EPOCH_FILE SOURCE_DIR INSTALL...
#   ARCH        the Debian architecture (amd64, i386)
#   EPOCH_FILE  holds SOURCE_DATE_EPOCH (see source_date_epoch.sh)
#   INSTALL     BUILD_DIR or BUILD_DIR:COMPONENT, installed under /usr
set -euo pipefail
if [ $# -lt 6 ]; then
    echo "usage: $0 ARCH VERSION OUTPUT_DIR EPOCH_FILE SOURCE_DIR INSTALL..." >&2
    exit 2
fi
ARCH=$1
VERSION=$2
OUTPUT_DIR=$3
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(cat "$4")
SOURCE=$(cd "$5" && pwd)
shift 5
PACKAGING=$SOURCE/packaging
for tool in dpkg-deb dpkg-shlibdeps strip file; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; install the Debian packages dpkg-dev, binutils and file" >&2; exit 1; }
done

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
ROOT=$STAGE/root
for install in "$@"; do
    build=${install%%:*}
    component=()
    [ "$build" = "$install" ] || component=(--component "${install#*:}")
    DESTDIR=$ROOT cmake --install "$build" --prefix /usr "${component[@]}" >/dev/null
done
DOC=$ROOT/usr/share/doc/keston
mkdir -p "$DOC" "$ROOT/usr/share/lintian/overrides"

# What dh_strip does for an executable.
executables=()
while IFS= read -r -d '' file; do
    if grep -q '^ELF' <<<"$(file -b "$file")"; then
        strip --remove-section=.comment --remove-section=.note "$file"
        executables+=("$file")
    fi
done < <(find "$ROOT/usr/bin" -type f -print0 | sort -z)
find "$ROOT/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +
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

# Whatever the umask of the build: directories and programs 755, files 644.
find "$ROOT" -type d -exec chmod 0755 {} +
find "$ROOT" -type f -exec chmod 0644 {} +
for executable in "${executables[@]}"; do chmod 0755 "$executable"; done

# Shared libraries the dynamically linked programs need, as dpkg-shlibdeps
# finds them; it reads debian/control of a source tree, here a stand-in.
depends=""
dynamic=()
for executable in "${executables[@]}"; do
    grep -q 'dynamically linked' <<<"$(file -b "$executable")" && dynamic+=("$executable")
done
if ((${#dynamic[@]})); then
    mkdir -p "$STAGE/shlibs/debian"
    printf 'Source: keston\n\nPackage: keston\nArchitecture: any\n' >"$STAGE/shlibs/debian/control"
    depends=$(cd "$STAGE/shlibs" && dpkg-shlibdeps -O "${dynamic[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
fi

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
    [ -z "$depends" ] || echo "Depends: $depends"
    echo "Section: utils"
    echo "Priority: optional"
    echo "Description: $(head -n 1 "$PACKAGING/deb/description")"
    tail -n +2 "$PACKAGING/deb/description" | sed 's/^/ /'
} >"$ROOT/DEBIAN/control"
chmod 0644 "$ROOT/DEBIAN/control"

find "$ROOT" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$OUTPUT_DIR"
DEB=$OUTPUT_DIR/keston_${VERSION}_$ARCH.deb
dpkg-deb --root-owner-group -Zxz --build "$ROOT" "$DEB.new" >/dev/null
mv "$DEB.new" "$DEB"
