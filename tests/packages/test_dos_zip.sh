#!/usr/bin/env bash
# KESTON.ZIP as FreeDOS's package tools meet it: the package ID is the file
# name, so the zip holds APPINFO\KESTON.LSM, with BIN\KESTON.COM and the
# documents in DOC\KESTON\ (the licence among them), no folder around them,
# every name 8.3 in capitals. KESTON.COM is the one this build made and
# tested; the text files are DOS text (CR LF, no bare LF); the LSM has every
# field a FreeDOS package carries, the project's version and the release
# date of the changelog, not the day of the build.
# usage: test_dos_zip.sh ZIP KESTON_COM VERSION RELEASE_DATE WORK_DIR
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 ZIP KESTON_COM VERSION RELEASE_DATE WORK_DIR" >&2
    exit 2
fi
ZIP=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
KESTON_COM=$2
VERSION=$3
RELEASE_DATE=$4
source "$(dirname "$0")/../support/check_helpers.sh"
fresh_work_folder "$5"

[ -f "$ZIP" ] || { echo "FAIL there is no $ZIP: build the target release first"; exit 1; }
echo "package: $(basename "$ZIP"), $(stat -c %s "$ZIP") bytes"
ID=$(basename "$ZIP" .ZIP)

mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && cmake -E tar xf "$ZIP")
(cd "$WORK/unpacked" && find . -type f | sed 's|^\./||' | sort) >"$WORK/files.txt"
cat "$WORK/files.txt"
printf '%s\n' "APPINFO/$ID.LSM" BIN/KESTON.COM DOC/KESTON/KESTON.TXT DOC/KESTON/LICENSE.TXT DOC/KESTON/README.TXT |
    cmp -s - "$WORK/files.txt" || fail "the zip does not hold exactly the FreeDOS package's files, the LSM named after the zip"
if grep -vE '^([A-Z0-9_]{1,8}/)*[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$' "$WORK/files.txt"; then
    fail "names above are not 8.3 names in capitals"
fi
[ "$failed" -eq 0 ] || exit 1

cmp -s "$KESTON_COM" "$WORK/unpacked/BIN/KESTON.COM" || fail "BIN/KESTON.COM is not the KESTON.COM this build made"
for text in "APPINFO/$ID.LSM" DOC/KESTON/KESTON.TXT DOC/KESTON/LICENSE.TXT DOC/KESTON/README.TXT; do
    file=$WORK/unpacked/$text
    [ -s "$file" ] || { fail "$text is empty"; continue; }
    if LC_ALL=C grep -q $'[^\r]$' "$file" || LC_ALL=C grep -q $'^$' "$file"; then
        fail "$text has a line that does not end with CR LF"
    fi
done
# The manual is plain text: no overstrike or terminal escapes; it names the version.
LC_ALL=C grep -q $'[\b\x1b]' "$WORK/unpacked/DOC/KESTON/KESTON.TXT" && fail "KESTON.TXT holds overstrike or escapes"
grep -qF "keston $VERSION" "$WORK/unpacked/DOC/KESTON/KESTON.TXT" || fail "KESTON.TXT does not name version $VERSION"
grep -q 'MIT License' "$WORK/unpacked/DOC/KESTON/LICENSE.TXT" || fail "LICENSE.TXT is not the MIT licence"

# The LSM: framed by Begin3 and End, every field with a value.
tr -d '\r' <"$WORK/unpacked/APPINFO/$ID.LSM" >"$WORK/lsm.txt"
[ "$(head -n 1 "$WORK/lsm.txt")" = Begin3 ] && [ "$(tail -n 1 "$WORK/lsm.txt")" = End ] ||
    fail "$ID.LSM is not framed by Begin3 and End"
field() { sed -n "s/^$1: *//p" "$WORK/lsm.txt"; }
for name in Title Version Entered-date Description Summary Keywords Author Maintained-by Primary-site Platforms \
    Copying-policy; do
    [ -n "$(field "$name")" ] || fail "$ID.LSM has no $name"
done
[ "$(field Title)" = "$ID" ] || fail "$ID.LSM's Title is not the package ID $ID"
[ "$(field Version)" = "$VERSION" ] || fail "$ID.LSM does not name version $VERSION"
[ "$(field Entered-date)" = "$RELEASE_DATE" ] || fail "$ID.LSM's Entered-date is not the release date $RELEASE_DATE"
[ "$(field Copying-policy)" = MIT ] || fail "$ID.LSM's Copying-policy is not MIT"

[ "$failed" -eq 0 ] && echo "PASS $(basename "$ZIP") is a FreeDOS package of this build's KESTON.COM"
exit "$failed"
