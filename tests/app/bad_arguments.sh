#!/usr/bin/env bash
# A bad argument or an unreadable file is a one-line error and exit code 2.
set -uo pipefail
exe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo '[{"t": 0, "type": "fly"}]' > "$dir/bad.json"
fail=0
check() {
  local out rc
  out=$("$exe" "$@" 2>&1 >/dev/null); rc=$?
  if [ "$rc" -ne 2 ]; then echo "expected exit 2 for: $*  (got $rc)"; fail=1; fi
  if [ -z "$out" ]; then echo "no message for: $*"; fail=1; fi
}
check --frames
check --frames abc
check --frames -3
check --seed 99999999999
check --bogus
check --headless --input-script "$dir/missing.json"
check --headless --input-script "$dir/bad.json"
check --headless --log /nonexistent-dir/x.log
check --headless --screenshot /nonexistent-dir/x.png
exit $fail
