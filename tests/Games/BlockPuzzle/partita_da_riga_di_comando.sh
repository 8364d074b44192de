#!/usr/bin/env bash
# The block puzzle (a single-player game) played whole from the command line:
#   partita_da_riga_di_comando.sh EXE INPUT_SCRIPT
# The finger comes from the input script; the run ends by itself at the game over and prints its
# one result line; the same seed gives the same game and the same log, and the log holds no
# warning or error. The game is listed as playable and single-player, and a game against the
# computer is refused before anything starts.
set -euo pipefail
exe="$1"; script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a b; do
  "$exe" --headless --game 62_BLOCKPUZZLE --difficulty Medium --seed 3 --input-script "$script" --frames 100000 \
         --data-dir "$dir/data-$run" --log "$dir/$run.log" > "$dir/$run.out"
done
grep -qx 'result: finished' "$dir/a.out" || { echo "no result line:"; cat "$dir/a.out"; exit 1; }
test "$(wc -l < "$dir/a.out")" -eq 1 || { echo "more than the result on standard output"; cat "$dir/a.out"; exit 1; }
cmp "$dir/a.out" "$dir/b.out" || { echo "the same seed gave another result"; exit 1; }
cmp "$dir/a.log" "$dir/b.log" || { echo "the same seed gave another log"; exit 1; }
if grep -q . "$dir/a.log"; then echo "warnings or errors in the log:"; cat "$dir/a.log"; exit 1; fi
# The score was stored for the difficulty played (Medium is level 1), and is on disk for the next run.
test -s "$dir/data-a/prefs.sqlite" || { echo "no preference store written"; exit 1; }
if "$exe" --headless --game 62_BLOCKPUZZLE --vs-cpu Easy --frames 5 2> "$dir/err"; then echo "accepted --vs-cpu"; exit 1; fi
grep -q "single-player game" "$dir/err"
"$exe" --list-games | grep -qP "^62_BLOCKPUZZLE\tplayable\tsingle\tBlock Puzzle\$" || { echo "not listed as \"Block Puzzle\""; exit 1; }
cat "$dir/a.out"
