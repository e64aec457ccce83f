#!/usr/bin/env bash
# Writes the time every download's files carry, as seconds since 1970
# (SOURCE_DATE_EPOCH): the environment's SOURCE_DATE_EPOCH when it is set,
# otherwise the time of the source tree's last commit, otherwise (a tree
# without git, such as an unpacked archive) the release date at midnight UTC.
# The file is only rewritten when the time changes, so that the downloads are
# only made again when it does.
# usage: source_date_epoch.sh OUTPUT_FILE SOURCE_DIR RELEASE_DATE
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 OUTPUT_FILE SOURCE_DIR RELEASE_DATE" >&2
    exit 2
fi
OUTPUT=$1
SOURCE=$(cd "$2" && pwd -P)  # as git names it: no symbolic links
RELEASE_DATE=$3

epoch=${SOURCE_DATE_EPOCH:-}
# Only the tree's own history: an unpacked archive inside some other
# checkout must not take that checkout's last commit.
if [ -z "$epoch" ] && command -v git >/dev/null &&
    [ "$(git -C "$SOURCE" rev-parse --show-toplevel 2>/dev/null)" = "$SOURCE" ]; then
    epoch=$(git -C "$SOURCE" log -1 --format=%ct 2>/dev/null || true)
fi
if [ -z "$epoch" ]; then
    epoch=$(date -u -d "$RELEASE_DATE" +%s)
fi
[[ "$epoch" =~ ^[0-9]+$ ]] || { echo "$0: SOURCE_DATE_EPOCH '$epoch' is not a number of seconds" >&2; exit 1; }
echo "$epoch" >"$OUTPUT.new"
if cmp -s "$OUTPUT.new" "$OUTPUT"; then rm "$OUTPUT.new"; else mv "$OUTPUT.new" "$OUTPUT"; fi
