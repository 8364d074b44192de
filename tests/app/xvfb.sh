#!/usr/bin/env bash
# Under Xvfb the game opens a real window and draws into it.
set -euo pipefail
xvfb="$1"; exe="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$xvfb" -a -s "-screen 0 720x1280x24" "$exe" --frames 120 --data-dir "$dir/data" --screenshot "$dir/window.png"
test -s "$dir/window.png"
