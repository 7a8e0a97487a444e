#!/usr/bin/env bash
# Runs the window's desktop tests on a virtual X screen whose desktop states the given resolution,
# with openbox or with no window manager. Skips with 77 where the virtual desktop's tools are missing.
# Usage: desktop_tests.sh TESTS_EXECUTABLE DPI openbox|none [GTEST_OPTION...]
set -euo pipefail
tests=$1 dpi=$2 wm=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xauth xrdb openbox wmctrl; do
    command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
options=(--dpi "$dpi")
if [[ "$wm" == none ]]; then options+=(--no-wm); fi
# A screen larger than the window, so that "over the window" and "in the middle of the screen" differ.
export UFLGEN_TEST_DPI=$dpi UFLGEN_TEST_WM=$wm QT_QPA_PLATFORM=xcb
"$here/../../../scripts/with-desktop.sh" "${options[@]}" 1280x1024 "$tests" "$@"
