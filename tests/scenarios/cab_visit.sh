#!/bin/sh
# Plays cab-visit.txt and checks that the truck drove off and that, back outside after the cab,
# both dashboard needles show the truck's speed and revolutions (within what the last 0.07 s
# display step can trail behind).
# Usage: cab_visit.sh GAME PROFILE
set -eu
here="$(dirname "$0")"
sh "$here/run-scenario.sh" "$1" "$2" "$here/cab-visit.txt" "Camera = 1"
log="$2.log"
value() { grep "^$1 = " "$log" | tail -n 1 | sed "s/^$1 = //"; }
start=$(grep '^TruckPosition = ' "$log" | head -n 1 | sed 's/^TruckPosition = //')
end=$(value TruckPosition)
echo "$start $end" | tr -d '(),' | awk '{ dx = $4 - $1; dz = $6 - $3; d = sqrt(dx*dx + dz*dz);
  printf "driven %.1f m\n", d; exit !(d > 50) }' || { echo "FAILED: the truck did not drive off"; exit 1; }
awk -v speed="$(value TruckSpeed)" -v needle="$(value SpeedNeedle)" 'BEGIN {
  wanted = 136 - 1.6 * speed; if (wanted < 0) wanted += 360
  printf "speed %.1f km/h: speed needle at %.1f, wanted %.1f\n", speed, needle, wanted
  exit !(speed > 10 && (needle - wanted < 3 && wanted - needle < 3)) }' ||
  { echo "FAILED: the speed needle does not show the speed"; exit 1; }
awk -v revs="$(value TruckRevs)" -v needle="$(value RevNeedle)" 'BEGIN {
  wanted = 100 - revs / 70; if (wanted < 0) wanted += 360
  printf "%.0f rpm: revolution needle at %.1f, wanted %.1f\n", revs, needle, wanted
  exit !(revs > 300 && (needle - wanted < 6 && wanted - needle < 6)) }' ||
  { echo "FAILED: the revolution needle does not show the revolutions"; exit 1; }
