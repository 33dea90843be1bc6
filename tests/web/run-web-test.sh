#!/usr/bin/env bash
# Plays the browser build (./scripts/web.sh) in headless Chromium: a scripted drive, pictures
# at phone sizes (build/web-test/*.png), the page hidden and reloaded, the drive resumed.
# Prints the download size and the time to the first driving frame.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/web/longhaul.wasm ] || { echo "no browser build: run ./scripts/web.sh first"; exit 1; }
[ -d tests/web/node_modules/playwright-core ] || ./scripts/web-deps.sh
exec node tests/web/web-test.mjs build/web build/web-test
