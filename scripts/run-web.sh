#!/usr/bin/env bash
# Sets up what is missing, builds the web page and serves it on this machine's loopback address.
# Usage: run-web.sh [PORT]   (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    echo "run-web.sh: '$port' is not a port number (1..65535)" >&2
    exit 2
fi
# The port is tried before anything is built: the build replaces the site folder, which another
# server on that port may be serving.
if ! /usr/bin/python3 - "$port" <<'PY'
import socket, sys
with socket.socket() as s:
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as http.server binds it
    try:
        s.bind(("127.0.0.1", int(sys.argv[1])))
    except OSError as e:
        sys.exit(f"run-web.sh: port {sys.argv[1]} on 127.0.0.1 is taken ({e.strerror}): stop the server "
                 f"that holds it, or give another port: scripts/run-web.sh {int(sys.argv[1]) + 1}")
PY
then
    exit 1
fi
scripts/install-deps.sh web
scripts/build-web.sh
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
