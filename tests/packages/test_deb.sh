#!/usr/bin/env bash
# A Debian package of the release as a distribution and a technician meet
# it: lintian finds no error or warning; dpkg -x unpacks it into a scratch
# root (no root rights, nothing installed on this machine); it holds a
# static keston for its architecture, the compressed manual pages of the
# project's version, the copyright file with the licence, the changelog, the
# README and the examples, and depends on no other package. Where it holds
# keston-sim (amd64), static too, the packaged keston-sim does the README's
# main job with the packaged example files: its output is the README's output
# block, byte for byte, and its exit code 0.
# usage: test_deb.sh DEB VERSION WORK_DIR
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 DEB VERSION WORK_DIR" >&2
    exit 2
fi
DEB=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
VERSION=$2
source "$(dirname "$0")/../support/check_helpers.sh"
source "$(dirname "$0")/linux_checks.sh"
fresh_work_folder "$3"

[ -f "$DEB" ] || { echo "FAIL there is no $DEB: build the target release first"; exit 1; }
ARCH=$(dpkg-deb --field "$DEB" Architecture)
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"
dpkg-deb --field "$DEB" Package Version Architecture Installed-Size Depends
[ "$(dpkg-deb --field "$DEB" Version)" = "$VERSION" ] || fail "the package's version is not $VERSION"

# What Debian's archive checks. --fail-on makes lintian's exit code the verdict.
if lintian --fail-on error,warning --tag-display-limit 0 "$DEB" >"$WORK/lintian.txt" 2>&1; then
    echo "lintian: no error or warning"
else
    fail "lintian reports errors or warnings:"
    cat "$WORK/lintian.txt"
fi

ROOT=$WORK/root
dpkg -x "$DEB" "$ROOT"
DOC=$ROOT/usr/share/doc/keston
for file in usr/bin/keston usr/share/man/man1/keston.1.gz usr/share/doc/keston/copyright \
    usr/share/doc/keston/changelog.gz usr/share/doc/keston/README.md usr/share/doc/keston/examples/factory64.img \
    usr/share/doc/keston/examples/addresses.txt usr/share/lintian/overrides/keston; do
    [ -f "$ROOT/$file" ] || fail "the package lacks /$file"
done
[ "$failed" -eq 0 ] || exit 1
grep -qx 'License: MIT' "$DOC/copyright" || fail "the copyright file does not name the MIT licence"

# keston runs on any rescue system of its architecture: no program
# interpreter, no shared libraries; so does keston-sim.
for program in "$ROOT"/usr/bin/*; do
    expect_static_program "$program" "$ARCH"
done
[ -z "$(dpkg-deb --field "$DEB" Depends)" ] || fail "the package depends on other packages"

# Every manual page renders without warnings and names the package's version.
for page in "$ROOT"/usr/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $name.1 renders with warnings: $warnings"
    grep -qF "\"keston $VERSION\"" <<<"$(zcat "$page" | grep '^\.TH')" ||
        fail "man page $name.1 does not name version $VERSION"
done

if [ "$ARCH" = amd64 ]; then
    SIM=$ROOT/usr/bin/keston-sim
    [ -f "$SIM" ] || { echo "FAIL the amd64 package lacks keston-sim"; exit 1; }
    expect_main_job "$SIM" "$DOC"
    expect_version_answer "$SIM" "keston-sim $VERSION"
fi

[ "$failed" -eq 0 ] && echo "PASS $(basename "$DEB") passes lintian and holds what it should"
exit "$failed"
