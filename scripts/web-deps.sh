#!/usr/bin/env bash
# Installs what the browser build needs, and only what is missing: the emscripten compiler,
# Chromium for the browser test, the Debian source lists that `apt-get source` fetches SDL2,
# Bullet and SQLite from (scripts/web.sh), and the npm package that drives Chromium in the test.
# Safe to run any number of times.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium dpkg-dev tcl nodejs python3)
# A nodejs from another repository brings its own npm.
command -v npm >/dev/null || packages+=(npm)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

# Source lines for the suites the machine already installs from, so that the sources match.
source_list=/etc/apt/sources.list.d/longhaul-web-src.sources
need_update=0
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suites" "$suites" | "${as_root[@]}" tee "$source_list" >/dev/null
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ "$need_update" = 1 ]; then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test's browser driver, kept in the test's own folder (never committed).
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm install --no-audit --no-fund --silent)
fi
