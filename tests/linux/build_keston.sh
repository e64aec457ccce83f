#!/usr/bin/env bash
# Configures and builds keston and keston-scan alone, in a build of their own:
# the VM test's builds that differ from the main one (the IDs of a device
# that QEMU has, another processor). KESTON_BUILD_TARGETS, when set, names
# the targets instead (keston-sim for the IDs of that device, say).
# usage: build_keston.sh SOURCE_DIR BUILD_DIR GENERATOR [CMAKE_ARGUMENT...]
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 SOURCE_DIR BUILD_DIR GENERATOR [CMAKE_ARGUMENT...]" >&2
    exit 2
fi
source_dir=$1
build_dir=$2
generator=$3
shift 3
cmake -S "$source_dir" -B "$build_dir" -G "$generator" -DKESTON_TESTS=OFF -DKESTON_BENCHMARKS=OFF -DKESTON_I686=OFF \
    "$@" >/dev/null
# shellcheck disable=SC2086 # the targets are separate words
cmake --build "$build_dir" -j2 --target ${KESTON_BUILD_TARGETS:-keston keston-scan}
