#!/usr/bin/env bash
# Two builds of one source tree give the same bytes for every download: a
# second build folder, configured like this one (only the downloads, no tests
# or benchmarks), makes its release folder, and every file in it must equal
# this build's. A file that differs is named, with what tells where (the
# list of a package's files, or the bytes of the first difference).
# usage: test_reproducible.sh SOURCE_DIR BUILD_DIR WORK_DIR GENERATOR [CMAKE_ARGUMENT...]
set -euo pipefail
if [ $# -lt 4 ]; then
    echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR GENERATOR [CMAKE_ARGUMENT...]" >&2
    exit 2
fi
SOURCE=$1
BUILD=$(cd "$2" && pwd)
WORK=$3
GENERATOR=$4
shift 4
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
SECOND=$WORK/second-build  # kept between runs: a later run builds only what changed

[ -f "$BUILD/release/SHA256SUMS" ] || { echo "FAIL this build has no release folder: build the target release first"; exit 1; }
start=$SECONDS
cmake -S "$SOURCE" -B "$SECOND" -G "$GENERATOR" -DKESTON_TESTS=OFF -DKESTON_BENCHMARKS=OFF "$@" >"$WORK/configure.log" 2>&1 ||
    { cat "$WORK/configure.log"; echo "FAIL the second build folder does not configure"; exit 1; }
cmake --build "$SECOND" -j2 --target release >"$WORK/build.log" 2>&1 ||
    { tail -n 50 "$WORK/build.log"; echo "FAIL the second build's release target failed"; exit 1; }
echo "the second build took $((SECONDS - start)) s"

failed=0
(cd "$BUILD/release" && LC_ALL=C ls) >"$WORK/first.txt"
(cd "$SECOND/release" && LC_ALL=C ls) >"$WORK/second.txt"
cmp -s "$WORK/first.txt" "$WORK/second.txt" || { echo "FAIL the two release folders hold different files"; failed=1; }
while read -r name; do
    first=$BUILD/release/$name
    second=$SECOND/release/$name
    if cmp -s "$first" "$second"; then
        echo "same bytes: $name"
        continue
    fi
    failed=1
    echo "FAIL $name differs between the two builds"
    case "$name" in
        *.deb) diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") | head -n 20 || true ;;
        *.rpm) diff <(rpm -qp --dump "$first") <(rpm -qp --dump "$second") | head -n 20 || true ;;
        *.tar.gz) diff <(tar -tvzf "$first") <(tar -tvzf "$second") | head -n 20 || true ;;
        *) cmp -l "$first" "$second" | head -n 5 || true ;;
    esac
done <"$WORK/first.txt"
[ "$failed" -eq 0 ] && echo "PASS two build folders of one source tree make the same downloads"
exit "$failed"
