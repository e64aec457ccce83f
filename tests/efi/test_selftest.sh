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
# shellcheck source=../support/check_helpers.sh
source "$HERE/../support/check_helpers.sh"
# shellcheck source=../support/selftest_checks.sh
source "$HERE/../support/selftest_checks.sh"

fresh_work_folder "$WORK"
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

check_selftest_report KTEST.EFI "$OUTPUT" "$WORK/run/code.txt"
grep -q $'^PASS timer: the 8254\'s channel 2 answers\r$' "$OUTPUT" || fail "the 8254 pauses were not checked"
grep -q $'^PASS timer: the calibrated counter is in use\r$' "$OUTPUT" || fail "the calibrated pauses were not checked"
[ "$(head -n 1 "$OUTPUT")" = $'PASS arguments: program name, then the words the Shell split at blanks\r' ] ||
    fail "console: the output does not start with the first check"
grep -q $'^console: before the clear\r$' "$OUTPUT" && grep -q $'^console: line\r$' "$OUTPUT" &&
    grep -q $'^ends\r$' "$OUTPUT" || fail "console: the text written around the clear is missing"
check_selftest_files "$FILES"
finish_checks "KTEST.EFI in QEMU on OVMF, output and files checked from the host"
