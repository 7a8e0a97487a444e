#!/usr/bin/env bash
# Runs a command on a virtual X screen, by default with a window manager so windows get frames,
# captions and close boxes as on a desktop.
# Usage: with-desktop.sh [--dpi N] [--no-wm] WIDTHxHEIGHT COMMAND [ARG...]
#   --dpi N   the desktop states N pixels per inch (Xft.dpi in the X resources), as desktops do
#   --no-wm   no window manager: windows are placed and focused by the X server alone
set -euo pipefail
dpi=""
wm=openbox
while [[ $# -gt 0 ]]; do
    case $1 in
        --dpi) dpi=$2; shift 2 ;;
        --no-wm) wm=""; shift ;;
        *) break ;;
    esac
done
size=$1
shift

# Everything temporary lives in one folder, removed however the command ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
inner=$scratch/inner.sh
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
dpi=$1 wm=$2
shift 2
wm_pid=""
if [[ -n "$wm" ]]; then
    "$wm" >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
fi
# After the window manager, which clears the resources as it starts.
if [[ -n "$dpi" ]]; then
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
fi
status=0
"$@" || status=$?
if [[ -n "$wm_pid" ]]; then kill "$wm_pid" 2>/dev/null || true; fi
exit "$status"
INNER
chmod +x "$inner"
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    mkdir -m 700 "$scratch/runtime"
    export XDG_RUNTIME_DIR=$scratch/runtime
fi
# The server picks a free display itself and names it on a pipe (-displayfd): choosing a number
# first and starting the server on it after, as xvfb-run does, races with desktops started at the
# same moment, and two tests then share a screen. Clients need the cookie of the server's
# authority file; the server takes every cookie in it, whatever display an entry names.
export XAUTHORITY=$scratch/authority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$scratch/display"
# -noreset: the server keeps its resources when its last client ends, as a desktop's does.
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "${size}x24" -noreset -nolisten tcp \
    3>"$scratch/display" >"$scratch/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
number=""
read -r number <"$scratch/display" || true
if [[ ! $number =~ ^[0-9]+$ ]]; then
    echo "with-desktop.sh: the virtual X server did not start:" >&2
    cat "$scratch/server.log" >&2
    exit 1
fi
export DISPLAY=:$number
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
status=0
"$inner" "$dpi" "$wm" "$@" || status=$?
exit "$status"
