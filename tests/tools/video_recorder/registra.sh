#!/usr/bin/env bash
# The recorder from the command line: a second of a game's clip and of a promotional scene, the
# same both times, with a preview; the catalogue left alone with --no-catalogue; bad requests
# refused before anything is written.
#   registra.sh RECORDER
set -euo pipefail
rec="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a b; do
  "$rec" 04_TRIS --seconds 1 --no-catalogue --out "$dir/$run/Resources/Tutorial/04_TRIS.webm" > "$dir/$run.out"
done
grep -q "04_TRIS.webm: 30 frames (1.0 s)" "$dir/a.out" || { echo "unexpected report:"; cat "$dir/a.out"; exit 1; }
if grep -q "warning or error" "$dir/a.out"; then cat "$dir/a.out"; exit 1; fi
test -s "$dir/a/Resources/Tutorial/04_TRIS.jpg" || { echo "no preview"; exit 1; }
cmp "$dir/a/Resources/Tutorial/04_TRIS.webm" "$dir/b/Resources/Tutorial/04_TRIS.webm" || { echo "two runs, two clips"; exit 1; }
"$rec" --scene PromoNembrio --screen 960x540 --size 640x360 --seconds 1 --preview-at 0.5 --out "$dir/promo.webm" > "$dir/promo.out"
grep -q "promo.webm: 30 frames" "$dir/promo.out" || { cat "$dir/promo.out"; exit 1; }
test -s "$dir/promo.jpg"
code=0; "$rec" 97_NONE --out "$dir/none.webm" 2> "$dir/err" || code=$?
test "$code" -eq 2 && grep -q "no game template 97_NONE.json" "$dir/err" || { echo "unknown game: $code"; cat "$dir/err"; exit 1; }
code=0; "$rec" --scene Nessuna --out "$dir/none.webm" 2> "$dir/err" || code=$?
test "$code" -eq 2 && grep -q "no scene \"Nessuna\"" "$dir/err" || { echo "unknown scene: $code"; exit 1; }
code=0; "$rec" 04_TRIS --size 101x64 2> "$dir/err" || code=$?
test "$code" -eq 2 && grep -q "even" "$dir/err" || { echo "odd size: $code"; exit 1; }
test ! -e "$dir/none.webm"
echo ok
