#!/usr/bin/env bash
# Puts the downloads into one new folder with SHA256SUMS over them, in name
# order, as `sha256sum -c SHA256SUMS` checks them there.
# usage: make_release.sh RELEASE_DIR FILE...
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 RELEASE_DIR FILE..." >&2
    exit 2
fi
RELEASE=$1
shift
rm -rf "$RELEASE"
mkdir -p "$RELEASE"
cp "$@" "$RELEASE/"
mapfile -t names < <(cd "$RELEASE" && LC_ALL=C ls)
sums=$(cd "$RELEASE" && sha256sum -- "${names[@]}")
echo "$sums" >"$RELEASE/SHA256SUMS"
