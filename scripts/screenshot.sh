#!/usr/bin/env bash
# Starts the real window program on a virtual desktop that states the given resolution (Xft.dpi, as
# a desktop sets it), exactly as a user starts it, and saves a screenshot of the screen.
# Usage: screenshot.sh [PROGRAM] [OUTPUT.png] [PIXELS_PER_INCH]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/app/uflgen}
output=${2:-docs/window.png}
ppi=${3:-96}
mkdir -p "$(dirname "$output")"
program=$(realpath "$program")
output=$(realpath "$output")
scripts/with-desktop.sh --dpi "$ppi" 760x600 bash -c '
    program=$1; output=$2
    "$program" &
    pid=$!
    for _ in $(seq 1 100); do wmctrl -l | grep -q "Benchmarks generator" && break; sleep 0.1; done
    sleep 1
    import -window root "$output"
    kill "$pid"; wait "$pid" 2>/dev/null || true
' _ "$program" "$output"
echo "saved $output"
