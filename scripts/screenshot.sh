#!/usr/bin/env bash
# Starts the real window program on a virtual desktop and saves a screenshot of the screen.
# Usage: screenshot.sh [PROGRAM] [OUTPUT.png] [PIXELS_PER_INCH]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/app/uflgen}
output=${2:-docs/window.png}
ppi=${3:-96}
mkdir -p "$(dirname "$output")"
if [[ "$ppi" != 96 ]]; then
    # The program scales its own layout to the logical resolution; Qt's own scaling stays off so
    # that the logical resolution is the one given here.
    export QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI="$ppi"
fi
scripts/with-desktop.sh 760x600 bash -c '
    program=$1; output=$2
    "$program" &
    pid=$!
    for _ in $(seq 1 100); do wmctrl -l | grep -q "Benchmarks generator" && break; sleep 0.1; done
    sleep 1
    import -window root "$output"
    kill "$pid"; wait "$pid" 2>/dev/null || true
' _ "$program" "$output"
echo "saved $output"
