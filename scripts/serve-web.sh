#!/usr/bin/env bash
# Serves the browser version (scripts/build-web.sh) on loopback with a local game server beside it:
# the page at http://127.0.0.1:PORT/ (default 8080), the server on 8723 (the game's built-in
# address) answering CORS for the page's origin. Ctrl-C stops both.
#
#     scripts/serve-web.sh [--port PORT] [--no-server]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
server=1
while [ $# -gt 0 ]; do
    case "$1" in
    --port) port="$2"; shift 2 ;;
    --no-server) server=0; shift ;;
    *) echo "usage: $0 [--port PORT] [--no-server]" >&2; exit 2 ;;
    esac
done
[ -f build/web/app/lanedash.wasm ] || scripts/build-web.sh

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT INT TERM
if [ "$server" = 1 ]; then
    bin=build/release/server/lanedash-server
    [ -x "$bin" ] || { scripts/build.sh release >/dev/null; }
    data="${XDG_DATA_HOME:-$HOME/.local/share}/lanedash/web-server"
    mkdir -p "$data"
    "$bin" --port 8723 --bind 127.0.0.1 --data-dir "$data" --cors-origin "http://127.0.0.1:$port" &
    pids+=($!)
fi
python3 web/serve.py build/web/app --port "$port" --bind 127.0.0.1 &
pids+=($!)
echo "Lane Dash in the browser: http://127.0.0.1:$port/"
wait
