#!/bin/sh
# Plays one scripted session headless in a fresh profile and fails when the game fails, logs an
# error or a warning about an object it cannot find, or does not print every expected line.
# Usage: run-scenario.sh GAME PROFILE SCRIPT [EXPECTED_LINE...]
# The session starts in the driving scene "Main", or in the scene LONGHAUL_SCENE names ("Welcome"),
# and from the saved state another session left in the profile LONGHAUL_FROM_PROFILE names, if any.
set -eu
game="$1"
profile="$2"
script="$3"
shift 3
rm -rf "$profile"
mkdir -p "$(dirname "$profile")"
if [ -n "${LONGHAUL_FROM_PROFILE:-}" ]; then
  [ -f "$LONGHAUL_FROM_PROFILE/prefs.db" ] ||
    { echo "FAILED: no saved state in $LONGHAUL_FROM_PROFILE to start from"; exit 1; }
  mkdir -p "$profile"
  cp "$LONGHAUL_FROM_PROFILE/prefs.db" "$profile/"
fi
log="$profile.log"
status=0
"$game" --headless --scene "${LONGHAUL_SCENE:-Main}" --script "$script" --profile "$profile" >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] || { echo "FAILED: the game exited with $status"; exit 1; }
if grep -E '^\[error\]|^\[warning\] .*(not found|missing|no object)' "$log"; then
  echo "FAILED: the session logged the lines above"
  exit 1
fi
for expected in "$@"; do
  grep -qxF "$expected" "$log" || { echo "FAILED: the session did not print '$expected'"; exit 1; }
done
