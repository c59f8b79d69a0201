#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL cluster on a free loopback port for the server tests.
#   pg_cluster.sh start DIR   -> cluster in DIR, its connection URL (without database) in DIR/url
#   pg_cluster.sh stop DIR    -> stops it and removes DIR
#   pg_cluster.sh pause DIR   -> stops it, keeping its data (an outage)
#   pg_cluster.sh resume DIR  -> starts it again on the same port
# Exits 77 (CTest's "skipped") when PostgreSQL's server binaries are not installed.
set -euo pipefail

command=${1:?start or stop}
dir=${2:?cluster folder}

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then bindir=$candidate; break; fi
done
if [ -z "$bindir" ]; then
    echo "PostgreSQL server binaries not found (install Debian's postgresql); skipping" >&2
    exit 77
fi

# initdb and postgres refuse to run as root: run them as the postgres system user, in a folder it owns.
as_owner=()
if [ "$(id -u)" = 0 ]; then
    if id postgres >/dev/null 2>&1; then
        as_owner=(runuser -u postgres --)
    else
        echo "running as root without a postgres user; cannot start a cluster" >&2
        exit 1
    fi
fi

case $command in
start)
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ ${#as_owner[@]} -gt 0 ]; then chown postgres: "$dir"; fi
    chmod 700 "$dir"
    "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -A trust -U lanedash -E UTF8 --locale=C.UTF-8 \
        --no-sync --no-instructions >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    for attempt in $(seq 1 20); do
        port=$((20000 + RANDOM % 40000))
        # Something already answering there? Then try another.
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
        if "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
            -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null 2>&1; then
            echo "postgresql://lanedash@127.0.0.1:$port" >"$dir/url"
            chmod 644 "$dir/url"
            cat "$dir/url"
            exit 0
        fi
    done
    echo "could not start PostgreSQL; its log:" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
    ;;
pause)
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
resume)
    port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$dir/url")
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null
    ;;
stop)
    if [ -d "$dir/data" ]; then
        "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: pg_cluster.sh start|stop|pause|resume DIR" >&2
    exit 2
    ;;
esac
