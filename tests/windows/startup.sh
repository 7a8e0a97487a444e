#!/usr/bin/env bash
# Measures under Wine on a virtual desktop how long uflgen.exe takes from its start to its window
# shown by the window manager, against the smallest Qt Widgets program built the same way
# (minimal_window.exe): the median of RUNS starts each, taken in turns after one start each that
# warms the caches.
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
minimal=$build/tests/windows/minimal_window.exe
form=$build/app/uflgen.exe
start_ms "$minimal" minimal >/dev/null
start_ms "$form" "$main_title" >/dev/null
# Taken in turns, so that a busier moment of the machine weighs on both alike.
times=$(for _ in $(seq "$runs"); do
    echo "minimal $(start_ms "$minimal" minimal)"
    echo "form $(start_ms "$form" "$main_title")"
done)
minimal_ms=$(awk '$1 == "minimal" { print $2 }' <<<"$times" | median)
form_ms=$(awk '$1 == "form" { print $2 }' <<<"$times" | median)
printf 'minimal_window.exe  start to shown window %5d ms\n' "$minimal_ms"
printf 'uflgen.exe          start to shown window %5d ms\n' "$form_ms"
awk -v a="$form_ms" -v b="$minimal_ms" 'BEGIN { printf "ratio %.2f\n", a / b }'
