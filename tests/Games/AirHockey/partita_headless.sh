#!/usr/bin/env bash
# The executable plays a whole game of air hockey against the computer from the command line:
# red's finger comes from an input script (a red who drags at random), the run ends by itself and
# prints its result; the same seed gives the same game; the log stays empty.
set -euo pipefail
exe="$1"; script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a b; do
  "$exe" --headless --game 18_AIRHOCKEY --vs-cpu Hard --seed 3 --input-script "$script" --frames 20000 \
         --data-dir "$dir/data-$run" --log "$dir/$run.log" > "$dir/$run.out"
done
grep -qx 'result: \(red\|blue\|tie\)' "$dir/a.out" || { echo "no result line:"; cat "$dir/a.out"; exit 1; }
test "$(wc -l < "$dir/a.out")" -eq 1 || { echo "more than the result on standard output"; cat "$dir/a.out"; exit 1; }
cmp "$dir/a.out" "$dir/b.out" || { echo "the same seed gave another result"; exit 1; }
if grep -q . "$dir/a.log"; then echo "warnings or errors in the log:"; cat "$dir/a.log"; exit 1; fi
"$exe" --list-games | grep -qP '^18_AIRHOCKEY\tplayable\ttwo\tAir Hockey$'
echo "$(cat "$dir/a.out")"
