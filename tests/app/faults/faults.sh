#!/usr/bin/env bash
# Writes that fail are failures with their reason; stale files of killed writes go at start; no
# display is one line and an error.
set -uo pipefail
exe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

# 1. A screenshot to a full file system: exit 1 with the reason, and no file left there. A tiny
#    tmpfs in a private mount namespace when this user may mount one, else a file-size limit.
mkdir -p "$dir/full"
shot_on_full_disk() {
  if unshare -m true 2>/dev/null; then
    unshare -m bash -c 'mount -t tmpfs -o size=8k tmpfs "$1/full" || exit 99
      "$2" --headless --frames 2 --data-dir "$1/data" --screenshot "$1/full/shot.png" 2>"$1/err"
      rc=$?; ls -A "$1/full" > "$1/left"; exit $rc' _ "$dir" "$exe"
  else
    return 99
  fi
}
shot_on_full_disk; rc=$?
if [ "$rc" -eq 99 ]; then
  # The limit (in KiB) is below the picture's size; SIGXFSZ ignored, so the write fails with EFBIG.
  (trap '' XFSZ; ulimit -f 16; "$exe" --headless --frames 2 --data-dir "$dir/data" --screenshot "$dir/full/shot.png" 2>"$dir/err")
  rc=$?; ls -A "$dir/full" > "$dir/left"
  reason="File too large"
else
  reason="No space left on device"
fi
if [ "$rc" -ne 1 ]; then echo "screenshot on a full disk: expected exit 1, got $rc"; cat "$dir/err"; fail=1; fi
if ! grep -q "the screenshot was not written: .*$reason" "$dir/err"; then
  echo "screenshot on a full disk: no reason given"; cat "$dir/err"; fail=1
fi
if [ -s "$dir/left" ]; then echo "a failed screenshot left files: $(cat "$dir/left")"; fail=1; fi

# 2. A log file that cannot take the lines: exit 1 with the reason. (A stale temporary file makes
#    the run log a line.)
mkdir -p "$dir/data1"; echo partial > "$dir/data1/.x.tmp-abc123"; touch -d '1 hour ago' "$dir/data1/.x.tmp-abc123"
"$exe" --headless --frames 2 --data-dir "$dir/data1" --log /dev/full 2>"$dir/err"; rc=$?
if [ "$rc" -ne 1 ] || ! grep -q "cannot write the log file /dev/full: .*No space left on device" "$dir/err"; then
  echo "log to a full device: expected exit 1 with the reason, got $rc"; cat "$dir/err"; fail=1
fi

# 3. Temporary files of writes killed in an earlier run are removed at start; others stay.
mkdir -p "$dir/data2/saveData"
for f in ".prefs.sqlite.tmp-Ab12Cd" ".device-id.tmp-zz99ZZ" "notes.txt"; do echo partial > "$dir/data2/$f"; done
touch -d '1 hour ago' "$dir/data2/.prefs.sqlite.tmp-Ab12Cd" "$dir/data2/.device-id.tmp-zz99ZZ"
"$exe" --headless --frames 2 --data-dir "$dir/data2" --log "$dir/run.log" 2>/dev/null; rc=$?
if [ "$rc" -ne 0 ]; then echo "run with stale files: exit $rc"; fail=1; fi
for f in ".prefs.sqlite.tmp-Ab12Cd" ".device-id.tmp-zz99ZZ"; do
  if [ -e "$dir/data2/$f" ]; then echo "stale $f was not removed"; fail=1; fi
  if ! grep -q "removed .*$f" "$dir/run.log"; then echo "removing $f was not logged"; fail=1; fi
done
if [ ! -e "$dir/data2/notes.txt" ]; then echo "a file that is not a temporary was removed"; fail=1; fi

# 4. No display and no --headless: one line and an error, not an invisible run.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$exe" --data-dir "$dir/data" 2>&1 >/dev/null); rc=$?
if [ "$rc" -ne 1 ]; then echo "no display: expected exit 1, got $rc"; fail=1; fi
if [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ] || ! grep -q -- "--headless" <<<"$out"; then
  echo "no display: expected one line naming --headless, got: $out"; fail=1
fi
exit $fail
