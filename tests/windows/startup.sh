#!/usr/bin/env bash
# Measures under Wine on a virtual desktop how long uflgen.exe takes from its start to its window
# shown by the window manager, against the smallest Qt Widgets program built the same way
# (minimal_window.exe): the median of RUNS starts each, after one start that warms the caches.
# Usage: startup.sh BUILD_DIR [RUNS]   (WINEPREFIX: the prefix to run in)
set -euo pipefail
source "$(dirname "$0")/desktop_lib.sh"
on_desktop "$0" "$(realpath "$1")" "${2:-11}"
build=$1 runs=$2
# The Wine session stays up between starts, as on a desktop where Windows is already running.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
start_ms() {
    local begin end id
    begin=$(date +%s%N)
    "$wine" "$1" 2>/dev/null &
    id=$(await 60 window_titled "$2") || fail "no window from $1"
    end=$(date +%s%N)
    wmctrl -i -c "$id"
    wait
    echo $(((end - begin) / 1000000))
}
declare -A median_ms
for name in minimal_window uflgen; do
    if [[ $name == uflgen ]]; then exe=$build/app/uflgen.exe title=$main_title; else
        exe=$build/tests/windows/minimal_window.exe title=minimal; fi
    start_ms "$exe" "$title" >/dev/null
    median_ms[$name]=$(for _ in $(seq "$runs"); do start_ms "$exe" "$title"; done | median)
    printf '%-15s start to shown window %5d ms\n' "$name" "${median_ms[$name]}"
done
awk -v a="${median_ms[uflgen]}" -v b="${median_ms[minimal_window]}" 'BEGIN { printf "ratio %.2f\n", a / b }'
