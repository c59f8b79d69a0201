#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang with the address and undefined-behaviour
# sanitizers) and fuzzes each for SECONDS (default 20, CI's short run) on its seed corpus, with its
# dictionary. Every target reads outside bytes: the preference store, saved values, the server's
# form fields, the geocoding reply, content files, the text table, images, and the ad library's
# reports and the ad configuration.
#
#     scripts/fuzz.sh                    # every target, 20 s each (what CI runs)
#     scripts/fuzz.sh 3600 image prefs   # a long run of two targets
#     LANEDASH_FUZZ_JOBS=8 scripts/fuzz.sh 3600 content   # eight workers on one target
#
# Inputs that reach new code collect in build/fuzz/corpus/NAME (kept between runs; the seeds in
# fuzz/corpus/NAME are only read). A crash, a leak, a time-out (10 s) or more than 2 GB of memory
# fails the run and leaves the input in build/fuzz/artifacts/NAME/: add it to fuzz/corpus/NAME so
# every later run replays it, and give it a test beside the reader's own tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(prefs saved_values server_form geocode content locale image ad_report ad_config)
jobs="${LANEDASH_FUZZ_JOBS:-1}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# One libFuzzer process is one core: the targets run side by side, as many at once as there are
# cores (LANEDASH_FUZZ_PARALLEL), and report in their listed order once all have ended.
parallel="${LANEDASH_FUZZ_PARALLEL:-$(nproc)}"
[ "$jobs" -gt 1 ] && parallel=1
fuzz_one() {
    local t="$1" work="build/fuzz/corpus/$1" artifacts="build/fuzz/artifacts/$1/" log="build/fuzz/$1.log"
    mkdir -p "$work" "$artifacts"
    local args=("$work" "fuzz/corpus/$t" "-dict=fuzz/dict/$t.dict" "-max_total_time=$seconds"
                -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "-artifact_prefix=$artifacts")
    [ "$jobs" -gt 1 ] && args+=("-jobs=$jobs" "-workers=$jobs")
    if "build/fuzz/fuzz/fuzz_$t" "${args[@]}" >"$log" 2>&1; then
        echo ok >"build/fuzz/$t.status"
    else
        echo failed >"build/fuzz/$t.status"
    fi
}
running=0
for t in "${targets[@]}"; do
    rm -f "build/fuzz/$t.status"
    fuzz_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait
failed=()
for t in "${targets[@]}"; do
    log="build/fuzz/$t.log"
    if [ "$(cat "build/fuzz/$t.status" 2>/dev/null)" = ok ]; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
        cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
        echo "fuzz $t: ${runs:-?} inputs in ${seconds}s, ${cov:-cov: ?}, no crash"
    else
        failed+=("$t")
        echo "fuzz $t: FAILED (log: $log)"
        grep -E 'ERROR|SUMMARY|Test unit written|#[0-9]+ +in ' "$log" | head -20 || tail -30 "$log"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}"
    exit 1
fi
echo "fuzz: ${#targets[@]} targets, no crash"
