#!/bin/sh
# Plays cab-visit.txt and checks that the truck drove off; that in the cab its own needles show
# the truck's speed and revolutions and its steering wheel turns clockwise with the front wheels
# (18 degrees a degree); and that, back outside after the cab, both dashboard needles show the
# truck's speed and revolutions (needles within what the last 0.07 s display step can trail
# behind).
# Usage: cab_visit.sh GAME PROFILE
set -eu
here="$(dirname "$0")"
sh "$here/run-scenario.sh" "$1" "$2" "$here/cab-visit.txt" "Camera = 1"
log="$2.log"
value() { grep "^$1 = " "$log" | tail -n 1 | sed "s/^$1 = //"; }
first() { grep "^$1 = " "$log" | head -n 1 | sed "s/^$1 = //"; }
# needle_check WHAT SPEED REVS SPEED_NEEDLE REV_NEEDLE
needle_check() {
  awk -v what="$1" -v speed="$2" -v revs="$3" -v kmh="$4" -v rpm="$5" 'BEGIN {
    ws = 136 - 1.6 * speed; if (ws < 0) ws += 360
    wr = 100 - revs / 70; if (wr < 0) wr += 360
    printf "%s: %.1f km/h, speed needle at %.1f (wanted %.1f); %.0f rpm, rev needle at %.1f (wanted %.1f)\n",
      what, speed, kmh, ws, revs, rpm, wr
    exit !(kmh != "" && rpm != "" && speed > 10 && revs > 300 &&
           kmh - ws < 3 && ws - kmh < 3 && rpm - wr < 6 && wr - rpm < 6) }'
}
start=$(grep '^TruckPosition = ' "$log" | head -n 1 | sed 's/^TruckPosition = //')
end=$(value TruckPosition)
echo "$start $end" | tr -d '(),' | awk '{ dx = $4 - $1; dz = $6 - $3; d = sqrt(dx*dx + dz*dz);
  printf "driven %.1f m\n", d; exit !(d > 50) }' || { echo "FAILED: the truck did not drive off"; exit 1; }
needle_check "in the cab" "$(first TruckSpeed)" "$(first TruckRevs)" "$(value CabSpeedNeedle)" \
  "$(value CabRevNeedle)" || { echo "FAILED: the cab's gauges do not show speed and revolutions"; exit 1; }
awk -v steer="$(value TruckSteer)" -v wheel="$(value CabWheelTurn)" 'BEGIN {
  printf "front wheels %.1f degrees right, steering wheel %.1f degrees clockwise\n", steer, wheel
  exit !(wheel != "" && steer > 2 && wheel - 18 * steer < 1 && 18 * steer - wheel < 1) }' ||
  { echo "FAILED: the cab's steering wheel does not turn with the steering"; exit 1; }
needle_check "outside" "$(value TruckSpeed)" "$(value TruckRevs)" "$(value SpeedNeedle)" \
  "$(value RevNeedle)" || { echo "FAILED: the dashboard's needles do not show speed and revolutions"; exit 1; }
