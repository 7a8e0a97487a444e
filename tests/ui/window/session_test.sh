#!/usr/bin/env bash
# A whole session with the real window program as a user has it, by pointer and keys (xdotool) on a
# virtual desktop at 120 dpi, with openbox or with no window manager:
#  - started with Qt's own options (-qwindowtitle, -reverse), which must change nothing;
#  - a code typed over the selected Code, Tab and Tab back into it, another typed over it again
#    selected, Alt with letters after it (which type nothing), the save dialog cancelled, sent into /proc (it must go on
#    answering), and used to save: the file must be the typed code's instance;
#  - a refused code in the error box, then Exit with status 0;
#  - then nothing under a fresh $HOME/.config;
#  - a second run under a file size limit (SIGXFSZ not ignored by this script): the save fails in
#    the error box and the program goes on.
# Skips with 77 where the virtual desktop's tools are missing.
# Usage: session_test.sh PROGRAM CLI openbox|none
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ "${1:-}" != --inside ]]; then
    program=$1 cli=$2 wm=$3
    for tool in Xvfb xauth xrdb openbox wmctrl xdotool xprop import convert; do
        command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
    done
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    options=(--dpi 120)
    if [[ "$wm" == none ]]; then options+=(--no-wm); fi
    status=0
    "$here/../../../scripts/with-desktop.sh" "${options[@]}" 1024x768 \
        "$here/session_test.sh" --inside "$program" "$cli" "$scratch" || status=$?
    exit "$status"
fi

program=$2 cli=$3 scratch=$4
out=$scratch/out
mkdir -p "$out" "$scratch/home"
export HOME=$scratch/home
unset XDG_CONFIG_HOME
pid=""
fail() {
    echo "FAIL: $*"
    if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; fi
    exit 1
}
# Polls a condition for up to five seconds, or the given tenths of a second.
within() {
    local tenths=$1
    shift
    for _ in $(seq 1 "$tenths"); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
windows_are() { [[ $(shown_windows) -eq $1 ]]; }
visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$1"; }
# The error box, captioned with the program's name; so is the dialog, which must be gone first.
box_shown() { ! visible "${dialog:-none}" && xdotool search --onlyvisible --name '^uflgen$' >/dev/null 2>&1; }
alive() { kill -0 "$pid" 2>/dev/null; }
# Geometry of the pixels of one colour on screen: "width height left top".
colour_box() {
    import -window root "$scratch/shot.png"
    convert "$scratch/shot.png" -fill black +opaque "$1" -trim -format '%w %h %X %Y\n' info: | tr -d +
}
# Clicks at a point, as a user does: move there, press and release.
click_at() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }
# Points the pointer at the middle of a window: without a window manager keys go where it points.
point_at() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
newest_window() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1; }
button_points() {
    # The maroon texts of "Create and Save" (left) and "Exit" (right).
    read -r w h x y < <(colour_box '#800000')
    create_x=$((x + 3)) exit_x=$((x + w - 3)) buttons_y=$((y + h / 2))
}
open_dialog() {
    click_at "$create_x" "$buttons_y"
    within 50 windows_are 2 || fail "no save dialog appeared"
    dialog=$(newest_window)
    point_at "$dialog"
    sleep 0.3
}
start() {
    if [[ "$1" == --file-size-limit ]]; then
        (
            ulimit -S -f "$2"
            exec "$program"
        ) &
    else
        "$program" "$@" &
    fi
    pid=$!
    within 100 windows_are 1 || fail "no window appeared"
    main=$(xdotool search --onlyvisible --pid "$pid" | head -1)
    sleep 0.5
    button_points
}

# The error box is up, the program still runs; Return closes the box.
answer_box() {
    within 50 box_shown || fail "no error box for $1"
    alive || fail "the program ended at $1"
    point_at "$(xdotool search --onlyvisible --name '^uflgen$' | head -1)"
    xdotool key Return
    within 50 windows_are 1 || fail "the error box did not close"
}
# Exit ends the program with status 0.
click_exit() {
    click_at "$exit_x" "$buttons_y"
    within 50 eval '! alive' || fail "Exit did not end the program"
    local status=0
    wait "$pid" || status=$?
    [[ "$status" -eq 0 ]] || fail "exit status $status"
    pid=""
}

# SIGXFSZ must be the default here, so that only the program's own choice keeps it alive.
sigxfsz_bit=$((1 << 24))
[[ $((16#$(awk '/^SigIgn/ {print $2}' /proc/self/status) & sigxfsz_bit)) -eq 0 ]] ||
    fail "the test itself ignores SIGXFSZ"

# --- The session.
start -qwindowtitle Hello -reverse
[[ "$(xdotool getwindowname "$main")" == "$(printf '%47s' '')Benchmarks generator" ]] ||
    fail "caption: '$(xdotool getwindowname "$main")'"
# The icon comes once the window is drawn, with the sizes X takes (up to 128 pixels).
icon_sizes() { xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' '; }
has_all_icon_sizes() { [[ "$(icon_sizes)" == *"(16 x 16)"*"(32 x 32)"*"(128 x 128)"* ]]; }
within 30 has_all_icon_sizes || fail "window icon sizes: '$(icon_sizes)'"
eval "$(xdotool getwindowgeometry --shell "$main")"
read -r _ _ panel_x _ < <(colour_box '#0A246A')
((panel_x - X <= 4)) || fail "the panel is not at the left of the window (at $panel_x, window at $X): mirrored?"

# Typing replaces the selected Code, and Tab into it selects it again, with or without a window
# manager: "abc", Tab, Tab, "7" leaves 7, and Alt with a letter types nothing.
point_at "$main"
xdotool type --delay 50 abc
xdotool key --delay 100 Tab Tab
xdotool type --delay 50 7
xdotool key --delay 100 alt+x alt+shift+k

open_dialog
xdotool key Escape
within 20 windows_are 1 || fail "the dialog did not close on Escape"
dialog=""

open_dialog
xdotool type --delay 20 /proc/
xdotool key Return
sleep 1
# The first Escape may only close the name completer's list.
xdotool key Escape sleep 0.3 key Escape
within 30 windows_are 1 || fail "the dialog stopped answering after listing /proc"
dialog=""

open_dialog
xdotool type --delay 20 "$out/seven.txt"
xdotool key Return
within 50 windows_are 1 || fail "the dialog did not close on saving"
dialog=""
within 50 test -s "$out/seven.txt" || fail "nothing was saved"
"$cli" 7 >"$scratch/seven.expected"
cmp -s "$out/seven.txt" "$scratch/seven.expected" ||
    fail "the saved file is not code 7's instance: typing did not replace the Code selected at start or by Tab, or Alt typed a letter"

point_at "$main"
xdotool key ctrl+a
xdotool type --delay 50 x
click_at "$create_x" "$buttons_y"
answer_box "a refused code"
click_exit
left=$(find "$HOME/.config" -mindepth 1 2>/dev/null || true)
[[ -z "$left" ]] || fail "left in \$HOME/.config: $left"
echo "session: fine; under \$HOME: $(cd "$HOME" && find . -mindepth 1 -maxdepth 2 | tr '\n' ' ')"

# --- Under a file size limit of 8 KiB, less than an instance.
start --file-size-limit 8
[[ $((16#$(awk '/^SigIgn/ {print $2}' "/proc/$pid/status") & sigxfsz_bit)) -ne 0 ]] ||
    fail "the program does not ignore SIGXFSZ"
open_dialog
xdotool type --delay 20 "$out/limited.txt"
xdotool key Return
answer_box "the write past the file size limit"
click_exit
echo "file size limit: box shown, program went on, $(stat -c %s "$out/limited.txt") bytes written"
