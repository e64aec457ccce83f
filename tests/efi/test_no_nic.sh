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
# shellcheck source=../support/check_helpers.sh
source "$HERE/../support/check_helpers.sh"
NO_ADAPTER_EXIT=10

fresh_work_folder "$WORK"
mkdir "$WORK/volume"
cp "$EFI_BUILD/KESTON.EFI" "$WORK/volume/"
"$EXPECTED_TOOL" >"$WORK/expected.txt"

run=0
for command_line in "KESTON.EFI" "KESTON.EFI -NIC=1 factory64.img addresses.txt"; do
    run=$((run + 1))
    started=$(date +%s)
    "$HERE/run_in_ovmf.sh" "$WORK/volume" "$WORK/run$run" "$command_line"
    echo "boot and run of '$command_line': $(($(date +%s) - started)) s"
    expect_same_bytes "'$command_line': output" "$WORK/expected.txt" "$WORK/run$run/output.txt"
    code=$(cat "$WORK/run$run/code.txt")
    [ "$code" = "$NO_ADAPTER_EXIT" ] || fail "'$command_line': exit code $code, expected $NO_ADAPTER_EXIT"
    written=$(cd "$WORK/run$run/volume" && ls -I KESTON.EFI -I OUTPUT.TXT -I CODE.TXT -I startup.nsh)
    [ -z "$written" ] || fail "'$command_line': files written: $written"
    [ "$failed" -eq 0 ] && echo "PASS '$command_line': No NIC text byte for byte, exit code $code"
done
exit "$failed"
