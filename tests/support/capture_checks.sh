# shellcheck shell=bash
# Sourced by the QEMU tests that take a capture on the machine with a build
# for QEMU's edu device (KESTON.COM, KESTON.EFI, keston): the capture loads
# in keston-sim built for the same IDs, where a run without arguments prints
# what the capture run printed, up to the line that names the capture, and
# it holds exactly the machine's PCI functions. Uses check_helpers.sh.
#
#   expect_capture_replays WHAT OUTPUT CAPTURE NAME SIM
#       OUTPUT   the capture run's standard output as the machine gave it
#       CAPTURE  the machine file it wrote, NAME the name it was given
#       SIM      keston-sim for the same IDs
#       Line ends and screen control are the console's own on every
#       platform (CR LF on DOS and UEFI, a clear sequence on a terminal), so
#       both sides are compared without them.
#   expect_capture_in_folder WHAT FOLDER FILES OUTPUT NAME SIM LISTER EXPECTED
#       the folder the capture NAME was written into holds exactly FILES
#       (as "echo *" lists them: no file of the capture's own is left), the
#       capture is DOS text, and both checks below hold
#   expect_capture_functions WHAT CAPTURE LISTER EXPECTED
#       LISTER   keston-machine-functions
#       EXPECTED the machine's functions, one a line, "bb:dd.f vvvv:dddd cccccc";
#                "*" stands for any IDs (those of the emulated chipset, which
#                the test takes as QEMU gives them)

capture_text() { LC_ALL=C sed $'s/\e\\[[0-9;=]*[A-Za-z]//g' "$1" | tr -d '\r'; }

expect_capture_replays() {
    local what=$1 output=$2 capture=$3 name=$4 sim=$5 scratch replay seen status=0
    scratch=$(mktemp -d)
    cp "$capture" "$scratch/pc.json"
    (cd "$scratch" && "$sim" --machine pc.json >replay.txt 2>replay.err) || status=$?
    [ "$status" -eq 0 ] || fail "$what: keston-sim on the capture ended with $status: $(cat "$scratch/replay.err")"
    replay=$(capture_text "$scratch/replay.txt")
    seen=$(capture_text "$output")
    rm -rf "$scratch"
    [[ "$replay" == *"Type 'keston -?' for HELP." ]] || fail "$what: keston-sim's run does not end with the hint"
    if [ "${replay%"Type 'keston -?' for HELP."}Machine file <$name> written." = "$seen" ]; then
        echo "ok   - $what: keston-sim on the capture prints the banner and table the machine printed"
    else
        fail "$what: keston-sim on the capture prints another table; the machine's run, then keston-sim's:"
        diff <(echo "$seen") <(echo "$replay") | head -n 20 || true
    fi
}

expect_capture_functions() {
    local what=$1 capture=$2 lister=$3 seen wanted matched=1 i
    local -a seen_lines wanted_lines
    seen=$("$lister" "$capture" | sort) || fail "$what: the capture does not load"
    wanted=$(sort <<<"$4")
    mapfile -t seen_lines <<<"$seen"
    mapfile -t wanted_lines <<<"$wanted"
    [ "${#seen_lines[@]}" -eq "${#wanted_lines[@]}" ] || matched=0
    for i in "${!wanted_lines[@]}"; do
        # shellcheck disable=SC2053 # the wanted line is a pattern: "*" matches any IDs
        [[ "${seen_lines[i]:-}" == ${wanted_lines[i]} ]] || matched=0
    done
    if [ "$matched" -eq 1 ]; then
        echo "ok   - $what: the capture holds the machine's ${#seen_lines[@]} PCI functions"
    else
        fail "$what: the capture's functions differ from the machine's (expected, then seen):"
        diff <(echo "$wanted") <(echo "$seen") || true
    fi
}

expect_capture_in_folder() {
    local what=$1 folder=$2 files=$3 output=$4 name=$5 sim=$6 lister=$7 expected=$8 held
    held=$(cd "$folder" && echo *)
    [ "$held" = "$files" ] || fail "$what: the folder holds $held, not $files"
    [ -f "$folder/$name" ] || return 0
    expect_crlf_lines "$what: the capture" "$folder/$name"
    expect_capture_replays "$what" "$output" "$folder/$name" "$name" "$sim"
    expect_capture_functions "$what" "$folder/$name" "$lister" "$expected"
}
