#!/bin/sh
# Builds the fuzz targets with clang in build-fuzz/ and runs each one for a
# bounded time on its corpus. Fails when a target finds a crash; the input
# that crashed is kept in build-fuzz/fuzz-artifacts/<name>/.
#
#   fuzz/run.sh [seconds per target]     (default 60, or FUZZ_SECONDS)
#
# Inputs the fuzzer finds go to build-fuzz/fuzz-corpus/<name>/; the seeds in
# fuzz/corpus/<name>/ are only read.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-${FUZZ_SECONDS:-60}}
jobs=${FUZZ_JOBS:-2}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKESTON_FUZZ=ON \
    -DKESTON_TESTS=OFF -DKESTON_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzzers

status=0
for source in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    name=${name#fuzz_}
    binary="$build/fuzz/fuzz_$name"
    seeds="$root/fuzz/corpus/$name"
    work="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-artifacts/$name/"
    mkdir -p "$work" "$artifacts"
    echo "== fuzz_$name, ${seconds} s"
    log="$build/fuzz-$name.log"
    if "$binary" -max_total_time="$seconds" -artifact_prefix="$artifacts" -print_final_stats=1 \
        "$work" "$seeds" >"$log" 2>&1; then
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb|new_units_added)' "$log" || true
    else
        tail -n 60 "$log" >&2
        echo "fuzz_$name FAILED: crashing input in $artifacts (whole log: $log)" >&2
        status=1
    fi
done
exit "$status"
