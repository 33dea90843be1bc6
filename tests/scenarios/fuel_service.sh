#!/bin/sh
# Plays fuel-service.txt through run-scenario.sh (which fails on errors and missing objects and
# checks the refuel and its charge), then checks that the refuelled truck drove on and that the
# next start kept the refuelled tank.
# Usage: fuel_service.sh GAME PROFILE
set -eu
here="$(dirname "$0")"
out=$(sh "$here/run-scenario.sh" "$1" "$2" "$here/fuel-service.txt" \
  "Fuel = 1" "Money = 8432" "MoneySpent = 1568") || { echo "$out"; exit 1; }
echo "$out" | grep -E '^(Fuel|Money|MoneySpent|LastPosition) = '
serviced=$(echo "$out" | grep '^LastPosition' | sed -n 1p)
drove=$(echo "$out" | grep '^LastPosition' | sed -n 2p)
apart=$(echo "$serviced $drove" | tr -d '(),=' |
  awk '{ dx = $2 - $6; dy = $3 - $7; dz = $4 - $8; print sqrt(dx*dx + dy*dy + dz*dz) }')
awk -v d="$apart" 'BEGIN { exit !(d > 5) }' || { echo "the refuelled truck did not drive on"; exit 1; }
again=$(echo "$out" | grep '^Fuel' | tail -n 1 | sed 's/Fuel = //')
awk -v f="$again" 'BEGIN { exit !(f > 0.95) }' || { echo "the next start lost the refuel"; exit 1; }
