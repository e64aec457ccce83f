#!/usr/bin/env bash
# Boots the boot disk keston-VERSION-boot.img in QEMU as a technician would boot it on a bench PC
# without adapters, and reads the text screen: FreeDOS starts, AUTOEXEC.BAT
# runs KESTON.COM, whose banner and No NIC message appear line by line as
# KESTON.COM writes them, and the DOS prompt is left for the technician.
# usage: test_boot_disk.sh IMAGE EXPECTED_TOOL WORK_DIR
#   EXPECTED_TOOL prints what KESTON.COM writes when there is no adapter
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 IMAGE EXPECTED_TOOL WORK_DIR" >&2
    exit 2
fi
# shellcheck source=../support/qemu_machine.sh
source "$(dirname "$0")/../support/qemu_machine.sh"
# shellcheck source=../support/check_helpers.sh
source "$(dirname "$0")/../support/check_helpers.sh"
IMAGE=$1
EXPECTED_TOOL=$2
WORK=$3
TIMEOUT_SECONDS=${KESTON_QEMU_TIMEOUT:-120}
PROMPT='A:\>'
# The text screen of VGA mode 3: 25 rows of 80 cells, a character byte and
# an attribute byte each.
TEXT_SCREEN=0xb8000
SCREEN_BYTES=4000
COLUMNS=80

fresh_work_folder "$WORK"
"$EXPECTED_TOOL" | tr -d '\r' | grep -v '^$' >"$WORK/expected.txt"

# The QEMU monitor on a pair of named pipes: commands in, answers out. QEMU
# runs in the work folder: the monitor reads "4000 /path" as a division, so
# the screen files get names without a slash. The command pipe is opened for
# reading and writing, which does not wait for QEMU to open it.
need_commands "install the Debian package qemu-system-x86" qemu-system-i386
IMAGE=$(cd "$(dirname "$IMAGE")" && pwd)/$(basename "$IMAGE")
mkfifo "$WORK/monitor.in" "$WORK/monitor.out"
cd "$WORK"
exec 3<>monitor.in
qemu-system-i386 "${QEMU_PC[@]}" -m 32 -vga std -drive if=floppy,format=raw,file="$IMAGE",readonly=on -boot a \
    -icount shift=5,sleep=off -monitor pipe:monitor 2>qemu.log &
qemu=$!
cat monitor.out >monitor.log 2>/dev/null &
reader=$!
trap 'echo quit >&3 2>/dev/null || true; sleep 1; kill $qemu $reader 2>/dev/null || true; wait 2>/dev/null || true' EXIT

# The characters of the screen, one row a line, blanks at the end cut off.
screen_text() {
    od -An -v -tu1 -w2 "$1" | awk '{ printf "%c", $1 }' | fold -w "$COLUMNS" | sed 's/ *$//'
}

start=$SECONDS
shown=""
for ((n = 0; SECONDS - start < TIMEOUT_SECONDS; n++)); do
    kill -0 "$qemu" 2>/dev/null || { echo "FAIL QEMU ended early:"; cat qemu.log; exit 1; }
    sleep 0.5
    echo "pmemsave $TEXT_SCREEN $SCREEN_BYTES screen-$n.bin" >&3
    sleep 0.2
    [ "$(stat -c %s "$WORK/screen-$n.bin" 2>/dev/null || echo 0)" = "$SCREEN_BYTES" ] || continue
    screen_text "$WORK/screen-$n.bin" >"$WORK/screen.txt"
    if grep -qxF "$PROMPT" "$WORK/screen.txt"; then
        shown=yes
        break
    fi
done
echo "screen after about $((SECONDS - start)) s:"
sed '/^$/d' "$WORK/screen.txt" 2>/dev/null || true
[ -n "$shown" ] || { echo "FAIL no DOS prompt within ${TIMEOUT_SECONDS} s"; exit 1; }

# Every line KESTON.COM writes is on the screen, in order, above the prompt.
grep -vxF '' "$WORK/screen.txt" >"$WORK/lines.txt"
while IFS= read -r line; do
    at=$(grep -nxF -- "$line" "$WORK/lines.txt" | head -n 1 | cut -d: -f1 || true)
    if [ -z "$at" ]; then
        fail "the screen lacks the line: $line"
    else
        tail -n +"$((at + 1))" "$WORK/lines.txt" >"$WORK/rest.txt"
        mv "$WORK/rest.txt" "$WORK/lines.txt"
    fi
done <"$WORK/expected.txt"
grep -qxF "$PROMPT" "$WORK/lines.txt" || fail "the prompt is not below KESTON.COM's lines"
finish_checks "the boot disk boots FreeDOS, runs KESTON.COM and leaves the prompt"
