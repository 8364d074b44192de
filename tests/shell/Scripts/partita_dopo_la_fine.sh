#!/usr/bin/env bash
# The command-line game's one result, whatever comes after it (genera_dopo_la_fine.py writes the
# scripts):
#   - a game against the computer whose script goes on pressing the menu after the end, so that a
#     second game opens before the run is over, still prints the first game's result and exits 0;
#   - a player who closes the game with its close button: "result: closed", exit 0.
#   partita_dopo_la_fine.sh EXE SCRIPT_DIR
set -euo pipefail
exe="$1"; scripts="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
gioca() {  # gioca SCRIPT NAME: the run's standard output in $dir/NAME.out, its exit code checked
  if ! "$exe" --headless --game 04_TRIS --vs-cpu Hard --seed 3 --input-script "$scripts/$1" --frames 20000 \
       --data-dir "$dir/data-$2" --log "$dir/$2.log" > "$dir/$2.out" 2> "$dir/$2.err"; then
    echo "$2: the run failed:"; tail -3 "$dir/$2.err"; exit 1
  fi
  test "$(wc -l < "$dir/$2.out")" -eq 1 || { echo "$2: not one line on standard output:"; cat "$dir/$2.out"; exit 1; }
}
gioca dopo_la_fine.json dopo
grep -qx 'result: \(red\|blue\|tie\)' "$dir/dopo.out" || { echo "no result of the first game:"; cat "$dir/dopo.out"; exit 1; }
# The presses after the end did reach the menu: they stop missing once the game has closed.
last_miss=$(grep -o 'press at t=[0-9.]*' "$dir/dopo.log" | tail -1 | grep -o '[0-9][0-9.]*' | cut -d. -f1)
test "${last_miss:-999}" -lt 170 || { echo "the presses never reached the menu"; exit 1; }
gioca chiude.json chiude
grep -qx 'result: closed' "$dir/chiude.out" || { echo "closing the game gave:"; cat "$dir/chiude.out"; exit 1; }
cat "$dir/dopo.out" "$dir/chiude.out"
