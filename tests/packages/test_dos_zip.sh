#!/usr/bin/env bash
# The DOS zip as cpack makes it from this build: a FreeDOS package, no folder
# around it, holding exactly APPINFO\KESTON.LSM, BIN\KESTON.COM and the
# documents in DOC\KESTON\, every name 8.3 in capitals. KESTON.COM is the one
# this build made and tested; the text files are DOS text (CR LF, no bare
# LF); the LSM names the package's version.
# usage: test_dos_zip.sh BUILD_DIR KESTON_COM VERSION WORK_DIR
set -euo pipefail
if [ $# -ne 4 ]; then
    echo "usage: $0 BUILD_DIR KESTON_COM VERSION WORK_DIR" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd)
KESTON_COM=$2
VERSION=$3
WORK=$4
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

cpack -G ZIP --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log"
    exit 1
}
ZIP=$WORK/package/keston-$VERSION-dos.zip
[ -f "$ZIP" ] || { echo "FAIL cpack made no $(basename "$ZIP")"; ls "$WORK/package"; exit 1; }
echo "package: $(basename "$ZIP"), $(stat -c %s "$ZIP") bytes"

mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && cmake -E tar xf "$ZIP")
(cd "$WORK/unpacked" && find . -type f | sed 's|^\./||' | sort) >"$WORK/files.txt"
cat "$WORK/files.txt"
printf '%s\n' APPINFO/KESTON.LSM BIN/KESTON.COM DOC/KESTON/KESTON.TXT DOC/KESTON/README.TXT |
    cmp -s - "$WORK/files.txt" || fail "the zip does not hold exactly the FreeDOS package's files"
if grep -vE '^([A-Z0-9_]{1,8}/)*[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$' "$WORK/files.txt"; then
    fail "names above are not 8.3 names in capitals"
fi

cmp -s "$KESTON_COM" "$WORK/unpacked/BIN/KESTON.COM" || fail "BIN/KESTON.COM is not the KESTON.COM this build made"
for text in APPINFO/KESTON.LSM DOC/KESTON/KESTON.TXT DOC/KESTON/README.TXT; do
    file=$WORK/unpacked/$text
    [ -s "$file" ] || { fail "$text is empty"; continue; }
    if LC_ALL=C grep -q $'[^\r]$' "$file" || LC_ALL=C grep -q $'^$' "$file"; then
        fail "$text has a line that does not end with CR LF"
    fi
done
grep -q $'^Version: *'"$VERSION"$'\r$' "$WORK/unpacked/APPINFO/KESTON.LSM" || fail "KESTON.LSM does not name version $VERSION"
grep -q $'^Begin3\r$' "$WORK/unpacked/APPINFO/KESTON.LSM" && grep -q $'^End\r$' "$WORK/unpacked/APPINFO/KESTON.LSM" ||
    fail "KESTON.LSM is not framed by Begin3 and End"
# The manual is plain text: no overstrike or terminal escapes.
LC_ALL=C grep -q $'[\b\x1b]' "$WORK/unpacked/DOC/KESTON/KESTON.TXT" && fail "KESTON.TXT holds overstrike or escapes"

[ "$failed" -eq 0 ] && echo "PASS the DOS zip is a FreeDOS package of this build's KESTON.COM"
exit "$failed"
