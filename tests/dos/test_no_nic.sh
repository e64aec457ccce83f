#!/usr/bin/env bash
# KESTON.COM in DOSBox, which emulates no supported adapter: the banner and
# the No NIC message byte for byte, CR LF line ends included, and exit code
# 10, with and without a command line (the command line is not looked at
# when there is no adapter).
# usage: test_no_nic.sh DOS_BUILD_DIR EXPECTED_TOOL WORK_DIR
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 DOS_BUILD_DIR EXPECTED_TOOL WORK_DIR" >&2
    exit 2
fi
DOS_BUILD=$1
EXPECTED_TOOL=$2
WORK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
NO_ADAPTER_EXIT=10

rm -rf "$WORK"
mkdir -p "$WORK/c"
cp "$DOS_BUILD/KESTON.COM" "$WORK/c/"
"$EXPECTED_TOOL" >"$WORK/expected.txt"

failed=0
for command_line in "KESTON.COM" "KESTON.COM -?"; do
    "$HERE/run_in_dosbox.sh" "$WORK/c" "$WORK/output.txt" "$WORK/code.txt" "$command_line"
    if ! cmp -s "$WORK/expected.txt" "$WORK/output.txt"; then
        echo "FAIL '$command_line': output differs from the expected bytes"
        echo "expected:"; od -c "$WORK/expected.txt"
        echo "seen:"; od -c "$WORK/output.txt"
        failed=1
    fi
    code=$(cat "$WORK/code.txt")
    if [ "$code" != "$NO_ADAPTER_EXIT" ]; then
        echo "FAIL '$command_line': exit code $code, expected $NO_ADAPTER_EXIT"
        failed=1
    fi
    [ "$failed" -eq 0 ] && echo "PASS '$command_line': No NIC text byte for byte, exit code $code"
done
exit "$failed"
