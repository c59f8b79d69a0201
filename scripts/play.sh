#!/usr/bin/env bash
# Installs what is missing, builds, starts the game server on loopback and then the game
# (in a window when there is a display, headless otherwise). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release

data="${XDG_DATA_HOME:-$HOME/.local/share}/lanedash"
mkdir -p "$data/server"
server=build/release/server/lanedash-server
if [ -x "$server" ]; then
    "$server" --port 8723 --data-dir "$data/server" >"$data/server/server.log" 2>&1 &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null || true' EXIT
fi
build/release/app/lanedash "$@"
