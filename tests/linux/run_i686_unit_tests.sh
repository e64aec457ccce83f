#!/usr/bin/env bash
# Builds unit tests in the 32-bit (i686) build and runs them on this machine
# under QEMU's user-mode emulator as a Pentium II: the core and the hosted and
# Linux backends as the 32-bit keston has them, with 32-bit sizes and without
# SSE. None of these tests touches real hardware.
# usage: run_i686_unit_tests.sh I686_BUILD_DIR QEMU_I386 TEST_PROGRAM...
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 I686_BUILD_DIR QEMU_I386 TEST_PROGRAM..." >&2
    exit 2
fi
build=$1
qemu=$2
shift 2
cmake --build "$build" -j2 --target "$@"
failed=()
for program in "$@"; do
    path=$(find "$build/tests" -type f -name "$program" -perm -u+x -print -quit)
    if [ -z "$path" ]; then
        echo "i686 tests: $program was not built" >&2
        failed+=("$program")
        continue
    fi
    echo "== $program (i686, Pentium II)"
    "$qemu" -cpu pentium2 "$path" --gtest_brief=1 || failed+=("$program")
done
if ((${#failed[@]})); then
    echo "i686 tests: failed: ${failed[*]}"
    exit 1
fi
echo "i686 tests: all $# programs passed"
