#!/usr/bin/env bash
# Starts the real window program on a virtual desktop, waits until its window is shown, closes it
# with the window manager's close request (the close box) and expects exit code 0.
# Skips with 77 where the virtual desktop's tools are missing.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xauth openbox wmctrl; do
    command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done

exec "$here/../../../scripts/with-desktop.sh" 800x600 bash -c '
    program=$1
    "$program" &
    pid=$!
    shown=""
    for _ in $(seq 1 100); do
        if wmctrl -l | grep -q "Benchmarks generator"; then shown=yes; break; fi
        sleep 0.1
    done
    if [[ -z "$shown" ]]; then echo "no window appeared"; kill "$pid"; exit 1; fi
    wmctrl -l
    wmctrl -c "Benchmarks generator"
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "program did not end"; kill "$pid"; exit 1; fi
    wait "$pid"
    status=$?
    echo "exit code $status"
    exit "$status"
' _ "$program"
