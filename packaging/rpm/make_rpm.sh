#!/usr/bin/env bash
# Makes the RPM package keston-VERSION-RELEASE.ARCH.rpm with rpmbuild
# (Debian's package rpm) from keston.spec beside this script and the files
# staged for every Linux download (stage_linux.sh). The package's %changelog
# entries are made from packaging/changelog, newest first. rpmbuild runs
# with a home of its own, so that no ~/.rpmmacros of whoever builds changes
# the package; SOURCE_DATE_EPOCH dates it.
# usage: make_rpm.sh ARCH VERSION RELEASE OUTPUT_DIR EPOCH_FILE SOURCE_DIR STAGE_DIR
#   ARCH        the RPM architecture (x86_64, i686)
#   EPOCH_FILE  holds SOURCE_DATE_EPOCH (see source_date_epoch.sh)
#   STAGE_DIR   the staged files, usr/ in it
set -euo pipefail
if [ $# -ne 7 ]; then
    echo "usage: $0 ARCH VERSION RELEASE OUTPUT_DIR EPOCH_FILE SOURCE_DIR STAGE_DIR" >&2
    exit 2
fi
ARCH=$1
VERSION=$2
RELEASE=$3
OUTPUT_DIR=$4
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(cat "$5")
SOURCE=$(cd "$6" && pwd)
STAGED=$(cd "$7" && pwd)
command -v rpmbuild >/dev/null || { echo "rpmbuild is missing; install the Debian package rpm" >&2; exit 1; }

TOP=$(mktemp -d)
trap 'rm -rf "$TOP"' EXIT
mkdir "$TOP/home" "$TOP/SPECS"

# A Debian changelog entry ("keston (3.19) ...", "  * " items, " -- Name
# <address>  Thu, 17 Dec 2026 00:00:00 +0000") as an RPM one ("* Thu Dec 17
# 2026 Name <address> - 3.19-1", "- " items); the top entry is this
# release, each earlier version was packaged once. A % is written %% for
# rpmbuild's macro expansion.
rpm_changelog() {
    awk -v release="$RELEASE" '
        /^keston \(/ { version = substr($2, 2, length($2) - 2); items = ""; next }
        { gsub(/%/, "%%") }
        /^  \* / { items = items "- " substr($0, 5) "\n"; next }
        /^    / { items = items "  " substr($0, 5) "\n"; next }
        /^ -- / {
            who = $0; sub(/^ -- /, "", who); sub(/>  .*/, ">", who)
            when = $0; sub(/.*>  /, "", when); split(when, date, " ")
            printf "%s* %s %s %s %s %s - %s-%s\n%s", (entries++ ? "\n" : ""), substr(date[1], 1, 3), date[3],
                date[2], date[4], who, version, (entries == 1 ? release : 1), items
        }' "$SOURCE/packaging/changelog"
}
{
    cat "$SOURCE/packaging/rpm/keston.spec"
    rpm_changelog
} >"$TOP/SPECS/keston.spec"

HOME=$TOP/home rpmbuild -bb --quiet --target "$ARCH-linux" \
    --define "_topdir $TOP" \
    --define "keston_version $VERSION" \
    --define "keston_release $RELEASE" \
    --define "keston_source $SOURCE" \
    --define "keston_stage $STAGED" \
    "$TOP/SPECS/keston.spec" >"$TOP/rpmbuild.log" 2>&1 || { cat "$TOP/rpmbuild.log" >&2; exit 1; }

RPM=keston-$VERSION-$RELEASE.$ARCH.rpm
mkdir -p "$OUTPUT_DIR"
cp "$TOP/RPMS/$ARCH/$RPM" "$OUTPUT_DIR/$RPM.new"
mv "$OUTPUT_DIR/$RPM.new" "$OUTPUT_DIR/$RPM"
