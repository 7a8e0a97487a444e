#!/usr/bin/env bash
# The window takes the show state it was started with, as Explorer's shortcuts and "start /max"
# give it: normal, maximised or minimised, each ended with 0 through the close box.
# Usage: show_state_test.sh UFLGEN_EXE   (WINEPREFIX: the prefix to run in)
set -euo pipefail
source "$(dirname "$0")/desktop_lib.sh"
on_desktop "$0" "$(realpath "$1")"
exe=$1
trap 'wineserver -k 2>/dev/null || true' EXIT
# The start option, then what the window manager must show: maximised both ways, iconic, or neither.
cases=("normal:" "/max:_NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ" "/min:_NET_WM_STATE_HIDDEN")
for case in "${cases[@]}"; do
    option=${case%%:*}
    expected=${case#*:}
    args=(start /wait)
    [[ "$option" != normal ]] && args+=("$option")
    "$wine" "${args[@]}" /unix "$exe" 2>/dev/null &
    pid=$!
    id=$(await 60 window_titled "$main_title") || fail "$option: the window did not appear"
    # The state settles once the window manager has taken the window.
    sleep 0.5
    state=$(xprop -id "$id" _NET_WM_STATE)
    for atom in _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ _NET_WM_STATE_HIDDEN; do
        if [[ " $expected " == *" $atom "* ]]; then
            [[ "$state" == *"$atom"* ]] || fail "$option: $atom missing from $state"
        else
            [[ "$state" != *"$atom"* ]] || fail "$option: $atom in $state"
        fi
    done
    wmctrl -i -c "$id"
    ended() { kill -0 "$pid" 2>/dev/null || echo ended; }
    await 20 ended >/dev/null || fail "$option: did not end"
    status=0
    wait "$pid" || status=$?
    ((status == 0)) || fail "$option: exit status $status"
    echo "$option: $state"
done
