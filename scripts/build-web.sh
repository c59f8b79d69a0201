#!/usr/bin/env bash
# Builds the browser version with the `web` preset: the third-party libraries for the web first
# (once; scripts/build-web-deps.sh), then the game. Output in build/web/app: index.html,
# lanedash.js, lanedash.wasm and lanedash.data (assets, fonts, sounds), each with Brotli (.br)
# and gzip (.gz) copies for the server to send; the sizes are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
scripts/build-web-deps.sh build/web-deps
cmake --preset web >/dev/null
cmake --build --preset web --target lanedash

out=build/web/app
total_raw=0
total_br=0
printf '%-16s %10s %10s %10s\n' file bytes gzip brotli
for f in index.html lanedash.js lanedash.wasm lanedash.data; do
    # The data package (sounds, fonts) gains little from the slowest level.
    quality=11
    [ "$f" = lanedash.data ] && quality=9
    brotli -f -k -q "$quality" "$out/$f"
    gzip -f -k -9 "$out/$f"
    raw=$(stat -c %s "$out/$f")
    gz=$(stat -c %s "$out/$f.gz")
    br=$(stat -c %s "$out/$f.br")
    printf '%-16s %10d %10d %10d\n' "$f" "$raw" "$gz" "$br"
    total_raw=$((total_raw + raw))
    total_br=$((total_br + br))
done
printf '%-16s %10d %10s %10d   (the first download, Brotli)\n' total "$total_raw" "" "$total_br"
