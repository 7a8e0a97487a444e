#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only those still missing.
# Usage: install-deps.sh [build|web|test]   (web and test include build; test includes web)
set -euo pipefail

build_packages=(
    cmake g++ make pkg-config clang-format
    qt6-base-dev            # the window
    libcli11-dev            # the command-line tool's options
    fonts-liberation        # metric-compatible stand-ins for Arial and Courier New
    librsvg2-bin            # PNG icons rendered from the SVG
    help2man                # the command-line tool's man page
    dpkg-dev file           # the Debian packages' library dependencies
    python3-dev python3-numpy pybind11-dev python3-pybind11  # the Python module, for Debian's python3
)
test_packages=(
    libgtest-dev libbenchmark-dev  # the tests and the benchmarks (the packages need neither)
    xvfb xauth x11-utils openbox wmctrl  # the real program under a virtual X server and window manager
    x11-xserver-utils xdotool  # the desktop's resolution (xrdb) and a user's clicks and keys on it
    imagemagick             # screenshots of it
    glpk-utils              # glpsol reads and solves the LP output
    coinor-cbc              # CBC proves optima the solver's tests compare with
    python3-matplotlib      # bench/solver_scaling.py draws the solver against CBC by family size
    python3-pytest          # the Python module's tests
    python3-dask python3-distributed  # the Dask example and its test on a local cluster
    clang libclang-rt-14-dev  # sanitizers and libFuzzer
    g++-mingw-w64-x86-64 wine wine64  # the Windows build and its tests
    g++-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils  # Qt for Windows from Debian's qt6-base sources
    nsis icoutils           # the Windows installer, the program's icon and its resource checks
    desktop-file-utils appstream lintian  # packaging checks: the desktop entry, the metadata, the .deb files
    ccache                  # the test stages' compiles cached outside the tree, reused by later runs
)

# The web page: the core compiled to WebAssembly, the zip writer from npm, the two browsers of its tests
# (Firefox ESR driven through its own WebDriver BiDi port, over python3-websocket).
web_packages=(emscripten chromium chromium-driver python3-selenium firefox-esr python3-websocket)
if ! command -v npm >/dev/null; then
    web_packages+=(npm)  # a node from elsewhere brings its own npm, and Debian's would conflict with it
fi

wanted=("${build_packages[@]}")
case "${1:-build}" in
    web) wanted+=("${web_packages[@]}") ;;
    test) wanted+=("${test_packages[@]}" "${web_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
