#!/usr/bin/env bash
# Runs a command on a virtual X screen with a window manager, so windows get frames, captions and
# close boxes as on a desktop. Usage: with-desktop.sh WIDTHxHEIGHT COMMAND [ARG...]
set -euo pipefail
size=$1
shift
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
status=0
"$@" || status=$?
kill "$wm" 2>/dev/null || true
exit "$status"
INNER
chmod +x "$inner"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
exec xvfb-run --auto-servernum --server-args="-screen 0 ${size}x24" "$inner" "$@"
