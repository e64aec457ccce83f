#!/usr/bin/env bash
# Configures and builds the DOS programs (KESTON.COM, KTEST.COM, LONGLINE.COM)
# from the programs/keston-dos project for other controller IDs than the main
# build's, for example those of a device QEMU has.
# usage: build_dos.sh DOS_SOURCE_DIR BUILD_DIR GENERATOR VENDOR_ID DEVICE_ID
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 DOS_SOURCE_DIR BUILD_DIR GENERATOR VENDOR_ID DEVICE_ID" >&2
    exit 2
fi
cmake -S "$1" -B "$2" -G "$3" -DKESTON_VENDOR_ID="$4" -DKESTON_DEVICE_ID="$5" >/dev/null
cmake --build "$2" -j2
