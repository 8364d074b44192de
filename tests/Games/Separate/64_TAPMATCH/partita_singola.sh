#!/usr/bin/env bash
# The tile-matching game played from the command line: the first level, with its tutorial, by the
# fingers of the input script at each difficulty; the run ends by itself once the level is won and
# prints its one result line; the same seed gives the same log, and the log holds no warning or
# error. The game is listed as a playable single-player game and refuses --vs-cpu.
#   partita_singola.sh EXE INPUT_SCRIPT
set -euo pipefail
exe="$1"; script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for d in Easy Medium Hard; do
  for run in a b; do
    "$exe" --headless --game 64_TAPMATCH --difficulty "$d" --seed 7 --input-script "$script" --frames 3000 \
           --data-dir "$dir/data-$d-$run" --log "$dir/$d-$run.log" > "$dir/$d-$run.out"
  done
  grep -qx 'result: finished' "$dir/$d-a.out" || { echo "$d: no result line:"; cat "$dir/$d-a.out"; exit 1; }
  test "$(wc -l < "$dir/$d-a.out")" -eq 1 || { echo "$d: more than the result on standard output"; exit 1; }
  cmp "$dir/$d-a.log" "$dir/$d-b.log" || { echo "$d: the same seed gave another log"; exit 1; }
  # The level was won: the player's level moved on to 2.
  if command -v sqlite3 > /dev/null; then
    level=$(sqlite3 "$dir/data-$d-a/prefs.sqlite" "select value from prefs where key = 'GameUser.64_TAPMATCH.levelNumber'" 2> /dev/null || true)
    test "$level" = 2 || { echo "$d: the level was not won (stored level \"$level\")"; exit 1; }
  fi
  if grep -q . "$dir/$d-a.log"; then echo "$d: warnings or errors in the log:"; cat "$dir/$d-a.log"; exit 1; fi
done
if "$exe" --headless --game 64_TAPMATCH --vs-cpu Easy --frames 5 2> "$dir/err"; then echo "accepted --vs-cpu"; exit 1; fi
"$exe" --list-games | grep -qP "^64_TAPMATCH\tplayable\tsingle\t" || { echo "64_TAPMATCH is not listed as playable"; exit 1; }
cat "$dir/Easy-a.out"
