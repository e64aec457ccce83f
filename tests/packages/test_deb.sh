#!/usr/bin/env bash
# A Debian package of the release as a distribution and a technician meet
# it: lintian finds no error or warning; dpkg -x unpacks it into a scratch
# root (no root rights, nothing installed on this machine); it holds a
# static keston for its architecture, the compressed manual pages of the
# project's version, the copyright file with the licence, the changelog, the
# README and the examples. Where it holds keston-sim (amd64), the packaged
# keston-sim does the README's main job with the packaged example files: its
# output is the README's output block, byte for byte, and its exit code 0.
# usage: test_deb.sh DEB VERSION WORK_DIR
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 DEB VERSION WORK_DIR" >&2
    exit 2
fi
DEB=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
VERSION=$2
source "$(dirname "$0")/../support/check_helpers.sh"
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
# interpreter, no shared libraries.
# The ELF header's machine field (offset 18): 62 for x86-64, 3 for 32-bit x86.
case "$ARCH" in
    amd64) machine=62 ;;
    i386) machine=3 ;;
    *) machine="?" ;;
esac
[ "$(od -An -tu2 -j18 -N2 "$ROOT/usr/bin/keston" | tr -d ' ')" = "$machine" ] || fail "keston is not built for $ARCH"
grep -q 'INTERP' <<<"$(readelf -l "$ROOT/usr/bin/keston")" && fail "keston is not linked statically"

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
    # The README's main job, as its first command runs it, with the packaged files.
    JOB=$WORK/job
    mkdir "$JOB"
    cp "$DOC/examples/factory64.img" "$DOC/examples/addresses.txt" "$JOB/"
    (cd "$JOB" && "$SIM" --print-machine >pc.json)
    status=0
    (cd "$JOB" && "$SIM" --machine pc.json -- -NIC=1 factory64.img addresses.txt >output.txt) || status=$?
    [ "$status" -eq 0 ] || fail "the packaged keston-sim ended with exit code $status"
    # The README shows the run as "$ ../build/.../keston-sim --machine pc.json -- ..."
    # followed by its output; a code block ends with a line end, the output not.
    awk '/^\$ .*keston-sim --machine pc.json -- -NIC=1 factory64.img addresses.txt$/ { shown = 1; next }
         shown && /^```/ { exit }
         shown' "$DOC/README.md" >"$WORK/readme_output.txt"
    [ -s "$WORK/readme_output.txt" ] || fail "the packaged README shows no output of the main job"
    if ! { cat "$JOB/output.txt"; echo; } | cmp -s - "$WORK/readme_output.txt"; then
        fail "the packaged keston-sim's output differs from the README's"
        diff <(cat "$JOB/output.txt"; echo) "$WORK/readme_output.txt" || true
    fi
    [ -f "$JOB/eelog.dat" ] || fail "the job left no address log eelog.dat"
    grep -qx "keston-sim $VERSION" <<<"$("$SIM" --version)" ||
        fail "keston-sim --version does not name version $VERSION"
fi

[ "$failed" -eq 0 ] && echo "PASS $(basename "$DEB") passes lintian and holds what it should"
exit "$failed"
