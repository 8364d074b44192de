#!/usr/bin/env bash
# Two headless runs with the same input script and seed write the same log and screenshot.
set -euo pipefail
exe="$1"; script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in a b; do
  "$exe" --headless --frames 120 --seed 7 --input-script "$script" \
         --data-dir "$dir/data-$run" --log "$dir/$run.log" --screenshot "$dir/$run.png"
done
test -s "$dir/a.png" || { echo "no screenshot"; exit 1; }
head -c 8 "$dir/a.png" | od -An -tx1 | grep -q "89 50 4e 47" || { echo "not a PNG"; exit 1; }
cmp "$dir/a.log" "$dir/b.log" || { echo "logs differ"; diff "$dir/a.log" "$dir/b.log" | head; exit 1; }
cmp "$dir/a.png" "$dir/b.png" || { echo "screenshots differ"; exit 1; }
echo "deterministic: $(wc -l < "$dir/a.log") log lines, $(stat -c %s "$dir/a.png") byte screenshot"
