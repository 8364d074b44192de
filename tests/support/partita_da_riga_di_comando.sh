#!/usr/bin/env bash
# A minigame played whole from the command line:
#   partita_da_riga_di_comando.sh EXE GAME_ID "English name" INPUT_SCRIPT
# A two-player game is played against the computer (at Hard), a single-player game alone (at
# Medium), with seed 3; LUDO_CLI_DIFFICULTY and LUDO_CLI_SEED choose others. The fingers come from
# the input script. The run ends by itself and prints its one result line; the same seed gives the
# same game and the same log, and the log holds no warning or error. The game is listed as playable
# in its mode, and the other mode, or an unknown game, is refused before anything starts. With
# LUDO_CLI_STORES=1 the run must also have written the preference store.
set -euo pipefail
exe="$1"; game="$2"; name="$3"; script="$4"
seed="${LUDO_CLI_SEED:-3}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
listing=$("$exe" --list-games | grep -P "^${game}\t" || true)
if echo "$listing" | grep -qP "\tsingle\t"; then
  mode=single; play=(--difficulty "${LUDO_CLI_DIFFICULTY:-Medium}"); other=(--vs-cpu Easy); refusal="single-player game"
  results='result: finished'
else
  mode=two; play=(--vs-cpu "${LUDO_CLI_DIFFICULTY:-Hard}"); other=(--difficulty Easy); refusal="two-player game"
  results='result: \(red\|blue\|tie\)'
fi
for run in a b; do
  "$exe" --headless --game "$game" "${play[@]}" --seed "$seed" --input-script "$script" --frames 100000 \
         --data-dir "$dir/data-$run" --log "$dir/$run.log" > "$dir/$run.out"
done
grep -qx "$results" "$dir/a.out" || { echo "no result line:"; cat "$dir/a.out"; exit 1; }
test "$(wc -l < "$dir/a.out")" -eq 1 || { echo "more than the result on standard output"; cat "$dir/a.out"; exit 1; }
cmp "$dir/a.out" "$dir/b.out" || { echo "the same seed gave another result"; exit 1; }
cmp "$dir/a.log" "$dir/b.log" || { echo "the same seed gave another log"; exit 1; }
if grep -q . "$dir/a.log"; then echo "warnings or errors in the log:"; cat "$dir/a.log"; exit 1; fi
if [ "${LUDO_CLI_STORES:-}" = 1 ]; then test -s "$dir/data-a/prefs.sqlite" || { echo "no preference store written"; exit 1; }; fi
if "$exe" --headless --game "$game" "${other[@]}" --frames 5 2> "$dir/err"; then echo "accepted ${other[0]}"; exit 1; fi
grep -q "$refusal" "$dir/err"
if "$exe" --headless --game 97_NONE --frames 5 2> "$dir/err"; then echo "accepted an unknown game"; exit 1; fi
grep -q "no game \"97_NONE\"" "$dir/err"
echo "$listing" | grep -qP "^${game}\tplayable\t${mode}\t${name}\$" || { echo "$game is not listed as \"$name\""; exit 1; }
cat "$dir/a.out"
