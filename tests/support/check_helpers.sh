# shellcheck shell=bash
# Sourced by the test scripts: a fresh, absolute work folder, fail(), which
# records a failed check and lets the script go on to report the rest, and
# the comparisons most checks make.
#
#   fresh_work_folder PATH            empties PATH, sets WORK to it, absolute
#   fail TEXT...                      prints "FAIL TEXT" and records it
#   expect_same_bytes WHAT WANTED SEEN  fails unless the two files hold the
#                                     same bytes, and shows where they differ
#   expect_crlf_lines WHAT FILE       fails unless every line of FILE ends
#                                     with CR LF
#   finish_checks TEXT                "PASS TEXT" when nothing failed, then
#                                     ends the script with 0 or 1
fresh_work_folder() {
    rm -rf "$1"
    mkdir -p "$1"
    # shellcheck disable=SC2034 # the work folder of the script that sources this file
    WORK=$(cd "$1" && pwd)
}

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

expect_same_bytes() {
    cmp -s "$2" "$3" && return 0
    fail "$1: the bytes differ from those expected; expected, then seen:"
    { diff <(od -c "$2" 2>&1) <(od -c "$3" 2>&1) | head -n 20; } || true
}

# A file that starts with a bare LF has a line without CR in front of it.
expect_crlf_lines() {
    if LC_ALL=C grep -q $'[^\r]$' "$2" || [ "$(head -c 1 "$2")" = $'\n' ]; then
        fail "$1: a line of the output does not end with CR LF"
    fi
}

finish_checks() {
    [ "$failed" -eq 0 ] && echo "PASS $*"
    exit "$failed"
}
