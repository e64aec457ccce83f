#!/usr/bin/env bash
# A tarball of the release as a technician on any Linux meets it: gzip
# without a name or time in its header; one top folder keston-VERSION/,
# every entry owned by root and dated SOURCE_DATE_EPOCH; it unpacks with
# tar --strip-components=1 into a fresh prefix, laid out as /usr/local is
# (bin/, share/man/man1/, share/doc/keston/), holding the Debian package's
# files of its processor (modes, bytes, the manual pages compressed the same
# way; Debian's own copyright, changelog and lintian files aside) and
# LICENSE beside the README. keston --version answers from the prefix (the
# 32-bit one through RUNNER, such as qemu-i386 as a Pentium II) and the
# unpacked keston-sim does the README's main job with the unpacked examples.
# usage: test_tarball.sh TARBALL DEB VERSION EPOCH_FILE SOURCE_DIR WORK_DIR [RUNNER...]
set -euo pipefail
if [ $# -lt 6 ]; then
    echo "usage: $0 TARBALL DEB VERSION EPOCH_FILE SOURCE_DIR WORK_DIR [RUNNER...]" >&2
    exit 2
fi
TARBALL=$1
DEB=$2
VERSION=$3
EPOCH=$(cat "$4")
SOURCE=$5
source "$(dirname "$0")/../support/check_helpers.sh"
source "$(dirname "$0")/linux_checks.sh"
fresh_work_folder "$6"
shift 6
RUNNER=("$@")

for download in "$TARBALL" "$DEB"; do
    [ -f "$download" ] || { echo "FAIL there is no $download: build the target release first"; exit 1; }
done
ARCH=${TARBALL%.tar.gz}
ARCH=${ARCH##*-linux-}
TOP=keston-$VERSION
echo "tarball: $(basename "$TARBALL"), $(stat -c %s "$TARBALL") bytes"

# gzip -n: no file name (flag bit 3) and a time of 0 in the header.
header=$(od -An -tx1 -N8 "$TARBALL" | tr -d ' \n')
[ "${header:0:6}" = 1f8b08 ] || fail "the tarball is not gzip's: $header"
[ $((16#${header:6:2} & 8)) -eq 0 ] || fail "the gzip header carries a file name"
[ "${header:8:8}" = 00000000 ] || fail "the gzip header carries a time: ${header:8:8}"

# Every entry under one top folder, root's, dated SOURCE_DATE_EPOCH.
TZ=UTC tar -tvzf "$TARBALL" --numeric-owner --full-time >"$WORK/listing.txt"
stamp=$(TZ=UTC date -d "@$EPOCH" '+%Y-%m-%d %H:%M:%S')
awk -v top="$TOP/" -v stamp="$stamp" 'index($6, top) != 1 { print "outside " top ": " $6 }
    $2 != "0/0" { print "not owned by root: " $6 " (" $2 ")" }
    $4 " " $5 != stamp { print "not dated " stamp ": " $6 " (" $4 " " $5 ")" }' "$WORK/listing.txt" >"$WORK/wrong.txt"
[ -s "$WORK/wrong.txt" ] && fail "entries of the tarball: $(cat "$WORK/wrong.txt")"

PREFIX=$WORK/prefix
mkdir "$PREFIX"
tar -xzf "$TARBALL" --strip-components=1 -C "$PREFIX"
# The Debian package's files, /usr there being the prefix here.
deb_payload "$DEB" >"$WORK/deb_files.txt"
awk -v top="$TOP" '$1 ~ /^-/ { sub("^" top, "/usr", $6); print $1, "root/root", $6 }' "$WORK/listing.txt" |
    grep -v -x '.* /usr/share/doc/keston/LICENSE' | LC_ALL=C sort -k 3 >"$WORK/tarball_files.txt"
dpkg -x "$DEB" "$WORK/deb"
mkdir "$WORK/as_usr"
ln -s "$PREFIX" "$WORK/as_usr/usr"
expect_same_payload "the tarball" "$WORK/deb_files.txt" "$WORK/tarball_files.txt" "$WORK/deb" "$WORK/as_usr"
cmp -s "$SOURCE/LICENSE" "$PREFIX/share/doc/keston/LICENSE" || fail "share/doc/keston/LICENSE is not LICENSE"

for program in "$PREFIX"/bin/*; do
    expect_static_program "$program" "$ARCH"
done
expect_version_answer "$PREFIX/bin/keston" "keston $VERSION" "${RUNNER[@]}"
if [ "$ARCH" = x86_64 ]; then
    [ -f "$PREFIX/bin/keston-sim" ] || fail "the x86_64 tarball lacks bin/keston-sim"
    expect_main_job "$PREFIX/bin/keston-sim" "$PREFIX/share/doc/keston"
fi

finish_checks "$(basename "$TARBALL") unpacks into a prefix with the Debian package's files and runs"
