#!/usr/bin/env bash
# Load-and-abuse benchmark of lanedash-server on loopback (SQLite): normal players' rate and
# latency alone, and while slow clients, oversized and malformed requests and a connection flood
# hit the same server, in turns: alone, attacked, alone, ... alone.
#   run_abuse.sh SERVER ABUSE_BENCH
# Settings (environment): BENCH_SERVER_CPUS (default 0,1), BENCH_WRK_CPUS (the players, default
# 2,3), BENCH_ATTACK_CPUS (default 4,5), BENCH_SECONDS (per phase, 10), BENCH_CONNECTIONS (32),
# BENCH_ATTACK (which attacks, default all: a comma list of slow, oversized, malformed, flood),
# BENCH_ROUNDS (attacked phases, 3).
# On a machine with fewer than 6 cores everything shares the cores there are.
#
# Each attacked phase is compared with the mean of the two phases alone around it: on a machine
# whose load drifts, one phase alone before all the attacks would measure the drift as much as
# the attack.
set -euo pipefail

server=$1 bench=$2
cores=$(nproc)
serverCpus=${BENCH_SERVER_CPUS:-0,1}
normalCpus=${BENCH_WRK_CPUS:-$([ "$cores" -ge 4 ] && echo 2,3 || echo 0,1)}
attackCpus=${BENCH_ATTACK_CPUS:-$([ "$cores" -ge 6 ] && echo 4,5 || echo 0,1)}
seconds=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-32}
attacks=${BENCH_ATTACK:-all}
rounds=${BENCH_ROUNDS:-3}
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

load() { cut -d' ' -f1 /proc/loadavg; }
players() { taskset -c "$normalCpus" "$bench" normal "$port" "$seconds" "$connections"; }
rate() { sed -n 's/^normal: \([0-9]*\) requests.*/\1/p' "$1"; }

echo "lanedash-server abuse benchmark: $connections player connections, ${seconds}s a phase, $rounds attacked phases; server on CPUs $serverCpus, players on $normalCpus, attackers ($attacks) on $attackCpus"
echo "-- alone (load average $(load)):"
players | tee "$work/alone0.txt"
kept=()
for round in $(seq 1 "$rounds"); do
    taskset -c "$attackCpus" "$bench" attack "$port" $((seconds + 3)) "$attacks" >"$work/attack.txt" &
    attacker=$!
    sleep 2 # the slow clients connect, the flood fills its connections
    echo "-- under attack (load average $(load)):"
    players | tee "$work/attacked$round.txt"
    wait "$attacker"
    attacker=""
    cat "$work/attack.txt"
    sleep 1 # the attack's last connections close
    echo "-- alone (load average $(load)):"
    players | tee "$work/alone$round.txt"
    kept+=("$(awk -v a="$(rate "$work/alone$((round - 1)).txt")" -v b="$(rate "$work/attacked$round.txt")" \
        -v c="$(rate "$work/alone$round.txt")" 'BEGIN { m = (a + c) / 2; printf "%.0f", (m > 0 ? 100 * b / m : 0) }')")
done
sorted=$(printf "%s\n" "${kept[@]}" | sort -n)
echo "players kept $(echo "${kept[@]}" | sed 's/ /%, /g')% of their rate under attack (each against the phases alone around it): median $(echo "$sorted" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')%, lowest $(echo "$sorted" | head -1)%"
echo "server log: $(grep -c 'event=connection_refused' "$work/server.log" || true) connection_refused lines"
