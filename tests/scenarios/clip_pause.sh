#!/bin/sh
# Plays clip-pause.txt through run-scenario.sh and checks that the truck stood still while the
# sponsor clip played and moved on once it was closed.
# Usage: clip_pause.sh GAME PROFILE
set -eu
here="$(dirname "$0")"
out=$(sh "$here/run-scenario.sh" "$1" "$2" "$here/clip-pause.txt") || { echo "$out"; exit 1; }
echo "$out" | grep '^TruckPosition = '
# Metres between the Nth and Mth printed position.
apart() {
  echo "$out" | grep '^TruckPosition' | sed -n "$1p;$2p" | tr -d '(),=' | tr '\n' ' ' |
    awk '{ dx = $2 - $6; dy = $3 - $7; dz = $4 - $8; print sqrt(dx*dx + dy*dy + dz*dz) }'
}
during=$(apart 1 2)
after=$(apart 2 3)
echo "moved $during m during the clip, $after m in the second after it"
awk -v d="$during" 'BEGIN { exit !(d < 0.01) }' || { echo "FAILED: the drive went on during the clip"; exit 1; }
awk -v d="$after" 'BEGIN { exit !(d > 2) }' || { echo "FAILED: the drive did not go on after the clip"; exit 1; }
