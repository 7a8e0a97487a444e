#!/usr/bin/env bash
# The real uflgen.exe under Wine on a virtual desktop, used as a person would: it shows its window
# with the stored outer place and size (75, 42, 653 x 508 with the frame, as Windows has it),
# a refused code gives the error box captioned "uflgen", Alt with a letter types nothing into the Code,
# a saved instance has the bytes of the Linux build's, "Exit" ends the program with 0, and it leaves nothing in the registry.
# Usage: program_smoke.sh UFLGEN_EXE WINDOW_RECT_EXE   (WINEPREFIX: the prefix to run in)
set -euo pipefail
source "$(dirname "$0")/desktop_lib.sh"
on_desktop "$0" "$(realpath "$1")" "$(realpath "$2")"
exe=$1 window_rect=$2
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
cd "$work"
# What an earlier program left in the prefix does not count against this one.
"$wine" reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1 || true
"$wine" "$exe" 2>"$work/stderr" &
pid=$!

id=$(await 60 window_titled "$main_title") || fail "the window did not appear"
# The program fits its outer size once the window is up.
outer() { "$wine" "$window_rect" "$main_title" 2>/dev/null | tr -d '\r'; }
stored() { [[ "$(outer)" == "75 42 653 508" ]] && echo stored; }
await 20 stored >/dev/null || fail "outer frame $(outer) instead of 75 42 653 508"
# Once painted, the two captions: Create and Save, then Exit.
two_buttons() { button_centres "$id" | awk '{ print } END { exit NR != 2 }'; }
mapfile -t buttons < <(await 20 two_buttons) || true
((${#buttons[@]} == 2)) || fail "found no Create and Save and Exit buttons"
read -r create_x create_y <<<"${buttons[0]}"
read -r exit_x exit_y <<<"${buttons[1]}"

type_text "$id" "33 2"
click "$id" "$create_x" "$create_y"
box=$(await 20 window_titled uflgen) || fail "no error box captioned uflgen for a refused code"
xdotool key Return
gone() { wmctrl -l | grep -q "^$box " || echo gone; }
await 10 gone >/dev/null || fail "the error box stayed"

type_text "$id" 332
xdotool key --delay 100 alt+x alt+shift+k
click "$id" "$create_x" "$create_y"
await 20 window_titled "" >/dev/null || fail "no save dialog: Alt with a letter typed it into the Code?"
xdotool type --delay 20 "Z:${work//\//\\}\\332.txt"
xdotool key Return
saved() { [[ $(stat -c %s 332.txt 2>/dev/null) == 16064 ]] && echo saved; }
await 20 saved >/dev/null || fail "332.txt was not saved"
# The digest the Linux build is held to (tests/cli/cli_smoke.cmake).
digest=$(sha256sum 332.txt | cut -d' ' -f1)
[[ "$digest" == 8c617614cc40eac2fdc8859a2e325bdd6e607cc4f08f43d8a4e37cc53fc1cf61 ]] ||
    fail "332.txt differs from the Linux build's: sha256 $digest"

click "$id" "$exit_x" "$exit_y"
ended() { kill -0 "$pid" 2>/dev/null || echo ended; }
await 20 ended >/dev/null || fail "Exit did not end the program"
status=0
wait "$pid" || status=$?
((status == 0)) || { cat "$work/stderr"; fail "exit status $status"; }
# The program keeps no state: Wine keeps the user's registry in user.reg, where Qt's file dialog
# would leave its folder history.
wineserver -w 2>/dev/null || true
! grep -qi qtproject "${WINEPREFIX:-$HOME/.wine}/user.reg" 2>/dev/null || fail "a QtProject key in the registry"
echo "uflgen.exe: window, error box, saved file, Exit and no registry state as expected"
