#!/usr/bin/env bash
# Builds the Debian packages from a fresh clone: uflgen (window program, command-line tool, menu
# entry, icons, man page), uflgen-dev (library, headers, CMake package) and python3-uflgen (the Python
# module).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
(cd build/package && cpack -G DEB)
ls -1 "$PWD"/build/package/*uflgen*.deb
