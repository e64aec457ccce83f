#!/usr/bin/env bash
# Runs one DOS command line in DOSBox, headless, and keeps what a test needs:
# the command's standard output, redirected to a file by DOSBox's shell, and
# its exit code, which DOS knows only as ERRORLEVEL and which a chain of
# IF ERRORLEVEL tests writes to another file.
#
# usage: run_in_dosbox.sh FOLDER OUTPUT_FILE CODE_FILE COMMAND_LINE
#   FOLDER      host folder that becomes drive C: and the current directory
#   OUTPUT_FILE where the command's standard output ends up (host path)
#   CODE_FILE   where its exit code ends up, as a decimal number (host path)
#
# DOSBox 0.74 (Debian's dosbox) has no option to run without a window and no
# -noconsole outside Windows; SDL's dummy video and audio drivers stand in for
# a display and a sound card, and DOSBox ends with the "exit" that closes the
# generated [autoexec]. A program that hangs is stopped by the timeout.
set -euo pipefail
# shellcheck source=../support/qemu_machine.sh
source "$(dirname "$0")/../support/qemu_machine.sh"

TIMEOUT_SECONDS=${KESTON_DOSBOX_TIMEOUT:-120}
MAX_EXIT_CODE=255

if [ $# -ne 4 ]; then
    echo "usage: $0 FOLDER OUTPUT_FILE CODE_FILE COMMAND_LINE" >&2
    exit 2
fi
FOLDER=$(cd "$1" && pwd)
OUTPUT_FILE=$2
CODE_FILE=$3
COMMAND_LINE=$4

need_commands "install the Debian package dosbox" dosbox

# The session folder becomes drive D: and takes the output, the exit code
# and the batch file that finds it, so that C: holds only what the command
# makes.
SESSION=$(mktemp -d)
trap 'rm -rf "$SESSION"' EXIT
DOS_OUTPUT=OUTPUT.TXT
DOS_CODE=CODE.TXT
DOS_CHAIN=CODE.BAT

# ERRORLEVEL n is true for every exit code of n or more: the code is the n
# for which ERRORLEVEL n holds and ERRORLEVEL n+1 does not. The shell opens
# a line's redirection before it looks at the IF, also when the IF is false,
# so the lines append (">>"): a ">" would empty the file on every line.
errorlevel_chain() {
    local n
    for ((n = 0; n < MAX_EXIT_CODE; n++)); do
        printf 'IF ERRORLEVEL %d IF NOT ERRORLEVEL %d ECHO %d >> D:\\%s\r\n' "$n" $((n + 1)) "$n" "$DOS_CODE"
    done
    printf 'IF ERRORLEVEL %d ECHO %d >> D:\\%s\r\n' "$MAX_EXIT_CODE" "$MAX_EXIT_CODE" "$DOS_CODE"
}
# DOSBox's [autoexec] holds only a few KiB, too little for the chain.
errorlevel_chain >"$SESSION/$DOS_CHAIN"

# A plain machine: no sound devices, no EMS (whose emulation may run DOS in
# the processor's virtual real mode, where the program's mode switch is not allowed), no XMS
# (so that nothing depends on A20 and the self-test may switch it off), the
# normal interpreting core, a fixed speed so that runs take the same time.
cat > "$SESSION/keston.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cputype=auto
cycles=fixed 20000
[mixer]
nosound=true
[midi]
mpu401=none
mididevice=none
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
serial3=disabled
serial4=disabled
[dos]
xms=false
ems=false
umb=false
[autoexec]
mount c "$FOLDER"
mount d "$SESSION"
c:
$COMMAND_LINE > D:\\$DOS_OUTPUT
CALL D:\\$DOS_CHAIN
exit
CONF

# HOME keeps DOSBox's own settings file out of the user's home.
export HOME="$SESSION" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
machine_run 0 "$TIMEOUT_SECONDS" "$SESSION/dosbox.log" "$SESSION/dosbox.log" dosbox -conf "$SESSION/keston.conf"
if [ ! -f "$SESSION/$DOS_OUTPUT" ] || [ ! -f "$SESSION/$DOS_CODE" ]; then
    machine_gave_up "dosbox ran, but the command left no output or exit code; its log:" "$SESSION/dosbox.log"
fi
cp "$SESSION/$DOS_OUTPUT" "$OUTPUT_FILE"
tr -d ' \r\n' <"$SESSION/$DOS_CODE" >"$CODE_FILE"
