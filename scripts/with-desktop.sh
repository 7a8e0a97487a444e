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
status=0
# -noreset: the server keeps its resources when its last client ends, as a desktop's does.
xvfb-run --auto-servernum --server-args="-screen 0 ${size}x24 -noreset" "$inner" "$dpi" "$wm" "$@" || status=$?
exit "$status"
