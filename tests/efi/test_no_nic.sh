#!/usr/bin/env bash
# KESTON.EFI in QEMU's PC without a supported adapter: the banner and the No
# NIC message byte for byte, the same bytes as KESTON.COM writes (CR LF line
# ends included), exit code 10 as the Shell's %lasterror%, with and without
# a command line (the command line is not looked at when there is no
# adapter), and no file written.
# usage: test_no_nic.sh EFI_BUILD_DIR EXPECTED_TOOL WORK_DIR
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 EFI_BUILD_DIR EXPECTED_TOOL WORK_DIR" >&2
    exit 2
fi
EFI_BUILD=$1
EXPECTED_TOOL=$2
WORK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
NO_ADAPTER_EXIT=10

rm -rf "$WORK"
mkdir -p "$WORK/volume"
cp "$EFI_BUILD/KESTON.EFI" "$WORK/volume/"
"$EXPECTED_TOOL" >"$WORK/expected.txt"

failed=0
run=0
for command_line in "KESTON.EFI" "KESTON.EFI -NIC=1 factory64.img addresses.txt"; do
    run=$((run + 1))
    started=$(date +%s)
    "$HERE/run_in_ovmf.sh" "$WORK/volume" "$WORK/run$run" "$command_line"
    echo "boot and run of '$command_line': $(($(date +%s) - started)) s"
    if ! cmp -s "$WORK/expected.txt" "$WORK/run$run/output.txt"; then
        echo "FAIL '$command_line': output differs from the expected bytes"
        echo "expected:"; od -c "$WORK/expected.txt"
        echo "seen:"; od -c "$WORK/run$run/output.txt"
        failed=1
    fi
    code=$(cat "$WORK/run$run/code.txt")
    if [ "$code" != "$NO_ADAPTER_EXIT" ]; then
        echo "FAIL '$command_line': exit code $code, expected $NO_ADAPTER_EXIT"
        failed=1
    fi
    written=$(cd "$WORK/run$run/volume" && ls | grep -v -x -e KESTON.EFI -e OUTPUT.TXT -e CODE.TXT -e startup.nsh || true)
    if [ -n "$written" ]; then
        echo "FAIL '$command_line': files written: $written"
        failed=1
    fi
    [ "$failed" -eq 0 ] && echo "PASS '$command_line': No NIC text byte for byte, exit code $code"
done
exit "$failed"
