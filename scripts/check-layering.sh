#!/usr/bin/env bash
# Fails when the layers leak: a game folder or src/app (or their tests and benchmarks) including
# a third-party library that only the platform may use (SDL, GL through epoxy, OpenAL, Bullet,
# SQLite), or src/platform including a header of the game. Some of those headers sit on the
# compiler's default path, so the private link of the platform libraries alone would not catch
# every such include.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
third_party='^\s*#\s*include\s*[<"](SDL[^>"]*|epoxy/[^>"]*|GL/[^>"]*|GLES[0-9]*/[^>"]*|AL/[^>"]*|bullet/[^>"]*|bt[A-Z][^>"]*|Bullet[A-Za-z]*/[^>"]*|LinearMath/[^>"]*|sqlite3\.h)[>"]'
mapfile -t game < <(find src tests bench \( -name '*.h' -o -name '*.cpp' \) | grep -vE '^(src|tests|bench)/platform/')
if hits=$(grep -nE "$third_party" "${game[@]}" 2>/dev/null); then
  echo "third-party headers outside src/platform (reach them through a platform interface):"
  echo "$hits"
  status=1
fi
game_folders=$(find src -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f|')
game_folders=${game_folders%|}
if hits=$(grep -rnE "^\s*#\s*include\s*\"($game_folders)/" src/platform 2>/dev/null); then
  echo "src/platform includes a game header:"
  echo "$hits"
  status=1
fi
exit $status
