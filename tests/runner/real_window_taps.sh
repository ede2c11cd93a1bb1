#!/usr/bin/env bash
# Clicks sent by xdotool into the program's real window, on an X server of the test's own
# (Xvfb), eight at each of three delays (137, 173 and 211 ms), land as taps of the tapping
# test; every stored interval, in the run's results and in its touch log, must lie within
# 2 ms of the spacing the X server stamped on the clicks. The spacing is read from the
# server's own event times by a listener of its raw button events, so that what is checked
# is the program's event stamps, not how punctually xdotool slept or the frames ran.
#   real_window_taps.sh MAREVO X_BUTTON_TIMES OUTPUT_ROOT
# Exits 77 (skipped) with the reason when Xvfb, xdotool or the listener is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--inside" ]; then
    # On the X server that xvfb-run started: the listener, the program, the clicks.
    marevo=$2 listener=$3 out=$4
    cd "$out"
    "$listener" >clicks.txt 2>listener.log &
    listening=$!
    for _ in $(seq 1 100); do
        grep -q listening clicks.txt 2>/dev/null && break
        sleep 0.1
    done
    if ! grep -q listening clicks.txt; then
        echo "FAILED the listener of the X server's button events did not start:"
        cat listener.log
        kill "$listening" 2>/dev/null
        exit 1
    fi
    env LANG=C.UTF-8 LC_ALL= QT_QPA_PLATFORM=xcb "$marevo" --window --data-dir "$out/data" \
        --script "$here/real_window_taps.scn" >marevo.log 2>&1 &
    program=$!
    # The scenario writes this picture once the tapping test has loaded.
    for _ in $(seq 1 1200); do
        [ -f ready.png ] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -f ready.png ]; then
        echo "FAILED the program did not reach the tapping test:"
        cat marevo.log
        kill "$listening" "$program" 2>/dev/null
        exit 1
    fi
    window=$(xdotool search --onlyvisible --name '^Marevo$' | head -1)
    # The countdown ends 3.49 s after the test loaded, the ten seconds 10 s later; the
    # clicks take about four seconds from 4.5 s on.
    sleep 4.5
    xdotool mousemove --window "$window" 864 600
    for delay in 137 173 211; do
        xdotool click --repeat 8 --delay "$delay" 1
    done
    wait "$program"
    status=$?
    sleep 0.2
    kill "$listening" 2>/dev/null
    wait "$listening" 2>/dev/null
    if [ $status -ne 0 ]; then
        echo "FAILED the scenario did not play through:"
        cat marevo.log
        exit 1
    fi
    exit 0
fi

marevo=$(realpath "$1")
listener=${2:-}
out="$3/real_window_taps"
skip() {
    echo "SKIPPED real-window taps: $1"
    exit 77
}
command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/packages.sh installs xvfb and xauth)"
command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/packages.sh installs it)"
command -v sqlite3 >/dev/null || skip "sqlite3 is not installed (scripts/packages.sh installs it)"
[ -n "$listener" ] && [ -x "$listener" ] || skip "the listener x_button_times was not built (it needs libxcb1-dev)"

rm -rf "$out"
mkdir -p "$out/data"
sqlite3 "$out/data/dudodacionManos.db" <"$here/real_window_taps.sql"
xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -dpi 96 -nolisten tcp" \
    "$0" --inside "$marevo" "$(realpath "$listener")" "$out" || exit 1

/usr/bin/python3 - "$out" <<'EOF'
import sqlite3, sys
out = sys.argv[1]
db = sqlite3.connect(out + "/data/dudodacionManos.db")
rows = db.execute("SELECT rowid, resultados FROM Ejercicio WHERE idEjercicio = 0").fetchall()
if len(rows) != 1:
    sys.exit(f"FAILED one tapping run should be stored, not {len(rows)}")
run, resultados = rows[0]
# Taps; repetitions; reaction time; then every tap's time: the reaction, then intervals.
fields = [f for f in resultados.split(";") if f]
taps = int(fields[0])
stored = [float(f) * 1000 for f in fields[4:]]
downs = [t for (t,) in db.execute(
    "SELECT t FROM TouchEvent WHERE run = ? AND phase = 'down' ORDER BY rowid", (run,))]
presses = [int(line.split()[2]) for line in open(out + "/clicks.txt") if line.startswith("press ")]
if not (len(presses) == taps == len(downs) == 24):
    sys.exit(f"FAILED 24 clicks should be 24 taps: the server saw {len(presses)} presses, the run "
             f"stored {taps} taps and its log {len(downs)} landings")
sent = [b - a for a, b in zip(presses, presses[1:])]
logged = [b - a for a, b in zip(downs, downs[1:])]
worst = 0.0
for i, (s, r, l) in enumerate(zip(sent, stored, logged)):
    # The log keeps whole milliseconds from the run's start, so each of its two ends may
    # be half a millisecond off.
    off = max(abs(r - s), abs(l - s))
    worst = max(worst, off)
    if off > 2:
        sys.exit(f"FAILED interval {i + 1}: the server stamped {s} ms between the clicks, the run "
                 f"stored {r:.3f} ms and its log {l} ms")
groups = [sent[0:7], sent[8:15], sent[16:23]]
spread = ", ".join(f"{d}: {min(g)} to {max(g)} ms" for d, g in zip((137, 173, 211), groups))
errors = [abs(r - s) for s, r in zip(sent, stored)]
print(f"real-window taps: 24 clicks, the 23 stored intervals within {max(errors):.2f} ms of the server's "
      f"spacing (mean {sum(errors) / len(errors):.2f} ms; the log's within {worst:.2f} ms); the clicks "
      f"as sent: {spread}")
EOF
