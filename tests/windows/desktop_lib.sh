# Helpers for the Windows programs under Wine on a virtual desktop, sourced by the tests here: the
# windows by their exact titles, the window's buttons found by their maroon captions, input.
wine=$(command -v wine || command -v wine64)
lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEDEBUG=-all
main_title="$(printf '%47s')Benchmarks generator"

# Runs the calling script again on a virtual desktop of 1024 x 768 with a window manager, unless it
# is already on one. Usage: on_desktop "$0" "$@"
on_desktop() {
    if [[ -z "${UFLGEN_ON_DESKTOP:-}" ]]; then
        UFLGEN_ON_DESKTOP=1 exec "$lib_dir/../../scripts/with-desktop.sh" 1024x768 "$@"
    fi
}

# The id of the window whose title is exactly $1 (nothing when there is none).
window_titled() {
    wmctrl -l | awk -v t="$1" '{ title = $0; sub(/^[^ ]+ +[^ ]+ +[^ ]+ /, "", title); if (title == t) { print $1; exit } }'
}

# Polls COMMAND every 50 ms for up to SECONDS; its last output is printed.
await() {
    local seconds=$1 out
    shift
    for _ in $(seq 1 $((seconds * 20))); do
        if out=$("$@") && [[ -n "$out" ]]; then
            echo "$out"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# The centres of the window's buttons, left to right, one "x y" a line, inside the window: only the
# buttons' captions are maroon (#800000).
button_centres() {
    import -window "$1" png:- | convert png:- -depth 8 txt:- |
        awk -F'[,: ]+' '/#800000/ { print $1, $2 }' | sort -n |
        awk 'function flush() { if (n) printf "%d %d\n", sx / n, sy / n; n = sx = sy = 0 }
             NR > 1 && $1 - last > 20 { flush() }
             { sx += $1; sy += $2; n++; last = $1 } END { flush() }'
}

click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }

# Replaces the focused field's text, as a person typing does.
type_text() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
}

# What the screen showed, for a failure's report.
fail() {
    echo "FAILED: $*"
    wmctrl -l
    if [[ -n "${UFLGEN_SHOT:-}" ]]; then import -window root "$UFLGEN_SHOT" && echo "screen: $UFLGEN_SHOT"; fi
    exit 1
}
