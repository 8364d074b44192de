#!/usr/bin/env bash
# A bad argument or an unusable file is a one-line error and exit code 2, and nothing is written.
set -uo pipefail
exe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo '[{"t": 0, "type": "fly"}]' > "$dir/bad.json"
echo '[{"t": 0, "type": "quit"}]' > "$dir/quit.json"
# Input scripts are capped at 16 MiB: one just under (valid, padded) and one just over (sparse).
{ echo '[{"t": 0, "type": "quit"}]'; } > "$dir/under.json"
truncate -s $((16 * 1024 * 1024)) "$dir/under.json"
sed -i 's/\x0/ /g' "$dir/under.json"
truncate -s $((16 * 1024 * 1024 + 1)) "$dir/over.json"
fail=0
out=""
check() {
  local rc
  out=$("$exe" "$@" 2>&1 >/dev/null); rc=$?
  local args="$*"
  if [ "$rc" -ne 2 ]; then echo "expected exit 2 for: ${args:0:200}  (got $rc)"; fail=1; fi
  if [ -z "$out" ]; then echo "no message for: ${args:0:200}"; fail=1; fi
}
says() {  # the last message holds the text
  if ! grep -qF -- "$1" <<<"$out"; then echo "expected \"$1\" in: ${out:0:400}"; fail=1; fi
}
check --frames
check --frames abc
check --frames -3
check --frames " 5"
check --seed 99999999999
check --seed +7
check --seed 0x10
check --bogus
# The usage follows the error once, each argument in it once.
if [ "$(grep -o -- "--game" <<<"$out" | wc -l)" -ne 1 ]; then echo "the usage names --game more than once: $out"; fail=1; fi
says "usage: ludoverra"
check --headless=no
says "--headless takes no value"
check --help=foo
check --data-dir ""
says "--data-dir needs a value"
check --log ""
check --screenshot ""
check --headless --input-script "$dir/missing.json"
check --headless --input-script "$dir/bad.json"
check --headless --log /nonexistent-dir/x.log
check --headless --screenshot /nonexistent-dir/x.png
check --headless --screenshot "$dir"
says "it is a folder"
check --headless --set no.such.key=1
says '"no.such.key"'
says "nearest known"
check --headless --set net.makerhost=x
says "net.makerHost"
check --headless --data-dir "$dir/data" --scene NoSuchScene
says '"NoSuchScene"'
says "Avvio"

# Input that exhausts the machine is refused at its stated bound, and quoted input is cut.
check --headless --input-script /dev/zero
says "larger than 16 MiB"
check --headless --input-script "$dir/over.json"
says "larger than 16 MiB"
rc=0; "$exe" --headless --frames 1 --data-dir "$dir/data" --input-script "$dir/under.json" 2>/dev/null || rc=$?
if [ "$rc" -ne 0 ]; then echo "a script just under the cap was refused ($rc)"; fail=1; fi
long=$(head -c 100000 /dev/zero | tr '\0' k)
check "--$long"
if [ "${#out}" -gt 2000 ]; then echo "a long argument is echoed whole (${#out} characters)"; fail=1; fi
says "(100002 bytes)"
check --headless --set "$long=1"
if [ "${#out}" -gt 2000 ]; then echo "a long setting key is echoed whole (${#out} characters)"; fail=1; fi

# A bad argument leaves an existing log, and a missing screenshot, as they were.
echo "the last run's log" > "$dir/old.log"
for bad in "--scene NoSuchScene" "--set no.such.key=1" "--frames x" "--screenshot /nonexistent-dir/x.png"; do
  # shellcheck disable=SC2086
  check --headless --data-dir "$dir/data" --log "$dir/old.log" --screenshot "$dir/new.png" $bad
  if [ "$(cat "$dir/old.log")" != "the last run's log" ]; then echo "the log was truncated by: $bad"; fail=1; fi
  if [ -e "$dir/new.png" ]; then echo "a screenshot file was left by: $bad"; fail=1; fi
done
exit $fail
