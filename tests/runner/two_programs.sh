#!/usr/bin/env bash
# Two copies of the program save patients into one data folder at the same time; then
# every patient must be stored once and listed.
#   two_programs.sh MAREVO OUTPUT_ROOT
set -uo pipefail
marevo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
out="$2/two_programs"
rm -rf "$out"
mkdir -p "$out/data"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=
run() { "$marevo" --offscreen --data-dir "$out/data" --script "$here/$1"; }

run two_programs_first.scn >"$out/first.log" 2>&1 &
first=$!
run two_programs_second.scn >"$out/second.log" 2>&1 &
second=$!
status=0
wait "$first" || { echo "FAILED the first copy:"; grep -E "FAILED|  " "$out/first.log"; status=1; }
wait "$second" || { echo "FAILED the second copy:"; grep -E "FAILED|  " "$out/second.log"; status=1; }
[ $status -eq 0 ] || exit 1
if ! run two_programs_list.scn; then
    echo "FAILED a patient of one copy is not listed"
    exit 1
fi
rows=$(sqlite3 "$out/data/dudodacionManos.db" "select count(*), count(distinct nombre) from User")
if [ "$rows" != "16|16" ]; then
    echo "FAILED the patients are not stored once each (rows, names: $rows)"
    exit 1
fi
echo "both copies stored every patient once"
