#!/usr/bin/env bash
# A whole three-game tournament against the computer, played headless from the main menu by
# torneo_contro_computer.json: consent, the tournament button, against the computer at Easy, the
# three games through the interval screens, the result screen, back to the main menu.
#   torneo.sh EXE SCRIPT OUTDIR
# Checks the log (three decided games, no forced end, every press found its button, no error)
# and leaves OUTDIR/torneo_intervallo.png (after the first game), OUTDIR/torneo_risultato.png and
# OUTDIR/torneo_menu.png (the menu afterwards). The run is deterministic for its seed: it plays on
# a copy of the built assets whose catalogue releases only the games below, and from those seed 34
# draws three games that end within the script's windows. Games added to the catalogue later so
# do not change the draw; to draw from another set, change the list (genera_torneo.py writes the
# script, and another seed may be needed).
set -euo pipefail
exe="$1"; script="$2"; out="$3"
giochi="01_SCACCHI 02_DAMA 03_CONNECT4 04_TRIS 05_DOTSBOXES 06_MEMORY 07_ROCKPAPERSCISSORS 08_MATHGAME
        09_POPIT 13_POOL 15_BOWLING 18_AIRHOCKEY 35_HOTPOTATO 36_WHACKAMOLE 37_KNIFEHIT 60_SOLITAIRE
        61_SLIDINGPUZZLE 62_BLOCKPUZZLE 64_TAPMATCH"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$out"
cp -r "$(dirname "$exe")/../assets" "$dir/assets"
catalogo="$dir/assets/Resources/Catalogo/Giochi.json"
awk -v keep="$giochi" 'BEGIN { n = split(keep, k, /[ \n]+/); for (i = 1; i <= n; i++) tieni["\"" k[i] "\""] = 1 }
  match($0, /"id": "[^"]*"/) { id = substr($0, RSTART + 6, RLENGTH - 6); if (!(id in tieni)) sub(/"includeInRelease": true/, "\"includeInRelease\": false") }
  { print }' "$catalogo" > "$catalogo.new"
mv "$catalogo.new" "$catalogo"
export LUDO_ASSETS="$dir/assets"
run() {  # run FRAMES SHOT
  rm -rf "$dir/data"
  "$exe" --headless --seed 34 --frames "$1" --input-script "$script" --data-dir "$dir/data" \
         --log "$dir/log.txt" --screenshot "$2" > "$dir/out.txt" 2>&1
}
run 16200 "$out/torneo_menu.png"
for i in 0 1 2; do
  test "$(grep -c "Just finished game $i, winner is" "$dir/out.txt")" -eq 1 || { echo "game $i not decided once"; cat "$dir/out.txt"; exit 1; }
done
test "$(grep -c "^Starting game " "$dir/out.txt")" -eq 3 || { echo "not three games"; grep "Starting game" "$dir/out.txt"; exit 1; }
if grep -q "Tournament forced to quit" "$dir/out.txt"; then echo "the series was forced to end"; cat "$dir/out.txt"; exit 1; fi
if grep -q "InputScript" "$dir/out.txt"; then echo "a press missed its button:"; grep "InputScript" "$dir/out.txt"; exit 1; fi
if grep -q "^Error" "$dir/out.txt"; then echo "errors in the log:"; grep "^Error" "$dir/out.txt"; exit 1; fi
run 6660 "$out/torneo_intervallo.png"
grep -q "Just finished game 0" "$dir/out.txt"
run 15660 "$out/torneo_risultato.png"
grep -q "Just finished game 2" "$dir/out.txt"
for f in torneo_menu torneo_intervallo torneo_risultato; do
  head -c 8 "$out/$f.png" | od -An -tx1 | grep -q "89 50 4e 47" || { echo "$f is not a PNG"; exit 1; }
done
echo "tournament played; pictures in $out"
