#!/usr/bin/env bash
# A single-player minigame played whole from the command line:
#   partita_singola.sh EXE GAME_ID "English name" DIFFICULTY SEED INPUT_SCRIPT
# The player's fingers come from the input script; the run ends by itself and prints its one
# result line; the same seed gives the same game and the same log, and the log holds no warning
# or error. The game is listed as playable and single-player, and --vs-cpu is refused before
# anything starts.
set -euo pipefail
exe="$1"; game="$2"; name="$3"; level="$4"; seed="$5"; script="$6"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a b; do
  "$exe" --headless --game "$game" --difficulty "$level" --seed "$seed" --input-script "$script" --frames 20000 \
         --data-dir "$dir/data-$run" --log "$dir/$run.log" > "$dir/$run.out"
done
grep -qx 'result: finished' "$dir/a.out" || { echo "no result line:"; cat "$dir/a.out"; exit 1; }
test "$(wc -l < "$dir/a.out")" -eq 1 || { echo "more than the result on standard output"; cat "$dir/a.out"; exit 1; }
cmp "$dir/a.out" "$dir/b.out" || { echo "the same seed gave another result"; exit 1; }
cmp "$dir/a.log" "$dir/b.log" || { echo "the same seed gave another log"; exit 1; }
if grep -q . "$dir/a.log"; then echo "warnings or errors in the log:"; cat "$dir/a.log"; exit 1; fi
if "$exe" --headless --game "$game" --vs-cpu Easy --frames 5 2> "$dir/err"; then echo "accepted --vs-cpu"; exit 1; fi
grep -q "single-player game" "$dir/err"
"$exe" --list-games | grep -qP "^${game}\tplayable\tsingle\t${name}\$" || { echo "$game is not listed as \"$name\""; exit 1; }
cat "$dir/a.out"
