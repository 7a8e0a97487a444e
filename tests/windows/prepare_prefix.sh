#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in. Wine hands no QT_ variable from Linux to Windows
# programs, so the Qt settings the tests need are the prefix's user environment: the offscreen
# platform's fonts (Liberation, the faces the layout falls back to) and Qt's messages on stderr.
# The active-caption colour is the Windows Classic one (#0A246A), which the layout tests are written
# against; the Windows tests set colours of their own where they check that the panel follows it.
# Usage: prepare_prefix.sh PREFIX STAMP
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all
stamp=$2
fonts=/usr/share/fonts/truetype/liberation
wine=$(command -v wine || command -v wine64)
"$wine" wineboot --init >/dev/null 2>&1
reg() { "$wine" reg add "$@" /f >/dev/null; }
reg 'HKCU\Environment' /v QT_QPA_FONTDIR /d "Z:${fonts//\//\\}"
reg 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1
reg 'HKCU\Control Panel\Colors' /v ActiveTitle /d '10 36 106'
wineserver -w
touch "$stamp"
