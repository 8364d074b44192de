#!/usr/bin/env bash
# Under Xvfb the game opens a real window and draws into it; the window's picture (read back
# through the renderer the window shows its frames with) is the picture a headless run of the
# same frames draws, within the pixel tests' tolerance.
set -euo pipefail
xvfb="$1"; exe="$2"; compare="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$xvfb" -a -s "-screen 0 720x1280x24" "$exe" --frames 120 --seed 7 --data-dir "$dir/data-window" \
        --screenshot "$dir/window.png" --log "$dir/window.log"
test -s "$dir/window.png"
grep -h "Frames are shown through" "$dir/window.log" || true
"$exe" --headless --frames 120 --seed 7 --data-dir "$dir/data-headless" --screenshot "$dir/headless.png"
"$compare" "$dir/window.png" "$dir/headless.png" 8
