#!/bin/sh
# Plays crash.txt through run-scenario.sh and checks that the hit cost condition.
# Usage: crash.sh GAME PROFILE
set -eu
here="$(dirname "$0")"
out=$(sh "$here/run-scenario.sh" "$1" "$2" "$here/crash.txt") || { echo "$out"; exit 1; }
after=$(echo "$out" | grep '^TruckDamage = ' | tail -n 1 | sed 's/TruckDamage = //')
echo "condition after the crash: $after (0.31 before)"
awk -v c="$after" 'BEGIN { exit !(c < 0.305) }' || { echo "the crash cost nothing"; exit 1; }
