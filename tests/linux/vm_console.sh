# shellcheck shell=bash
# Sourced by the Linux VM tests (run_vm_test.sh, run_vm_driver_test.sh): how
# they read the machine's serial console, where vm_init.sh and
# vm_driver_init.sh frame every result with markers, and how they count their
# checks.
#
#   CONSOLE                   the console text (CR removed) the readers read
#   section MARKER            the lines between "@@BEGIN MARKER" and
#                             "@@END MARKER"
#   exit_code NAME            the number of the line "@@RC NAME N"
#   hex_bytes                 od's hexadecimal bytes from standard input, one a
#                             line, whatever od's spacing
#   section_bytes MARKER      a section of od's bytes as the bytes themselves
#   pass TEXT, fail TEXT      one check's result; fail counts it
#   expect_equal TEXT WANTED SEEN
#   failures                  the number of failed checks

CONSOLE=
section() {
    awk -v begin="@@BEGIN $1" -v end="@@END $1" '$0 == end { inside = 0 } inside { print } $0 == begin { inside = 1 }' \
        "$CONSOLE"
}
exit_code() { awk -v name="$1" '$1 == "@@RC" && $2 == name { print $3 }' "$CONSOLE"; }
hex_bytes() { tr -s ' \t\n' '\n' | sed '/^$/d'; }
# A section of od's hexadecimal bytes as the bytes themselves.
section_bytes() { printf '%b' "$(section "$1" | hex_bytes | sed 's/^/\\x/' | tr -d '\n')"; }

failures=0
pass() { echo "ok   - $*"; }
fail() {
    echo "FAIL - $*"
    failures=$((failures + 1))
}
expect_equal() {  # description expected actual
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1 (expected '$2', got '$3')"; fi
}
