#!/usr/bin/env bash
# Starts the real window program under a virtual X server and saves a screenshot of the screen.
# Usage: screenshot.sh [PROGRAM] [OUTPUT.png] [PIXELS_PER_INCH]
set -euo pipefail
program=${1:-build/release/app/uflgen}
output=${2:-docs/window.png}
ppi=${3:-96}
mkdir -p "$(dirname "$output")"

env_vars=()
if [[ "$ppi" != 96 ]]; then
    # The program scales its own layout to the logical resolution; Qt's own scaling stays off so
    # that the logical resolution is the one given here.
    env_vars=(QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI="$ppi")
fi

xvfb-run --auto-servernum --server-args="-screen 0 760x600x24" bash -c '
    program=$1; output=$2; shift 2
    env "$@" "$program" &
    pid=$!
    for _ in $(seq 1 50); do
        if xwininfo -root -tree 2>/dev/null | grep -q "Benchmarks generator"; then break; fi
        sleep 0.1
    done
    sleep 0.7
    import -window root "$output"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
' _ "$program" "$output" "${env_vars[@]}"
echo "saved $output"
