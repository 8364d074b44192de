#!/usr/bin/env bash
# The executable plays a whole game of connect four against the computer from the command line:
# red's taps come from an input script, the run ends by itself and prints its result; the same
# seed gives the same game.
set -euo pipefail
exe="$1"; script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a b; do
  "$exe" --headless --game 03_CONNECT4 --vs-cpu Hard --seed 3 --input-script "$script" --frames 20000 \
         --data-dir "$dir/data-$run" --log "$dir/$run.log" > "$dir/$run.out"
done
grep -qx 'result: \(red\|blue\|tie\)' "$dir/a.out" || { echo "no result line:"; cat "$dir/a.out"; exit 1; }
test "$(wc -l < "$dir/a.out")" -eq 1 || { echo "more than the result on standard output"; cat "$dir/a.out"; exit 1; }
cmp "$dir/a.out" "$dir/b.out" || { echo "the same seed gave another result"; exit 1; }
if grep -q . "$dir/a.log"; then echo "warnings or errors in the log:"; cat "$dir/a.log"; exit 1; fi
# Asking for a mode the entry does not have, or an unknown game, is refused before anything starts.
if "$exe" --headless --game 03_CONNECT4 --difficulty Easy --frames 5 2> "$dir/err"; then echo "accepted --difficulty"; exit 1; fi
grep -q "two-player game" "$dir/err"
if "$exe" --headless --game 97_NONE --frames 5 2> "$dir/err"; then echo "accepted an unknown game"; exit 1; fi
grep -q "no game \"97_NONE\"" "$dir/err"
"$exe" --list-games | grep -qP '^03_CONNECT4\tplayable\ttwo\tConnect Four$'
echo "$(cat "$dir/a.out")"
