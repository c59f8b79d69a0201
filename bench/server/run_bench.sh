#!/usr/bin/env bash
# Load benchmark of lanedash-server on loopback with wrk: list reads and durable score posts, on
# SQLite and PostgreSQL, with a small table and with BENCH_PLAYERS seeded players.
#   run_bench.sh SERVER SEED BENCH_DIR PG_CLUSTER_SCRIPT
# Settings (environment): BENCH_SERVER_CPUS (the server's cores, default 0,1: a 2-core server),
# BENCH_WRK_CPUS (wrk's own cores, default 2,3, so the load generator does not steal the server's
# time; on a 2-core machine both get 0,1 and the figures include wrk's share), BENCH_SECONDS (per
# run, 10), BENCH_CONNECTIONS (32), BENCH_PLAYERS (1000000), BENCH_BACKENDS ("sqlite postgres").
# PostgreSQL runs on the server's cores too.
set -euo pipefail

server=$1 seed=$2 benchdir=$3 pgscript=$4
cores=$(nproc)
serverCpus=${BENCH_SERVER_CPUS:-0,1}
wrkCpus=${BENCH_WRK_CPUS:-$([ "$cores" -ge 4 ] && echo 2,3 || echo 0,1)}
seconds=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-32}
players=${BENCH_PLAYERS:-1000000}
backends=${BENCH_BACKENDS:-sqlite postgres}

command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }
pinServer=(taskset -c "$serverCpus")
pinWrk=(taskset -c "$wrkCpus")
work=$(mktemp -d /tmp/lanedash-bench-XXXXXX)
chmod 755 "$work"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    "$pgscript" stop "$work/pg" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

start_server() { # args: extra server flags
    # wrk's connections all come from one address: let them past the per-address cap, with room
    # to spare: a connection the server ends (every 1,000 requests) still counts until its session
    # is gone, and wrk reconnects at once; at exactly the cap the newcomer would be refused.
    "${pinServer[@]}" "$server" --port 0 --data-dir "$work/data" --rate-limit 0 \
        --max-connections-per-address $((connections * 2 > 64 ? connections * 2 : 64)) "$@" \
        >"$work/server.out" 2>>"$work/server.log" &
    pid=$!
    for _ in $(seq 1 600); do
        if grep -q listening "$work/server.out" 2>/dev/null; then break; fi
        sleep 0.05
    done
    port=$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$work/server.out")
    [ -n "$port" ] || { echo "server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
}

stop_server() {
    kill -TERM "$pid"
    wait "$pid" || true
    pid=""
}

# One wrk run; prints a result row.
measure() { # label script lua [country]
    local label=$1 script=$2 lua=$3 country=${4:-}
    BENCH_COUNTRY=$country "${pinWrk[@]}" wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$benchdir/$lua" \
        "http://127.0.0.1:$port/$script" >"$work/wrk.txt" 2>&1
    local rps p99 errors
    rps=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk.txt")
    p99=$(awk '$1 == "99%" {print $2}' "$work/wrk.txt")
    errors=$(awk '/Non-2xx|Socket errors|not-done/ {printf "%s ", $0}' "$work/wrk.txt")
    printf "%-10s %-9s %-34s %12s %10s  %s\n" "$backend" "$table_size" "$label" "$rps" "$p99" "$errors"
}

run_all() {
    measure "world top-30 reads" GetScoreQz.php list.lua
    measure "country top-30 reads (DE)" GetScoreCountryQz.php list.lua DE
    measure "durable score posts" PostScoreQz.php post.lua
}

echo "lanedash-server load benchmark: wrk -t2 -c$connections -d${seconds}s; server (and PostgreSQL) on CPUs $serverCpus, wrk on CPUs $wrkCpus"
printf "%-10s %-9s %-34s %12s %10s\n" backend players run "requests/s" "p99"
for backend in $backends; do
    rm -rf "$work/data"
    flags=()
    seedTarget=(--sqlite "$work/data/lanedash-server.sqlite3")
    if [ "$backend" = postgres ]; then
        "${pinServer[@]}" "$pgscript" start "$work/pg" >/dev/null
        url="$(cat "$work/pg/url")"
        psql "$url/postgres" -qc "CREATE DATABASE bench" >/dev/null
        flags=(--database-url "$url/bench")
        seedTarget=(--database-url "$url/bench")
    fi
    mkdir -p "$work/data"
    "$seed" "${seedTarget[@]}" --players 1000 >/dev/null
    table_size=1k
    start_server "${flags[@]}"
    run_all
    stop_server

    "$seed" "${seedTarget[@]}" --players "$players" | sed "s/^/  $backend: /"
    table_size=$((players / 1000))k
    started=$(date +%s.%N)
    start_server "${flags[@]}"
    echo "  $backend: start-up with $players players: $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {printf "%.2f", b - a}') s"
    run_all
    stop_server
    if [ "$backend" = postgres ]; then "$pgscript" stop "$work/pg" >/dev/null; fi
done
