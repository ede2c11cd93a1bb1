#!/usr/bin/env bash
# Kills the program with SIGKILL just after it stored an accepted run, then starts it
# again on the same data folder: the session must be finished and on the results screen.
#   kill_after_run.sh MAREVO OUTPUT_ROOT
set -uo pipefail
marevo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
out="$2/kill_after_run"
db="$out/data/dudodacionManos.db"
rm -rf "$out"
mkdir -p "$out/data"
sqlite3 "$db" < "$here/kill_after_run_seed.sql"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=

"$marevo" --offscreen --data-dir "$out/data" --script "$here/kill_after_run_session.scn" \
    >"$out/first.log" 2>&1 &
pid=$!
stored=0
# The marker is the stored run; the scenario waits at the hub long after it.
for _ in $(seq 1 1200); do
    stored=$(sqlite3 "$db" "select count(*) from Ejercicio" 2>/dev/null || echo 0)
    [ "${stored:-0}" -ge 1 ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAILED the first run ended before it stored a run:"
        cat "$out/first.log"
        exit 1
    fi
    sleep 0.1
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
if [ "${stored:-0}" -lt 1 ]; then
    echo "FAILED no run was stored"
    exit 1
fi

if ! "$marevo" --offscreen --data-dir "$out/data" --script "$here/kill_after_run_results.scn"; then
    echo "FAILED the session of the killed run is not reachable"
    exit 1
fi
state=$(sqlite3 "$db" "select finalizado from Sesion")
if [ "$state" != "1" ]; then
    echo "FAILED the session is not finished (finalizado: $state)"
    exit 1
fi
echo "the killed session is finished and reachable"
