# shellcheck shell=bash
# Sourced by the tests of the Linux downloads (after check_helpers.sh): what
# the Debian package, the RPM package and the tarball must each hold and do.
#
#   expect_static_program FILE ARCH    FILE is a program for ARCH (amd64 or
#                                      x86_64, i386 or i686) with no program
#                                      interpreter, so no shared library
#   expect_version_answer PROGRAM TEXT [RUNNER...]  PROGRAM --version prints
#                                      the line TEXT (through RUNNER, such as
#                                      qemu-i386, where it is given)
#   expect_main_job SIM DOC_DIR        the README's main job, run as its
#                                      first command runs it with the
#                                      packaged keston-sim SIM and the
#                                      examples and README in DOC_DIR, prints
#                                      the README's output block byte for byte
#                                      and ends with 0
#   deb_payload DEB                    the regular files of the Debian
#                                      package as "MODE OWNER/GROUP /PATH"
#                                      lines in name order, without the files
#                                      only Debian has (copyright, changelog,
#                                      lintian override)
#   expect_same_payload WHAT LIST SEEN_LIST WANTED_ROOT SEEN_ROOT
#                                      the two lists are equal and every file
#                                      of LIST has the same bytes in both
#                                      unpacked trees

# The ELF header's machine field (offset 18): 62 for x86-64, 3 for 32-bit x86.
expect_static_program() {
    local machine
    case "$2" in
        amd64 | x86_64) machine=62 ;;
        i386 | i686) machine=3 ;;
        *) machine="?" ;;
    esac
    [ "$(od -An -tu2 -j18 -N2 "$1" | tr -d ' ')" = "$machine" ] || fail "$(basename "$1") is not built for $2"
    grep -q INTERP <<<"$(readelf -l "$1")" && fail "$(basename "$1") is not linked statically"
    return 0
}

expect_version_answer() {
    local program=$1 wanted=$2 answer status=0
    shift 2
    answer=$("$@" "$program" --version) || status=$?
    [ "$status" -eq 0 ] && [ "$answer" = "$wanted" ] ||
        fail "$(basename "$program") --version answers '$answer' with exit code $status, not '$wanted'"
}

expect_main_job() {
    local sim=$1 doc=$2 job status=0
    job=$(mktemp -d "$WORK/job.XXXXXX")
    cp "$doc/examples/factory64.img" "$doc/examples/addresses.txt" "$job/"
    (cd "$job" && "$sim" --print-machine >pc.json) || fail "keston-sim --print-machine failed"
    (cd "$job" && "$sim" --machine pc.json -- -NIC=1 factory64.img addresses.txt >output.txt) || status=$?
    [ "$status" -eq 0 ] || fail "the packaged keston-sim ended with exit code $status"
    # The README shows the run as "$ ../build/.../keston-sim --machine pc.json -- ..."
    # followed by its output; a code block ends with a line end, the output not.
    awk '/^\$ .*keston-sim --machine pc.json -- -NIC=1 factory64.img addresses.txt$/ { shown = 1; next }
         shown && /^```/ { exit }
         shown' "$doc/README.md" >"$job/readme_output.txt"
    [ -s "$job/readme_output.txt" ] || fail "the packaged README shows no output of the main job"
    if ! { cat "$job/output.txt"; echo; } | cmp -s - "$job/readme_output.txt"; then
        fail "the packaged keston-sim's output differs from the README's"
        diff <(cat "$job/output.txt"; echo) "$job/readme_output.txt" || true
    fi
    [ -f "$job/eelog.dat" ] || fail "the job left no address log eelog.dat"
}

deb_payload() {
    local listing
    listing=$(dpkg-deb --fsys-tarfile "$1" | tar -tvf -)
    awk '$1 ~ /^-/ { print $1, $2, substr($6, 2) }' <<<"$listing" |
        grep -v -x -e '.* /usr/share/doc/keston/copyright' -e '.* /usr/share/doc/keston/changelog.gz' \
            -e '.* /usr/share/lintian/overrides/keston' | LC_ALL=C sort -k 3
}

expect_same_payload() {
    local what=$1 path
    if ! cmp -s "$2" "$3"; then
        fail "$what does not hold the files of the Debian package (Debian's, then $what's):"
        diff "$2" "$3" || true
        return 0
    fi
    while read -r _ _ path; do
        cmp -s "$4$path" "$5$path" || fail "$what: $path differs from the Debian package's"
    done <"$2"
}
