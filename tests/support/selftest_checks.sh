# shellcheck shell=bash
# Sourced by the tests of the self-tests KTEST.COM and KTEST.EFI: what every
# runtime's self-test must show from the host side (sourced after
# check_helpers.sh).
#
#   check_selftest_report NAME OUTPUT CODE_FILE  its exit code is 0, it
#       reports all checks passed and no failed one, every line of its
#       redirected output ends with CR LF
#   check_selftest_files FOLDER  the files it writes through the
#       platform, through the core's text writer and as the address log
#       hold exactly the expected bytes; FOLDER is the volume it ran on
check_selftest_report() {
    local name=$1 output=$2 code
    code=$(cat "$3")
    [ "$code" = 0 ] || fail "$name exit code $code, expected 0"
    grep -q $'^KTEST: all checks passed\r$' "$output" || fail "$name did not report all checks passed"
    grep -q '^FAIL' "$output" && fail "$name reported failed checks"
    expect_crlf_lines console "$output"
}

check_selftest_files() {
    local folder=$1 log planted
    printf 'LINE ONE\r\nLINE TWO\r\n\x1a' | cmp -s - "$folder/KTEST.TXT" ||
        fail "files: KTEST.TXT on the host does not hold the bytes written"
    printf 'FIRST LINE\r\nSECOND\r\nNUMBER 42\r\n' | cmp -s - "$folder/KTEXT.TXT" ||
        fail "text files: KTEXT.TXT on the host does not hold CR LF lines"
    [ -f "$folder/KTESTNEW.TXT" ] && [ ! -s "$folder/KTESTNEW.TXT" ] ||
        fail "files: KTESTNEW.TXT on the host is missing or not empty"
    # The address log's files: the log put back from its backup, the file
    # planted under the first temporary name as it was, no backup or
    # temporary left.
    log=$(find "$folder" -maxdepth 1 -iname EELOG.DAT)
    planted=$(find "$folder" -maxdepth 1 -iname "EELOG.\$0")
    [ -n "$log" ] && printf 'KEPT\r\n' | cmp -s - "$log" ||
        fail "address log: EELOG.DAT on the host is not the log put back"
    [ -n "$planted" ] && printf 'THEIRS\r\n' | cmp -s - "$planted" || fail "address log: EELOG.\$0 was changed"
    [ -z "$(find "$folder" -maxdepth 1 \( -iname "EELOG.\$BK" -o -iname "EELOG.\$1" \))" ] ||
        fail "address log: a backup or temporary was left behind"
}
