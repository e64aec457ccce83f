#!/usr/bin/env bash
# Makes KESTON.ZIP, the FreeDOS package of KESTON.COM: FreeDOS's package
# tools take the package ID from the file name and read APPINFO\ID.LSM. The
# same files always give the same bytes: entries in name order, every file
# dated SOURCE_DATE_EPOCH (in UTC: a zip stores local time), mode 644, and
# no Unix extra fields (owner, group, times of the build machine).
# usage: make_dos_zip.sh OUTPUT_ZIP EPOCH_FILE ENTRY=FILE...
#   ENTRY  the name in the zip, such as BIN/KESTON.COM
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 OUTPUT_ZIP EPOCH_FILE ENTRY=FILE..." >&2
    exit 2
fi
OUTPUT=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
EPOCH=$(cat "$2")
shift 2
command -v zip >/dev/null || { echo "zip is missing; install the Debian package zip" >&2; exit 1; }

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
entries=()
for pair in "$@"; do
    entry=${pair%%=*}
    mkdir -p "$STAGE/$(dirname "$entry")"
    cp "${pair#*=}" "$STAGE/$entry"
    chmod 0644 "$STAGE/$entry"
    touch -d "@$EPOCH" "$STAGE/$entry"
    entries+=("$entry")
done
rm -f "$OUTPUT.new"
(cd "$STAGE" && printf '%s\n' "${entries[@]}" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$OUTPUT.new" -@)
mv "$OUTPUT.new" "$OUTPUT"
