# Sourced by the package checks: a fresh, absolute work folder, and fail(),
# which records a failed check and lets the script go on to report the rest.
# usage: fresh_work_folder PATH  (sets WORK)
fresh_work_folder() {
    rm -rf "$1"
    mkdir -p "$1"
    WORK=$(cd "$1" && pwd)
}

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}
