#!/usr/bin/env bash
# KESTON.EFI as a USB stick's boot program, started by OVMF's boot manager
# with no Shell on the way, against QEMU's "edu" device (the build for its
# IDs lists it as adapter 1; it has no EEPROM, so the operations stop at
# the EEPROM's size, after the run has looked at its files). Only the
# serial console is watched and typed at.
#   - The banner and the table come before any Shell text, then the prompt.
#   - A run typed at the prompt writes the bytes the same run writes in the
#     Shell, with its files: the address log's backup in the volume's root
#     becomes the log again, as in the Shell's current folder. A typo taken
#     back with backspace is gone. Typed again, with the program's name in
#     front, the run gives the same bytes once more: nothing carried over.
#   - After each run the line "Exit code N: PASS" or "Exit code N: FAIL".
#   - A line of 65 words or of 1,025 characters, in the Shell and at the
#     prompt, and a typed line longer than the prompt holds, is refused with
#     "ERROR: Bad Parameter!" and exit code 3; 1,024 characters are taken.
#   - An empty line returns to the firmware.
# usage: test_typed_runs.sh EFI_BUILD_DIR WORK_DIR
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=stick_machine.sh
. "$HERE/stick_machine.sh"
stick_test_arguments "$@"

RUN_LINE='-NIC=1 -DUMP -A LIST.TXT'
PROMPT_LINE='Type the arguments of a run and press Enter; Enter alone returns to the firmware.'
# The same slot in every machine, so that the tables match.
EDU=(-device "edu,addr=0x5")
MAX_ARGUMENTS=64
MAX_CHARACTERS=1024
# Past what the prompt holds at all, not only past what a run takes.
TYPED_ROOM=2048

repeat() { printf "%${2}s" '' | tr ' ' "$1"; }
many_words=$(for ((i = 0; i <= MAX_ARGUMENTS; i++)); do printf -- ' -DUMP'; done)
many_words=${many_words# }
# "-A " and a file name: the characters of the argument text.
characters() { printf -- '-A %s' "$(repeat N $(($1 - 3)))"; }

stick_run_files

# The Shell's runs.
started=$SECONDS
"$HERE/run_in_ovmf.sh" "$WORK/files" "$WORK/shell" "KESTON.EFI $RUN_LINE" "${EDU[@]}"
"$HERE/run_in_ovmf.sh" "$WORK/files" "$WORK/shell_words" "KESTON.EFI $many_words" "${EDU[@]}"
"$HERE/run_in_ovmf.sh" "$WORK/files" "$WORK/shell_characters" \
    "KESTON.EFI $(characters $((MAX_CHARACTERS + 1)))" "${EDU[@]}"
echo "three boots into the Shell: $((SECONDS - started)) s"
printf 'ERROR: Bad Parameter!\r\n' >"$WORK/bad_parameter.txt"
for run in shell_words shell_characters; do
    cmp -s "$WORK/bad_parameter.txt" "$WORK/$run/output.txt" || {
        fail "$run: the Shell's overlong line did not give the bad parameter line alone:"
        od -c -N 80 "$WORK/$run/output.txt"
    }
    [ "$(cat "$WORK/$run/code.txt")" = 3 ] || fail "$run: exit code $(cat "$WORK/$run/code.txt"), expected 3"
done
[ "$(cat "$WORK/shell/code.txt")" = 5 ] || fail "the Shell's run: exit code $(cat "$WORK/shell/code.txt"), expected 5"

# The same at the prompt of the stick's boot program.
started=$SECONDS
STICK_PROGRAM=$EFI_BUILD/KESTON.EFI
stick_start "$WORK/files" "$WORK/typed" "${EDU[@]}"
stick_wait_for "$PROMPT_LINE" 1
echo "boot to the prompt: $((SECONDS - started)) s"
typed_lines=(
    "-NIC=1 -DUMQ\bP -A LIST.TXT"
    "keston $RUN_LINE"
    "-NIC=1"
    "$many_words"
    "$(characters "$MAX_CHARACTERS")"
    "$(characters $((MAX_CHARACTERS + 1)))"
    "-A $(repeat N "$TYPED_ROOM")"
)
for ((i = 0; i < ${#typed_lines[@]}; i++)); do
    stick_type "${typed_lines[$i]}\r"
    stick_wait_for "$PROMPT_LINE" $((i + 2))
done
stick_type '\r'
# The boot manager loads its next boot option.
stick_wait_for 'BdsDxe: loading' 2
stick_stop
echo "boot and ${#typed_lines[@]} typed runs: $((SECONDS - started)) s"

# What came before the first prompt: the banner and the plain run's table,
# no Shell. (sed reads the whole console: a reader that quit early would
# end the console's pipeline with SIGPIPE, and the script with it.)
before=$(stick_console | sed -n "1,/$PROMPT_LINE/p")
grep -q -F '[KESTON ver ' <<<"$before" || fail "no banner before the prompt"
grep -q -F "Type 'keston -?' for HELP." <<<"$before" || fail "no plain run before the prompt"
grep -q -i 'shell' <<<"$before" && fail "Shell text before the prompt: $(grep -i shell <<<"$before" | head -n 1)"

# Each typed run: the bytes between the echo of its line and the result
# line, without the terminal's screen control, into run<N>.txt; its exit
# code and verdict into results.txt.
perl -0777 -ne '
    my @pieces = split /\r\n\Q'"$PROMPT_LINE"'\E\r\nkeston /, $_;
    for my $n (1 .. $#pieces - 1) {
        my $piece = $pieces[$n];
        $piece =~ s/^[^\r]*\r\n//;
        $piece =~ s/\e\[[0-9;=]*[A-Za-z]//g;
        if ($piece =~ /^(.*)\r\nExit code (\d+): (PASS|FAIL)\r\n\z/s) {
            open(my $out, ">", "'"$WORK"'/run$n.txt") or die; print $out $1; close $out;
            print "$2 $3\n";
        } else {
            print "no result line\n";
        }
    }' "$STICK_WORK/serial.log" >"$WORK/results.txt"
mapfile -t results <"$WORK/results.txt"
expected_results=("5 FAIL" "5 FAIL" "0 PASS" "3 FAIL" "8 FAIL" "3 FAIL" "3 FAIL")
for ((i = 0; i < ${#expected_results[@]}; i++)); do
    [ "${results[$i]:-none}" = "${expected_results[$i]}" ] ||
        fail "typed run $((i + 1)): '${results[$i]:-none}', expected exit code and verdict '${expected_results[$i]}'"
done
for run in 1 2; do
    expect_same_bytes "typed run $run against the Shell's run" "$WORK/shell/output.txt" "$WORK/run$run.txt"
done
grep -q -F 'ERROR: File name longer than 127 characters.' "$WORK/run5.txt" 2>/dev/null ||
    fail "the line of $MAX_CHARACTERS characters was not taken"
for run in 4 6 7; do
    cmp -s "$WORK/bad_parameter.txt" "$WORK/run$run.txt" || fail "typed run $run: not the bad parameter line alone"
done

# The files: the root of the stick as the Shell's folder, nothing beside
# the boot program.
for file in LIST.TXT eelog.dat; do
    cmp -s "$WORK/shell/volume/$file" "$WORK/typed/volume/$file" || fail "$file differs from the Shell's"
done
[ -e "$WORK/typed/volume/eelog.\$bk" ] && fail "the log's backup is still there"
shell_files=$(cd "$WORK/shell/volume" && ls -I startup.nsh -I OUTPUT.TXT -I CODE.TXT)
typed_files=$(cd "$WORK/typed/volume" && ls -I EFI)
[ "$shell_files" = "$typed_files" ] ||
    fail "the stick's root holds ${typed_files//$'\n'/ }, the Shell's ${shell_files//$'\n'/ }"
[ "$(ls "$WORK/typed/volume/EFI/BOOT")" = BOOTX64.EFI ] || fail "files beside the boot program"

finish_checks "KESTON.EFI without a Shell: banner first, typed runs as in the Shell, long lines refused"
