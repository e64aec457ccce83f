#!/usr/bin/env bash
# An RPM package of the release as a distribution and a technician meet it:
# rpmlint finds no error or warning beyond those packaging/rpm/rpmlint.toml
# filters with their reasons; it names its version, release and processor,
# marks the licence as such, carries a changelog entry of this release and
# requires nothing but rpm's own features; it holds the files of the Debian
# package of its processor (paths, modes, owners, bytes, so the manual pages
# compressed the same way), Debian's own copyright, changelog and lintian
# files aside. rpm -i --root installs it into an empty folder (without
# --nodeps: the static programs need nothing); keston --version answers from
# there (the 32-bit one through RUNNER, such as qemu-i386 as a Pentium II),
# and the installed keston-sim does the README's main job with the installed
# examples. rpm -e --root takes every file away again.
# usage: test_rpm.sh RPM DEB VERSION RELEASE SOURCE_DIR WORK_DIR [RUNNER...]
set -euo pipefail
if [ $# -lt 6 ]; then
    echo "usage: $0 RPM DEB VERSION RELEASE SOURCE_DIR WORK_DIR [RUNNER...]" >&2
    exit 2
fi
RPM=$1
DEB=$2
VERSION=$3
RELEASE=$4
SOURCE=$5
source "$(dirname "$0")/../support/check_helpers.sh"
source "$(dirname "$0")/linux_checks.sh"
fresh_work_folder "$6"
shift 6
RUNNER=("$@")

for tool in rpm rpmlint; do
    command -v "$tool" >/dev/null || { echo "FAIL $tool is missing: install the Debian packages rpm and rpmlint"; exit 1; }
done
for package in "$RPM" "$DEB"; do
    [ -f "$package" ] || { echo "FAIL there is no $package: build the target release first"; exit 1; }
done
# rpm reads ~/.rpmmacros: only its own settings count here.
export HOME=$WORK/home
mkdir "$HOME"
ARCH=${RPM%.rpm}
ARCH=${ARCH##*.}
echo "package: $(basename "$RPM"), $(stat -c %s "$RPM") bytes"
[ "$(rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{ARCH} %{LICENSE}' "$RPM")" = "keston $VERSION $RELEASE $ARCH MIT" ] ||
    fail "the package is not keston $VERSION-$RELEASE for $ARCH under the MIT licence"

# rpmlint's exit code only counts errors: no message may remain at all.
rpmlint -c "$SOURCE/packaging/rpm/rpmlint.toml" "$RPM" >"$WORK/rpmlint.txt" 2>&1 || true
if grep -q ': [EW]: ' "$WORK/rpmlint.txt" || ! grep -q ' 0 errors, 0 warnings' "$WORK/rpmlint.txt"; then
    fail "rpmlint reports errors or warnings:"
    cat "$WORK/rpmlint.txt"
else
    echo "rpmlint: no error or warning"
fi

# Only rpm's own features: the programs are static.
rpm -qp --requires "$RPM" >"$WORK/requires.txt"
grep -v '^rpmlib(' "$WORK/requires.txt" >"$WORK/needs.txt" && fail "the package requires: $(cat "$WORK/needs.txt")"
[ "$(rpm -qp --licensefiles "$RPM")" = /usr/share/licenses/keston/LICENSE ] ||
    fail "the package does not mark /usr/share/licenses/keston/LICENSE as its licence"
head -n 1 <<<"$(rpm -qp --changelog "$RPM")" >"$WORK/changelog.txt"
grep -q "^\* .* - $VERSION-$RELEASE\$" "$WORK/changelog.txt" ||
    fail "the changelog's top entry is not for $VERSION-$RELEASE: $(cat "$WORK/changelog.txt")"
rpm -qp --docfiles "$RPM" >"$WORK/docfiles.txt"
for file in /usr/share/doc/keston/README.md /usr/share/doc/keston/examples/addresses.txt /usr/share/man/man1/keston.1.gz; do
    grep -qx "$file" "$WORK/docfiles.txt" || fail "the package does not mark $file as documentation"
done

# The same files as the Debian package, its own directories owned.
deb_payload "$DEB" >"$WORK/deb_files.txt"
rpm -qp --qf '[%{FILEMODES:perms} %{FILEUSERNAME}/%{FILEGROUPNAME} %{FILENAMES}\n]' "$RPM" >"$WORK/rpm_list.txt"
awk '$1 ~ /^-/' "$WORK/rpm_list.txt" | grep -v -x '.* /usr/share/licenses/keston/LICENSE' | LC_ALL=C sort -k 3 \
    >"$WORK/rpm_files.txt"
for folder in /usr/share/doc/keston /usr/share/doc/keston/examples /usr/share/licenses/keston; do
    grep -qx "drwxr-xr-x root/root $folder" "$WORK/rpm_list.txt" || fail "the package does not own the folder $folder"
done
grep -q -e ' /usr/bin$' -e ' /usr/share/man/man1$' "$WORK/rpm_list.txt" && fail "the package owns the system's folders"

# Installed into an empty root, run there, erased again.
ROOT=$WORK/root
mkdir "$ROOT"
rpm --root "$ROOT" --dbpath /var/lib/rpm -i "$RPM" >"$WORK/install.txt" 2>&1 ||
    { cat "$WORK/install.txt"; echo "FAIL rpm -i --root does not install the package"; exit 1; }
dpkg -x "$DEB" "$WORK/deb"
expect_same_payload "the RPM package" "$WORK/deb_files.txt" "$WORK/rpm_files.txt" "$WORK/deb" "$ROOT"
cmp -s "$SOURCE/LICENSE" "$ROOT/usr/share/licenses/keston/LICENSE" || fail "the installed licence is not LICENSE"
for program in "$ROOT"/usr/bin/*; do
    expect_static_program "$program" "$ARCH"
done
expect_version_answer "$ROOT/usr/bin/keston" "keston $VERSION" "${RUNNER[@]}"
if [ "$ARCH" = x86_64 ]; then
    expect_main_job "$ROOT/usr/bin/keston-sim" "$ROOT/usr/share/doc/keston"
fi

rpm --root "$ROOT" --dbpath /var/lib/rpm -e keston >"$WORK/erase.txt" 2>&1 ||
    { cat "$WORK/erase.txt"; fail "rpm -e --root does not erase the package"; }
# Left: rpm's database and the system's empty folders the files were in.
find "$ROOT" -path "$ROOT/var/lib/rpm" -prune -o ! -type d -print >"$WORK/left.txt"
[ -s "$WORK/left.txt" ] && fail "rpm -e leaves files behind: $(cat "$WORK/left.txt")"
for folder in /usr/share/doc/keston /usr/share/licenses/keston; do
    [ -e "$ROOT$folder" ] && fail "rpm -e leaves $folder behind"
done

finish_checks "$(basename "$RPM") passes rpmlint, holds the Debian package's files, installs, runs and erases"
