#!/bin/sh
# Kills the game (SIGKILL, no saving on the way out) right after a purchase, starts it again and
# checks that both the truck and the lower balance were kept.
# Usage: garage_kill.sh GAME PROFILE
set -eu
game="$1"
profile="$2"
here="$(dirname "$0")"
rm -rf "$profile"
mkdir -p "$(dirname "$profile")"
log="$profile.log"
# Emptied first: the poll below must not find the balance an earlier run left in the log, and
# kill this session before it has bought anything.
: >"$log"
"$game" --headless --scene Main --script "$here/purchase-then-kill.txt" --profile "$profile" >"$log" 2>&1 &
pid=$!
tries=0
until grep -q '^Money = ' "$log"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ] || ! kill -0 "$pid" 2>/dev/null; then
    cat "$log"
    kill -9 "$pid" 2>/dev/null || true
    echo "FAILED: the purchase was not made"
    exit 1
  fi
  sleep 0.5
done
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
grep '^Money = ' "$log"
after=$("$game" --headless --scene Main --script "$here/after-kill.txt" --profile "$profile" 2>&1 | grep -E '^(Money|MoneySpent|Bought.Daf) = ')
echo "after the kill: $after"
echo "$after" | grep -qx 'Money = 8000' || { echo "FAILED: the lower balance was lost"; exit 1; }
echo "$after" | grep -qx 'MoneySpent = 62000' || { echo "FAILED: the spending was lost"; exit 1; }
echo "$after" | grep -qx 'Bought.Daf = true' || { echo "FAILED: the truck was lost"; exit 1; }
