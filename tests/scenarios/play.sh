#!/usr/bin/env bash
# Plays one scenario with the real program, without a window, in a fresh data folder.
#   play.sh MAREVO SCENARIO.scn OUTPUT_ROOT
# Header lines of the scenario configure the run:
#   #! env NAME=VALUE     set an environment variable (LANG=ca_ES.UTF-8 for a Catalan device)
#   #! window WxH DPI     play in a real window instead, on an X server of its own (Xvfb,
#                         on a free display number) with a screen of W x H pixels at DPI
#   #! seed FILE.sql      run the SQL file (beside the scenario) on the database first
#   #! check FILE.sql     after the run, every row the SQL returns must be the text 1
# Screenshots land in OUTPUT_ROOT/NAME/, and the data folder is kept there as data/.
set -euo pipefail
marevo=$(realpath "$1")
scenario=$(realpath "$2")
mkdir -p "$3"
root=$(realpath "$3")
name=$(basename "$scenario" .scn)
here=$(cd "$(dirname "$scenario")" && pwd)
out="$root/$name"
rm -rf "$out"
mkdir -p "$out/data"

envs=()
window=()
while IFS= read -r line; do
    case "$line" in
    "#! env "*) envs+=("${line#\#! env }") ;;
    "#! window "*) read -r -a window <<< "${line#\#! window }" ;;
    "#! seed "*)
        sqlite3 "$out/data/dudodacionManos.db" < "$here/${line#\#! seed }"
        ;;
    esac
done < "$scenario"

cd "$out"
if ((${#window[@]})); then
    if ((${#window[@]} != 2)); then
        echo "FAILED $scenario: the window header reads \"#! window WxH DPI\"" >&2
        exit 1
    fi
    # The screen reports its size in millimetres, as a monitor does, from the DPI given.
    env LANG=C.UTF-8 LC_ALL= QT_QPA_PLATFORM=xcb "${envs[@]}" \
        xvfb-run --auto-servernum --server-args="-screen 0 ${window[0]}x24 -dpi ${window[1]} -nolisten tcp" \
        "$marevo" --window --data-dir "$out/data" --script "$scenario"
else
    env LANG=C.UTF-8 LC_ALL= QT_QPA_PLATFORM=offscreen "${envs[@]}" \
        "$marevo" --offscreen --data-dir "$out/data" --script "$scenario"
fi

status=0
while IFS= read -r line; do
    case "$line" in
    "#! check "*)
        file="$here/${line#\#! check }"
        result=$(sqlite3 "$out/data/dudodacionManos.db" < "$file")
        if [ -z "$result" ] || echo "$result" | grep -qv '^1$'; then
            echo "FAILED check $file: the database does not hold what it should (got: $result)" >&2
            status=1
        fi
        ;;
    esac
done < "$scenario"
exit $status
