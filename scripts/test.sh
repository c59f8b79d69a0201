#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as errors, and runs the
# whole test suite (CTest): the optimised build first, a short fuzzing run, the browser version
# (WebAssembly in headless Chromium), then the address and undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
# Line tables only (-g1): enough for every failure's and sanitizer's stack trace, and it keeps the
# builds small. Full debug info linked the game into each of a dozen programs at 140 MB apiece
# (7 GB for the two builds), and a CI machine with less room ran out of disk half-way.
release_debug=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
asan_debug=(-DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1")
disk() {
    echo "== $1: $((SECONDS / 60)) min $((SECONDS % 60)) s in, $(df -h --output=avail . | tail -1 | tr -d ' ') free on disk"
}
disk "start"
# Formatting first (a few seconds): a file clang-format would change fails the run.
scripts/check-format.sh
# CI builds treat every warning as an error.
scripts/build.sh release -DLANEDASH_WERROR=ON "${release_debug[@]}"
ctest --preset release -j "$jobs"
# Every reader of outside bytes, fuzzed for a short while on its seed corpus (about four minutes
# with the build); a crash fails the run. scripts/fuzz.sh SECONDS runs longer.
if [ "${LANEDASH_SKIP_FUZZ:-0}" != "1" ]; then
    disk "fuzzing"
    scripts/fuzz.sh "${LANEDASH_FUZZ_SECONDS:-20}"
fi
# The browser version: the web build and its test in headless Chromium.
if [ "${LANEDASH_SKIP_WEB:-0}" != "1" ]; then
    disk "browser version"
    scripts/test-web.sh
fi
if [ "${LANEDASH_SKIP_ASAN:-0}" != "1" ]; then
    disk "sanitizer build"
    scripts/build.sh asan -DLANEDASH_WERROR=ON "${asan_debug[@]}"
    # The camera sweep plays twenty minutes of game time per case (over three minutes each under
    # the sanitizers), the track openings play run after run for a minute, and the autopilot's
    # two minutes at top speed repeat what its start-speed case does on each scene: the optimised
    # run above covers them, and the shorter scenario tests take the same code through the
    # sanitizers.
    long_runs='^NormalScenes/CameraView\.|^TrackOpenings\.|^NormalScenes/AutopilotOnScene\..* at top speed '
    ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs" -LE slow -E "$long_runs"
fi
disk "done"
