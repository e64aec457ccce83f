#!/usr/bin/env bash
# The Debian package as a technician gets it: cpack makes it from this build,
# dpkg -x unpacks it into a scratch root (no root rights, nothing installed
# on this machine), and the packaged keston-sim does the README's main job
# with the packaged example files: its output is the README's output block,
# byte for byte, and its exit code 0. Also checks what the package holds: a
# static keston, both manual pages (rendering without warnings), the README
# and the examples.
# usage: test_deb.sh BUILD_DIR WORK_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR WORK_DIR" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd)
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log"
    exit 1
}
debs=("$WORK"/package/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL cpack made no single .deb"; ls "$WORK/package"; exit 1; }
DEB=${debs[0]}
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"
dpkg-deb --field "$DEB" Package Version Architecture Depends

ROOT=$WORK/root
dpkg -x "$DEB" "$ROOT"
DOC=$ROOT/usr/share/doc/keston
for file in usr/bin/keston usr/bin/keston-sim usr/share/man/man1/keston.1 usr/share/man/man1/keston-sim.1 \
    usr/share/doc/keston/README.md usr/share/doc/keston/examples/factory64.img \
    usr/share/doc/keston/examples/addresses.txt; do
    [ -f "$ROOT/$file" ] || fail "the package lacks /$file"
done
[ "$failed" -eq 0 ] || exit 1

# keston runs on any rescue system: no program interpreter, no shared libraries.
readelf -l "$ROOT/usr/bin/keston" >"$WORK/keston.segments"
grep -q 'INTERP' "$WORK/keston.segments" && fail "keston is not linked statically"
for page in keston keston-sim; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$ROOT/usr/share/man/man1/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page.1 renders with warnings: $warnings"
done

# The README's main job, as its first command runs it, with the packaged files.
JOB=$WORK/job
mkdir "$JOB"
cp "$DOC/examples/factory64.img" "$DOC/examples/addresses.txt" "$JOB/"
SIM=$ROOT/usr/bin/keston-sim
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
"$SIM" --version | grep -qx "keston-sim $(dpkg-deb --field "$DEB" Version)" ||
    fail "keston-sim --version does not name the package's version"

[ "$failed" -eq 0 ] && echo "PASS the .deb unpacks and its keston-sim does the README's main job"
exit "$failed"
