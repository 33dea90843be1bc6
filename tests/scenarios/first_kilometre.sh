#!/bin/sh
# Plays first-kilometre.txt and checks the drive: the needles show the truck's speed and
# revolutions after the visit to the cab, the truck drove at least MIN_METRES along the road (the
# sum of the stretches between its printed places), at each of them on its own carriageway with
# its side clear of the central reservation (a 2.5 m wide truck, its middle more than 2.75 m from
# the centre line and the same inside the carriageway's 11.5 m edge), it came through whole, and
# its dipped headlights were lit again after the restart.
# Usage: first_kilometre.sh GAME PROFILE MIN_METRES
set -eu
here="$(dirname "$0")"
sh "$here/run-scenario.sh" "$1" "$2" "$here/first-kilometre.txt" "Camera = 1" "TruckDamage = 1" \
  "Traffic overlaps = 0"
log="$2.log"
value() { grep "^$1 = " "$log" | tail -n 1 | sed "s/^$1 = //"; }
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
grep '^TruckPosition = ' "$log" | tr -d '(),' | awk -v least="$3" '
  { if (NR > 1) { dx = $3 - x; dz = $5 - z; way += sqrt(dx * dx + dz * dz) } x = $3; z = $5 }
  END { printf "driven %.0f m along the road\n", way; exit !(way >= least) }' ||
  { echo "FAILED: the truck did not drive $3 m"; exit 1; }
grep '^CentreLineGap = ' "$log" | awk '
  { n++; if ($3 <= 2.75 || $3 >= 10.25) { printf "%.2f m from the centre line\n", $3; off++ } }
  END { printf "%d places on the carriageway, %d off it\n", n - off, off; exit !(n >= 12 && !off) }' ||
  { echo "FAILED: the truck left its carriageway or came onto the central reservation"; exit 1; }
[ "$(grep '^TruckHeadlights = ' "$log" | tail -n 2 | tr '\n' ' ')" = \
  "TruckHeadlights = dipped TruckHeadlights = dipped " ] ||
  { echo "FAILED: the headlights were not dipped before and after the restart"; exit 1; }
