# shellcheck shell=bash
# Sourced by the stick's BIOS tests: a QEMU PC with SeaBIOS whose text screen
# is the witness, read through the QEMU monitor, and whose keyboard takes
# keys through it. QEMU runs in WORK (set before): the monitor reads
# "4000 /path" as a division, so the screen files get names without a slash.
# The processor runs at a fixed 32 ns per instruction (-icount), so a busy
# host slows a boot down but does not change what DOS sees.
#
#   bios_start QEMU_OPTION...   starts the machine (with the monitor on pipes)
#   bios_wait_for LINE SECONDS  waits until a screen row is LINE; the rows are
#                               then in $WORK/screen.txt
#   bios_type TEXT              types TEXT and Enter (letters, digits, blank)
#   bios_stop                   powers the machine off and waits for QEMU
SCREEN_ADDRESS=0xb8000 # VGA mode 3: 25 rows of 80 cells, a character and an attribute byte each
SCREEN_BYTES=4000
SCREEN_COLUMNS=80
RTC_BASE=2001-02-03T10:00:00

bios_start() {
    rm -f "$WORK/monitor.in" "$WORK/monitor.out"
    mkfifo "$WORK/monitor.in" "$WORK/monitor.out"
    # Opened for reading and writing: that does not wait for QEMU to open it.
    exec 3<>"$WORK/monitor.in"
    (cd "$WORK" && exec qemu-system-i386 -M pc,accel=tcg -m 32 -nodefaults -vga std -display none \
        -icount shift=5,sleep=off -rtc base="$RTC_BASE",clock=vm -monitor pipe:monitor -no-reboot "$@" \
        2>"$WORK/qemu.log") &
    BIOS_QEMU=$!
    cat "$WORK/monitor.out" >"$WORK/monitor.log" 2>/dev/null &
    BIOS_READER=$!
    BIOS_SHOTS=0
    trap bios_stop EXIT
}

# The characters of the screen, one row a line, blanks at the end cut off.
bios_screen_text() {
    od -An -v -tu1 -w2 "$1" | awk '{ printf "%c", $1 }' | fold -w "$SCREEN_COLUMNS" | sed 's/ *$//'
    echo
}

bios_wait_for() {
    local line=$1 seconds=$2 start=$SECONDS shot
    while ((SECONDS - start < seconds)); do
        kill -0 "$BIOS_QEMU" 2>/dev/null || { echo "QEMU ended early:"; cat "$WORK/qemu.log"; return 1; }
        sleep 0.5
        shot=screen-$((BIOS_SHOTS++)).bin
        echo "pmemsave $SCREEN_ADDRESS $SCREEN_BYTES \"$shot\"" >&3
        sleep 0.2
        [ "$(stat -c %s "$WORK/$shot" 2>/dev/null || echo 0)" = "$SCREEN_BYTES" ] || continue
        bios_screen_text "$WORK/$shot" >"$WORK/screen.txt"
        rm -f "$WORK/$shot"
        grep -qxF -- "$line" "$WORK/screen.txt" && return 0
    done
    echo "no screen row \"$line\" within $seconds s; the screen:"
    sed '/^$/d' "$WORK/screen.txt" 2>/dev/null || true
    return 1
}

bios_type() {
    local text=$1 key i
    for ((i = 0; i < ${#text}; i++)); do
        key=${text:i:1}
        case "$key" in
            ' ') key=spc ;;
            [A-Z]) key=shift-${key,} ;;
        esac
        echo "sendkey $key" >&3
        sleep 0.1
    done
    echo "sendkey ret" >&3
}

bios_stop() {
    [ -n "${BIOS_QEMU:-}" ] || return 0
    local waited=0
    echo quit >&3 2>/dev/null || true
    while kill -0 "$BIOS_QEMU" 2>/dev/null && ((waited++ < 20)); do sleep 0.5; done
    kill "$BIOS_QEMU" 2>/dev/null || true
    wait "$BIOS_QEMU" 2>/dev/null || true
    kill "$BIOS_READER" 2>/dev/null || true
    wait "$BIOS_READER" 2>/dev/null || true
    exec 3>&-
    BIOS_QEMU=
}
