#!/usr/bin/env bash
# Configures and builds some programs alone, in a build of their own: the VM
# tests' builds that differ from the main one (the IDs of a device that QEMU
# has, another processor).
# usage: build_keston.sh SOURCE_DIR BUILD_DIR GENERATOR TARGETS [CMAKE_ARGUMENT...]
#   TARGETS  the programs, separated by commas: keston,keston-scan
set -euo pipefail
if [ $# -lt 4 ]; then
    echo "usage: $0 SOURCE_DIR BUILD_DIR GENERATOR TARGETS [CMAKE_ARGUMENT...]" >&2
    exit 2
fi
source_dir=$1
build_dir=$2
generator=$3
IFS=, read -r -a targets <<<"$4"
shift 4
cmake -S "$source_dir" -B "$build_dir" -G "$generator" -DKESTON_TESTS=OFF -DKESTON_BENCHMARKS=OFF -DKESTON_I686=OFF \
    "$@" >/dev/null
cmake --build "$build_dir" -j2 --target "${targets[@]}"
