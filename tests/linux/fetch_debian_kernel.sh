#!/usr/bin/env bash
# Fetches what the VM tests take from Debian into a cache folder, on the first
# run only: the kernel that Debian's linux-image-amd64 currently points to
# (its bzImage with the EFI stub, which SeaBIOS and OVMF both boot), two of
# its own modules (mii and the RTL8139C+ driver 8139cp, for QEMU's rtl8139),
# and the linux-headers package of the same version with the packages it
# builds with (its -common part and linux-kbuild), unpacked, so that a test
# builds a module for exactly that kernel. Everything comes with
# `apt-get download` and is unpacked with dpkg-deb; nothing is installed.
#
# usage: fetch_debian_kernel.sh CACHE_DIR
# The cache then holds:
#   vmlinuz, vmlinuz.package         the kernel and its package's name
#   modules/mii.ko, modules/8139cp.ko
#   headers/                         the unpacked headers packages; the kernel
#                                    build folder is headers/build (a link)
#   kernel.package                   written last: the cache is complete
# A cache made before the modules and headers were kept is completed with the
# kernel that Debian points to now.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 CACHE_DIR" >&2
    exit 2
fi
CACHE=$1
MODULE_PATHS=(kernel/drivers/net/mii.ko kernel/drivers/net/ethernet/realtek/8139cp.ko)

fail_setup() {
    echo "fetch_debian_kernel: $*" >&2
    exit 1
}

# The versioned package that Debian's linux-image-amd64 currently points to.
kernel_package() {
    apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ && !found { print $2; found = 1 }'
}

# What the headers package of a kernel package needs beside it: its -common
# part and the kbuild package (their names change with every version).
headers_companions() {
    apt-cache depends "$1" 2>/dev/null | awk '/Depends: linux-(headers-.*-common|kbuild-)/ { print $2 }'
}

current_package() {
    local package
    package=$(kernel_package)
    if [ -z "$package" ] && [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq >&2  # a fresh machine may have no package lists yet
        package=$(kernel_package)
    fi
    [ -n "$package" ] || fail_setup "cannot name the Debian kernel package (apt-get update first)"
    echo "$package"
}

# The Makefile of the headers' build folder includes its -common part by an
# absolute path under /usr/src: point it into the cache.
point_headers_into_cache() {
    local root=$1 build makefile
    build=$(find "$root/usr/src" -maxdepth 1 -name 'linux-headers-*' ! -name '*-common' -print -quit)
    [ -n "$build" ] || fail_setup "no linux-headers build folder in the package"
    makefile=$build/Makefile
    sed -i "s|^include /usr/src/|include $root/usr/src/|" "$makefile"
    ln -s "${build#"$root"/}" "$root/build"
}

fetch() {
    local package=$1 version headers download=$CACHE/download
    version=${package#linux-image-}
    headers=linux-headers-$version
    local companions
    companions=$(headers_companions "$headers")
    [ -n "$companions" ] || fail_setup "cannot name the packages $headers needs"
    rm -rf "$download"
    mkdir -p "$download/deb" "$download/headers/root" "$download/modules"
    # shellcheck disable=SC2086  # the companions are package names, one a word
    (cd "$download/deb" && apt-get download -q -o APT::Sandbox::User=root "$package" "$headers" $companions >&2)
    dpkg-deb --fsys-tarfile "$download/deb/${package}"_*.deb |
        tar -x -C "$download" --wildcards './boot/vmlinuz-*' "${MODULE_PATHS[@]/#/./lib/modules/$version/}"
    local module
    for module in "${MODULE_PATHS[@]}"; do
        mv "$download/lib/modules/$version/$module" "$download/modules/"
    done
    local deb
    for deb in "$download/deb/$headers"_*.deb; do dpkg-deb -x "$deb" "$download/headers/root"; done
    for deb in $companions; do dpkg-deb -x "$download/deb/$deb"_*.deb "$download/headers/root"; done
    rm -rf "$CACHE/headers" "$CACHE/modules" "$CACHE/kernel.package"
    mv "$download/headers/root" "$CACHE/headers"
    point_headers_into_cache "$(cd "$CACHE/headers" && pwd)"
    mv "$download/modules" "$CACHE/modules"
    mv "$download"/boot/vmlinuz-* "$CACHE/vmlinuz.partial"
    mv "$CACHE/vmlinuz.partial" "$CACHE/vmlinuz"
    echo "$package" >"$CACHE/vmlinuz.package"
    rm -rf "$download"
    echo "$package" >"$CACHE/kernel.package"
}

mkdir -p "$CACHE"
if [ -s "$CACHE/kernel.package" ] && [ -s "$CACHE/vmlinuz" ]; then
    exit 0
fi
if ! command -v dpkg-deb >/dev/null || ! command -v apt-get >/dev/null; then
    fail_setup "needs Debian's apt-get and dpkg-deb"
fi
fetch "$(current_package)"
echo "fetch_debian_kernel: $(cat "$CACHE/kernel.package") in $CACHE" >&2
