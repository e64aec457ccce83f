#!/usr/bin/env bash
# KTEST.EFI, the self-test of the UEFI runtime and platform backend, in QEMU
# on OVMF: every check it prints must pass and its exit code must be 0. From
# the host side this also checks what the program cannot see itself: the
# redirected output has CR LF line ends and nothing from the screen clear,
# and the files it writes through the platform, through the core's text
# writer and as the address log hold exactly the expected bytes.
# usage: test_selftest.sh EFI_BUILD_DIR WORK_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 EFI_BUILD_DIR WORK_DIR" >&2
    exit 2
fi
EFI_BUILD=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)

rm -rf "$WORK"
mkdir -p "$WORK/volume/DATA"
cp "$EFI_BUILD/KTEST.EFI" "$WORK/volume/"
printf 'IN\r\n' >"$WORK/volume/DATA/IN.TXT"
# The arguments are what the self-test expects: today's date (QEMU's clock
# starts from the host's in UTC), then words split by blanks.
started=$(date +%s)
"$HERE/run_in_ovmf.sh" "$WORK/volume" "$WORK/run" "KTEST.EFI DATE=$(date -u +%Y-%m-%d) alpha  Beta gamma"
echo "boot and run: $(($(date +%s) - started)) s"
OUTPUT=$WORK/run/output.txt
FILES=$WORK/run/volume
tr -d '\r' <"$OUTPUT"

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

code=$(cat "$WORK/run/code.txt")
[ "$code" = 0 ] || fail "KTEST.EFI exit code $code, expected 0"
grep -q $'^KTEST: all checks passed\r$' "$OUTPUT" || fail "KTEST.EFI did not report all checks passed"
grep -q '^FAIL' "$OUTPUT" && fail "KTEST.EFI reported failed checks"
grep -q $'^PASS timer: the 8254\'s channel 2 answers\r$' "$OUTPUT" || fail "the 8254 pauses were not checked"
grep -q $'^PASS timer: the calibrated counter is in use\r$' "$OUTPUT" || fail "the calibrated pauses were not checked"
if LC_ALL=C grep -q $'[^\r]$' "$OUTPUT" || [ "$(head -c 1 "$OUTPUT")" = $'\n' ]; then
    fail "console: a line of the output does not end with CR LF"
fi
[ "$(head -n 1 "$OUTPUT")" = $'PASS arguments: program name, then the words the Shell split at blanks\r' ] ||
    fail "console: the output does not start with the first check"
grep -q $'^console: before the clear\r$' "$OUTPUT" && grep -q $'^console: line\r$' "$OUTPUT" &&
    grep -q $'^ends\r$' "$OUTPUT" || fail "console: the text written around the clear is missing"
printf 'LINE ONE\r\nLINE TWO\r\n\x1a' | cmp -s - "$FILES/KTEST.TXT" ||
    fail "files: KTEST.TXT on the host does not hold the bytes written"
printf 'FIRST LINE\r\nSECOND\r\nNUMBER 42\r\n' | cmp -s - "$FILES/KTEXT.TXT" ||
    fail "text files: KTEXT.TXT on the host does not hold CR LF lines"
[ -f "$FILES/KTESTNEW.TXT" ] && [ ! -s "$FILES/KTESTNEW.TXT" ] ||
    fail "files: KTESTNEW.TXT on the host is missing or not empty"
# The address log's files: the log put back from its backup, the file planted
# under the first temporary name as it was, no backup or temporary left.
log=$(find "$FILES" -maxdepth 1 -iname EELOG.DAT)
planted=$(find "$FILES" -maxdepth 1 -iname 'EELOG.$0')
[ -n "$log" ] && printf 'KEPT\r\n' | cmp -s - "$log" || fail "address log: EELOG.DAT on the host is not the log put back"
[ -n "$planted" ] && printf 'THEIRS\r\n' | cmp -s - "$planted" || fail "address log: EELOG.\$0 was changed"
[ -z "$(find "$FILES" -maxdepth 1 \( -iname 'EELOG.$BK' -o -iname 'EELOG.$1' \))" ] ||
    fail "address log: a backup or temporary was left behind"
[ "$failed" -eq 0 ] && echo "PASS KTEST.EFI in QEMU on OVMF, output and files checked from the host"
exit "$failed"
