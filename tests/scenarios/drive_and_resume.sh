#!/bin/sh
# Drives a little in a fresh profile, quits, starts again and checks the truck stands where it
# was left, away from where it started.
set -eu
game="$1"
profile="$2"
rm -rf "$profile"
here="$(dirname "$0")"
first=$("$game" --headless --scene Main --script "$here/first-drive.txt" --profile "$profile" | grep '^LastPosition')
again=$("$game" --headless --scene Main --script "$here/resume.txt" --profile "$profile" | grep '^LastPosition')
start=$("$game" --headless --scene Main --script "$here/resume.txt" --profile "$profile.fresh" | grep '^LastPosition')
rm -rf "$profile.fresh"
echo "after driving: $first"
echo "on restart:    $again"
echo "fresh start:   $start"
# Distance between two printed positions "LastPosition = (x, y, z)".
apart() {
  echo "$1 $2" | tr -d '(),=' | awk '{ dx = $2 - $6; dy = $3 - $7; dz = $4 - $8; print sqrt(dx*dx + dy*dy + dz*dz) }'
}
# The truck settles on its springs by millimetres after being placed, hence the tolerance.
awk -v d="$(apart "$first" "$again")" 'BEGIN { exit !(d < 0.05) }' || { echo "the drive did not resume where it was saved"; exit 1; }
awk -v d="$(apart "$first" "$start")" 'BEGIN { exit !(d > 5) }' || { echo "the truck did not move"; exit 1; }
