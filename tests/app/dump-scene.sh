#!/bin/sh
# Lists the real scene "Main" and fails unless the game exits 0 with the whole listing: one line
# per object, the last one complete, and nothing from a sanitizer.
# Usage: dump-scene.sh GAME WORK_FOLDER
set -u
game="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
"$game" --dump-scene Main --profile "$work/profile" >"$work/listing.txt" 2>"$work/errors.txt"
status=$?
cat "$work/errors.txt"
[ "$status" -eq 0 ] || { echo "FAILED: the game exited with $status"; exit 1; }
lines=$(wc -l <"$work/listing.txt")
[ "$lines" -gt 1000 ] || { echo "FAILED: only $lines lines listed"; exit 1; }
tail -c 1 "$work/listing.txt" | od -c | grep -q '\\n' || { echo "FAILED: the last line is cut off"; exit 1; }
grep -q '^UI/' "$work/listing.txt" || { echo "FAILED: no UI objects listed"; exit 1; }
if grep -v '^\[info\]' "$work/errors.txt" | grep -q .; then
  echo "FAILED: the listing run printed errors"
  exit 1
fi
echo "listed $lines objects, exit 0"
