#!/usr/bin/env bash
# Configures and builds one firmware project (programs/keston-dos,
# programs/keston-efi) for the given controller IDs: for the main build,
# and for the tests that need a build for the IDs of a device QEMU has.
# usage: build_firmware.sh SOURCE_DIR BUILD_DIR GENERATOR VENDOR_ID DEVICE_ID [CMAKE_ARGUMENT...]
set -euo pipefail
if [ $# -lt 5 ]; then
    echo "usage: $0 SOURCE_DIR BUILD_DIR GENERATOR VENDOR_ID DEVICE_ID [CMAKE_ARGUMENT...]" >&2
    exit 2
fi
cmake -S "$1" -B "$2" -G "$3" -DKESTON_VENDOR_ID="$4" -DKESTON_DEVICE_ID="$5" "${@:6}" >/dev/null
cmake --build "$2" -j2
