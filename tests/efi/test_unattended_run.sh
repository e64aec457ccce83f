#!/usr/bin/env bash
# KESTON.EFI as a USB stick's boot program with KESTON.CMD in the stick's
# root, as a production line prepares it: the run the file names starts
# when the firmware starts the program, with no key pressed, writes what
# the same run writes in the Shell (against QEMU's "edu" device, listed as
# adapter 1 by the build for its IDs), does its file work in the stick's
# root (the address log's backup becomes the log again), and is followed
# by "Exit code 5: FAIL" and the line that waits for a key, which returns
# to the firmware. The file is DOS text with the program's name in front.
# Then a KESTON.CMD whose first line asks for nothing (blank, a second line
# after it): it is refused with its own line and "Exit code 3: FAIL", never
# run as a plain listing that passes.
# usage: test_unattended_run.sh EFI_BUILD_DIR WORK_DIR
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=stick_machine.sh
. "$HERE/stick_machine.sh"
stick_test_arguments "$@"

RUN_LINE='-NIC=1 -A LIST.TXT'
RESULT_LINE='Exit code 5: FAIL'
WAIT_LINE='Press a key to return to the firmware.'
EDU=(-device "edu,addr=0x5")

stick_run_files

started=$SECONDS
"$HERE/run_in_ovmf.sh" "$WORK/files" "$WORK/shell" "KESTON.EFI $RUN_LINE" "${EDU[@]}"
echo "boot into the Shell: $((SECONDS - started)) s"

rm "$WORK/files/KESTON.EFI"
printf 'keston %s\r\n\x1a' "$RUN_LINE" >"$WORK/files/KESTON.CMD"
started=$SECONDS
STICK_PROGRAM=$EFI_BUILD/KESTON.EFI
stick_start "$WORK/files" "$WORK/unattended" "${EDU[@]}"
stick_wait_for "$WAIT_LINE" 1
echo "boot and unattended run: $((SECONDS - started)) s"
stick_type 'x'
stick_wait_for 'BdsDxe: loading' 2
stick_stop

stick_run_bytes "$RESULT_LINE" "$WAIT_LINE" "$WORK/run.txt" || fail "the console does not show the run and its result"
expect_same_bytes "the unattended run against the Shell's run" "$WORK/shell/output.txt" "$WORK/run.txt"
# grep -q stops reading at the first match: it reads a finished text, so
# that no pipeline ends with SIGPIPE instead of the failure.
grep -q 'Type the arguments' <<<"$(stick_console)" && fail "the stick offered the prompt"

cmp -s "$WORK/shell/volume/eelog.dat" "$WORK/unattended/volume/eelog.dat" ||
    fail "the stick's root has no eelog.dat as the Shell's run left it"
[ -e "$WORK/unattended/volume/eelog.\$bk" ] && fail "the log's backup is still there"

printf ' \t\r\n-EXITCODES\r\n' >"$WORK/files/KESTON.CMD"
started=$SECONDS
stick_start "$WORK/files" "$WORK/asks_nothing" "${EDU[@]}"
stick_wait_for "$WAIT_LINE" 1
echo "boot and refused line: $((SECONDS - started)) s"
stick_type 'x'
stick_wait_for 'BdsDxe: loading' 2
stick_stop
console=$(stick_console)
grep -qxF 'KESTON.CMD: no arguments on its first line. Nothing was run.' <<<"$console" ||
    fail "the refused line does not say why"
grep -qxF 'Exit code 3: FAIL' <<<"$console" || fail "the refused line does not end with Exit code 3: FAIL"
grep -qF 'Exit codes:' <<<"$console" && fail "the second line of KESTON.CMD ran"
grep -qF 'NIC Bus Dev' <<<"$console" && fail "a plain listing ran"

finish_checks "KESTON.EFI runs KESTON.CMD at start and shows its exit code with PASS or FAIL"
