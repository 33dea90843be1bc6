#!/usr/bin/env bash
# Serves the browser build (build/web, made by ./scripts/web.sh) to the local network, so that a
# phone on the same network can open it. Usage: web-serve.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/../build/web"
port=${1:-8000}
for address in $(hostname -I 2>/dev/null); do
  echo "open http://$address:$port/longhaul.html"
done
exec python3 -m http.server "$port"
