#!/usr/bin/env bash
# The browser build and its test: builds the web version, serves it on a free loopback port with a
# game server beside it, and runs tests/browser/browser_test.js in Debian's headless Chromium
# (playwright-core from the npm registry, pinned by its package-lock.json). Screenshots land in
# build/web/screenshots. Needs the release build (the native game for the state-hash comparison,
# the server).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/build-web.sh
built=$(date +%s)
(cd tests/browser && npm ci --no-audit --no-fund --silent)

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
port=$(free_port)
server_port=$(free_port)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
python3 web/serve.py build/web/app --port "$port" >"$work/serve.log" 2>&1 &
pids+=($!)
build/release/server/lanedash-server --port "$server_port" --bind 127.0.0.1 --data-dir "$work/server" \
    --cors-origin "http://127.0.0.1:$port" >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    curl -sf "http://127.0.0.1:$port/" >/dev/null && break
    sleep 0.1
done
LANEDASH_TEST_SERVER="http://127.0.0.1:$server_port/" \
    node tests/browser/browser_test.js "http://127.0.0.1:$port/" build/web/screenshots build/release/app/lanedash
echo "web build $((built - start)) s, browser test $(($(date +%s) - built)) s"
