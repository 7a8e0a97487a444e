#!/usr/bin/env bash
# Sets up what is missing, builds the web page and serves it on this machine's loopback address.
# Usage: run-web.sh [PORT]   (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
scripts/build-web.sh
port=${1:-8000}
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
