#!/usr/bin/env bash
# Soak of lanedash-server on loopback: SOAK_SECONDS (default 3600) of a player's mixed load under
# wrk (score posts from a bounded pool of devices, world and country lists, the multiplayer list,
# the daily mission and challenge), the server's resident size sampled every SOAK_SAMPLE seconds.
# Fails (exit 1) when the server dies, answers anything but 200, or grows by more than 10 % plus
# 16 MiB from the end of the first tenth to the end; then checks a restart keeps the scores.
#   run_soak.sh SERVER BENCH_DIR
# Settings: SOAK_SECONDS, SOAK_SAMPLE (10), SOAK_CONNECTIONS (32), SOAK_DEVICES (100000).
set -euo pipefail

server=$1 benchdir=$2
seconds=${SOAK_SECONDS:-3600}
sample=${SOAK_SAMPLE:-10}
connections=${SOAK_CONNECTIONS:-32}
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }
work=$(mktemp -d /tmp/lanedash-soak-XXXXXX)
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

start_server() {
    "$server" --port 0 --data-dir "$work/data" --rate-limit 0 >"$work/server.out" 2>>"$work/server.log" &
    pid=$!
    for _ in $(seq 1 600); do
        grep -q listening "$work/server.out" 2>/dev/null && break
        sleep 0.05
    done
    port=$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$work/server.out")
    [ -n "$port" ] || { echo "server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
}
rss_mib() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
top_score() {
    curl -s --max-time 5 -d "table=useTramquest&limit=1" "http://127.0.0.1:$port/GetScoreQz.php" | head -c 200
}

start_server
echo "server soak: ${seconds}s of mixed load, $connections connections, on port $port"
SOAK_DEVICES=${SOAK_DEVICES:-100000} wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$benchdir/mixed.lua" \
    "http://127.0.0.1:$port/" >"$work/wrk.txt" 2>&1 &
wrkPid=$!
samples=()
elapsed=0
while kill -0 "$wrkPid" 2>/dev/null; do
    sleep "$sample"
    elapsed=$((elapsed + sample))
    kill -0 "$pid" 2>/dev/null || { echo "server soak: the server died after ${elapsed}s" >&2; cat "$work/server.log" >&2; exit 1; }
    samples+=("$(rss_mib)")
    echo "  ${elapsed}s: resident ${samples[-1]} MiB"
done
wait "$wrkPid" || true
cat "$work/wrk.txt" | grep -E 'Requests/sec|Latency|99%|non-200|Socket errors|requests in'

n=${#samples[@]}
[ "$n" -ge 2 ] || { echo "server soak: too short to judge growth" >&2; exit 1; }
early=${samples[$(( n / 10 ))]}
late=${samples[$(( n - 1 ))]}
bad=$(awk '/non-200 replies:/ {print $3}' "$work/wrk.txt")
socket=$(grep -c 'Socket errors' "$work/wrk.txt" || true)
best=$(top_score)
kill -TERM "$pid"; wait "$pid" || true; pid=""
start_server
after=$(top_score)
status=0
if awk -v e="$early" -v l="$late" 'BEGIN { exit !(l > e * 1.10 + 16) }'; then
    echo "server soak: GROWTH: resident ${early} -> ${late} MiB"; status=1
fi
if [ "${bad:-1}" != "0" ] || [ "$socket" != "0" ]; then
    echo "server soak: FAILED: ${bad:-?} non-200 replies, socket errors: $socket"; status=1
fi
if [ -z "$best" ] || [ "$best" != "$after" ]; then
    echo "server soak: FAILED: the best score before a restart ($best) is not the one after ($after)"; status=1
fi
echo "server soak: resident ${early} MiB after the first tenth, ${late} MiB at the end; top score kept over a restart"
[ $status -eq 0 ] && echo "server soak: no growth, no error"
exit $status
