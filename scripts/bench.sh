#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark, each printing its own figures:
# engine dispatch, physics, user interface, sound (and a recording of what the game plays), track, runner, the run loop, the autopilot's
# survival, rendering and the game in a window (under a private Xvfb), the run loop in the browser
# (when the web version is built)
# and the game server under wrk (SQLite and PostgreSQL) and under attack. They are measurements, not tests.
#   scripts/bench.sh            everything (the server's million-player runs take a few minutes)
#   scripts/bench.sh --quick    everything but the server benchmark
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
b=build/release/bench
run() { echo; echo "== $1"; shift; "$@"; }
run "engine dispatch (5,000 components)" "$b/engine/engine_dispatch_bench"
run "physics (600-collider track, one runner)" "$b/physics/bench_physics"
run "user interface" "$b/ui/ui_bench"
run "sound" "$b/audio/audio_bench"
run "what a player hears: a minute of attract mode through the loopback device" \
    "$b/audio/sound_recording" "${TMPDIR:-/tmp}/lanedash-attract.wav" 60 1
run "track at top speed" "$b/world/world_track_bench"
run "runner, chaser and camera" "$b/runner/runner_bench"
run "the whole run loop in attract mode" "$b/flow/flow_bench"
run "autopilot survival, 20 seeds a scene at both speeds" "$b/autopilot/autopilot_survival" 20
run "rendering at 720 x 1280 (software renderer)" cmake --build build/release --target bench_render
run "the renderer beside a minimal GL loop (no-op driver: the CPU side alone)" \
    env BENCH_GL=noop cmake --build build/release --target bench_render
run "the game in a window: time to the menu, CPU a frame, pacing (cold and warm start)" \
    cmake --build build/release --target bench_window
if [ -f build/web/app/lanedash.wasm ] && [ -d tests/browser/node_modules ]; then
    python3 web/serve.py build/web/app --port 0 >/tmp/lanedash-bench-serve.log 2>&1 &
    serve=$!
    sleep 1
    port=$(sed -n 's#.*http://127.0.0.1:\([0-9]*\)/.*#\1#p' /tmp/lanedash-bench-serve.log)
    run "the run loop in the browser beside the native one (scripts/build-web.sh first)" \
        node bench/web/web_bench.js "http://127.0.0.1:$port/" "$b/flow/flow_bench" || true
    kill "$serve"
fi
if [ "${1:-}" != "--quick" ]; then
    run "game server under load" cmake --build build/release --target bench_server
    run "game server under attack" cmake --build build/release --target bench_server_abuse
fi
