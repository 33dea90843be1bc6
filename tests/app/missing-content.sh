#!/bin/sh
# Starts a drive on copies of the real assets with one piece taken away, and fails unless each
# start stops with exit code 1 and a message naming what is missing.
# Usage: missing-content.sh GAME ASSETS WORK_FOLDER
set -u
game="$1"
assets="$2"
work="$3"
failures=0

# without FILE "MESSAGE": the assets without FILE (relative to them) stop the start with MESSAGE.
without() {
  rm -rf "$work"
  mkdir -p "$work"
  cp -r "$assets" "$work/assets"
  rm "$work/assets/$1"
  output=$(LONGHAUL_ASSETS="$work/assets" timeout 120 "$game" --headless --scene Main --frames 5 --profile "$work/profile" 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || ! printf '%s' "$output" | grep -qF -- "$2"; then
    echo "FAILED: without $1 the game exited $status saying:"
    printf '%s\n' "$output" | grep -v '^\[info\]' | head -5
    echo "  expected: $2"
    failures=$((failures + 1))
  fi
}

without resources/Truck/Renault.json "the game cannot start: $work/assets/resources/Truck/Renault.json at /: the file cannot be opened"
without world/europe.json "the game cannot start: $work/assets/world/europe.json"

[ "$failures" -eq 0 ] || exit 1
echo "every start without its truck or world stopped with a message"
