#!/usr/bin/env bash
# A two-player minigame played whole against the computer from the command line:
#   partita_da_riga_di_comando.sh EXE GAME_ID "English name" INPUT_SCRIPT
# Red's fingers come from the input script; the run ends by itself and prints its one result line;
# the same seed gives the same game and the same log, and the log holds no warning or error. The
# game is listed as playable, and a mode the entry does not have, or an unknown game, is refused
# before anything starts.
set -euo pipefail
exe="$1"; game="$2"; name="$3"; script="$4"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a b; do
  "$exe" --headless --game "$game" --vs-cpu Hard --seed 3 --input-script "$script" --frames 20000 \
         --data-dir "$dir/data-$run" --log "$dir/$run.log" > "$dir/$run.out"
done
grep -qx 'result: \(red\|blue\|tie\)' "$dir/a.out" || { echo "no result line:"; cat "$dir/a.out"; exit 1; }
test "$(wc -l < "$dir/a.out")" -eq 1 || { echo "more than the result on standard output"; cat "$dir/a.out"; exit 1; }
cmp "$dir/a.out" "$dir/b.out" || { echo "the same seed gave another result"; exit 1; }
cmp "$dir/a.log" "$dir/b.log" || { echo "the same seed gave another log"; exit 1; }
if grep -q . "$dir/a.log"; then echo "warnings or errors in the log:"; cat "$dir/a.log"; exit 1; fi
if "$exe" --headless --game "$game" --difficulty Easy --frames 5 2> "$dir/err"; then echo "accepted --difficulty"; exit 1; fi
grep -q "two-player game" "$dir/err"
if "$exe" --headless --game 97_NONE --frames 5 2> "$dir/err"; then echo "accepted an unknown game"; exit 1; fi
grep -q "no game \"97_NONE\"" "$dir/err"
"$exe" --list-games | grep -qP "^${game}\tplayable\ttwo\t${name}\$" || { echo "$game is not listed as \"$name\""; exit 1; }
cat "$dir/a.out"
