#!/usr/bin/env bash
# Runs the window benchmark under a private Xvfb with Mesa's rasteriser switched off
# (GALLIUM_NOOP=1: the driver's CPU cost stays, the pixels are not drawn; the no-op driver
# needs the threaded context off, GALLIUM_THREAD=0), twice: a cold start
# on a fresh data folder (the first run after install), then a warm start on the same folder.
# Time to the menu counts from the launch.
#   run_window_bench.sh BENCH_BINARY [--frames N]
set -euo pipefail
bench=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }
data=$(mktemp -d /tmp/lanedash-window-bench-XXXXXX)
fifo=$(mktemp -u /tmp/lanedash-xvfb-XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 720x1280x24 -nolisten tcp 4>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$fifo" "$data"' EXIT
read -r number <"$fifo"
for start in cold warm; do
    echo "-- $start start"
    # The launch is stamped here, so loading the program and its libraries counts (a locale may
    # write the stamp with a decimal comma).
    launched=${EPOCHREALTIME/,/.}
    DISPLAY=":$number" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_NOOP=1 GALLIUM_THREAD=0 "$bench" --data "$data" "$@" \
        --launched "$launched"
done
