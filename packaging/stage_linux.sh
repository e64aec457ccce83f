#!/usr/bin/env bash
# Installs what one or more CMake builds install into a new folder, under
# usr/, finished as every Linux download holds it (the Debian package, the
# RPM package, the tarball): executables stripped of symbols, .comment and
# .note, as Debian's dh_strip does; manual pages compressed with gzip -9n;
# directories and programs 755, other files 644, whatever the umask of the
# build. Every program must be static: the downloads name no libraries, so
# that they install on any distribution as they are.
# usage: stage_linux.sh STAGE_DIR INSTALL...
#   INSTALL  BUILD_DIR or BUILD_DIR:COMPONENT, installed under /usr
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 STAGE_DIR INSTALL..." >&2
    exit 2
fi
STAGE=$1
shift
for tool in strip file readelf; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; install the Debian packages binutils and file" >&2; exit 1; }
done

rm -rf "$STAGE"
mkdir -p "$STAGE"
for install in "$@"; do
    build=${install%%:*}
    component=()
    [ "$build" = "$install" ] || component=(--component "${install#*:}")
    DESTDIR=$STAGE cmake --install "$build" --prefix /usr "${component[@]}" >/dev/null
done

executables=()
while IFS= read -r -d '' program; do
    grep -q '^ELF' <<<"$(file -b "$program")" || continue
    if grep -q INTERP <<<"$(readelf -l "$program")"; then
        echo "$0: ${program#"$STAGE"/} is linked dynamically; the Linux downloads hold static programs only" >&2
        exit 1
    fi
    strip --remove-section=.comment --remove-section=.note "$program"
    executables+=("$program")
done < <(find "$STAGE/usr/bin" -type f -print0 | sort -z)
find "$STAGE/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +

find "$STAGE" -type d -exec chmod 0755 {} +
find "$STAGE" -type f -exec chmod 0644 {} +
for executable in "${executables[@]}"; do chmod 0755 "$executable"; done
