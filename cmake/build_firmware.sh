#!/usr/bin/env bash
# Configures and builds the UEFI programs (KESTON.EFI and KTEST.EFI) from the
# programs/keston-efi project with clang, for the given controller IDs: for
# the main build, and for the test that needs a build for other IDs.
# usage: build_efi.sh EFI_SOURCE_DIR BUILD_DIR GENERATOR VENDOR_ID DEVICE_ID [CMAKE_ARGUMENT...]
set -euo pipefail
if [ $# -lt 5 ]; then
    echo "usage: $0 EFI_SOURCE_DIR BUILD_DIR GENERATOR VENDOR_ID DEVICE_ID [CMAKE_ARGUMENT...]" >&2
    exit 2
fi
cmake -S "$1" -B "$2" -G "$3" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKESTON_VENDOR_ID="$4" -DKESTON_DEVICE_ID="$5" "${@:6}" >/dev/null
cmake --build "$2" -j2
