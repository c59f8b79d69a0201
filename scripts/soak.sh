#!/usr/bin/env bash
# Soak runs (measurements, not tests; each exits non-zero on growth or errors):
#   the game: SOAK_GAME_SECONDS (default 3600) of headless attract-mode game time for each of
#   SOAK_SEEDS (4) seeds, with frame times, allocations, heap, resident size and live objects;
#   the server: SOAK_SECONDS (3600) of a player's mixed load on loopback (bench/server/run_soak.sh).
#     scripts/soak.sh            both, an hour each
#     scripts/soak.sh game       the game only (about a minute of wall time for four hours of play)
#     scripts/soak.sh server     the server only
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
scripts/install-deps.sh
scripts/build.sh release
status=0
if [ "$what" = all ] || [ "$what" = game ]; then
    cmake --build build/release --target game_soak
    build/release/bench/soak/game_soak --seconds "${SOAK_GAME_SECONDS:-3600}" --seeds "${SOAK_SEEDS:-4}" || status=1
fi
if [ "$what" = all ] || [ "$what" = server ]; then
    cmake --build build/release --target soak_server || status=1
fi
exit $status
