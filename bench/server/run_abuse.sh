#!/usr/bin/env bash
# Load-and-abuse benchmark of lanedash-server on loopback (SQLite): normal players' rate and
# latency alone, then again while slow clients, oversized and malformed requests and a connection
# flood hit the same server.
#   run_abuse.sh SERVER ABUSE_BENCH
# Settings (environment): BENCH_SERVER_CPUS (default 0,1), BENCH_WRK_CPUS (the players, default
# 2,3), BENCH_ATTACK_CPUS (default 4,5), BENCH_SECONDS (per phase, 10), BENCH_CONNECTIONS (32).
# On a machine with fewer than 6 cores everything shares the cores there are.
set -euo pipefail

server=$1 bench=$2
cores=$(nproc)
serverCpus=${BENCH_SERVER_CPUS:-0,1}
normalCpus=${BENCH_WRK_CPUS:-$([ "$cores" -ge 4 ] && echo 2,3 || echo 0,1)}
attackCpus=${BENCH_ATTACK_CPUS:-$([ "$cores" -ge 6 ] && echo 4,5 || echo 0,1)}
seconds=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-32}
work=$(mktemp -d /tmp/lanedash-abuse-XXXXXX)
pid="" attacker=""
cleanup() {
    if [ -n "$attacker" ]; then kill "$attacker" 2>/dev/null || true; wait "$attacker" 2>/dev/null || true; fi
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

taskset -c "$serverCpus" "$server" --port 0 --data-dir "$work/data" --rate-limit 0 \
    >"$work/server.out" 2>"$work/server.log" &
pid=$!
for _ in $(seq 1 600); do
    if grep -q listening "$work/server.out" 2>/dev/null; then break; fi
    sleep 0.05
done
port=$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$work/server.out")
[ -n "$port" ] || { echo "server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }

echo "lanedash-server abuse benchmark: $connections player connections, ${seconds}s a phase; server on CPUs $serverCpus, players on $normalCpus, attackers on $attackCpus"
taskset -c "$normalCpus" "$bench" normal "$port" "$seconds" "$connections" | tee "$work/alone.txt"
taskset -c "$attackCpus" "$bench" attack "$port" $((seconds + 4)) >"$work/attack.txt" &
attacker=$!
sleep 2
echo "-- while under attack:"
taskset -c "$normalCpus" "$bench" normal "$port" "$seconds" "$connections" | tee "$work/attacked.txt"
wait "$attacker"
attacker=""
cat "$work/attack.txt"
alone=$(sed -n 's/^normal: \([0-9]*\) requests.*/\1/p' "$work/alone.txt")
attacked=$(sed -n 's/^normal: \([0-9]*\) requests.*/\1/p' "$work/attacked.txt")
awk -v a="$alone" -v b="$attacked" 'BEGIN { printf "players kept %.0f%% of their rate under attack\n", (a > 0 ? 100 * b / a : 0) }'
echo "server log: $(grep -c 'event=connection_refused' "$work/server.log" || true) connection_refused lines"
