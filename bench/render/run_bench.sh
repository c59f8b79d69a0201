#!/usr/bin/env bash
# Runs the render benchmark at 720 × 1280 under a private Xvfb with Mesa's software renderer
# (or on the current display with BENCH_DISPLAY=current; BENCH_GL=noop: Mesa's no-op driver, whose
# figures are the driver's CPU cost without the pixels). Extra arguments go to the benchmark:
#   run_bench.sh BENCH_BINARY [--frames N] [--props N] [--samples N]
set -euo pipefail
bench=$1
shift
if [ "${BENCH_DISPLAY:-xvfb}" = current ]; then exec "$bench" "$@"; fi
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }
fifo=$(mktemp -u /tmp/lanedash-xvfb-XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 720x1280x24 -nolisten tcp 4>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r number <"$fifo"
if [ "${BENCH_GL:-}" = noop ]; then export GALLIUM_NOOP=1 GALLIUM_THREAD=0; fi
DISPLAY=":$number" LIBGL_ALWAYS_SOFTWARE=1 "$bench" "$@"
