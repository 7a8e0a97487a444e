#!/usr/bin/env bash
# Builds the Debian packages from a fresh clone: uflgen (window program, command-line tool, menu
# entry, icons, man page) and uflgen-dev (library, headers, CMake package).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
sudo=()
if [[ $(id -u) -ne 0 ]] && ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'ok installed'; then
    sudo=(sudo)
fi
dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'ok installed' ||
    "${sudo[@]}" apt-get install -y -qq dpkg-dev file
cmake --preset release -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"
(cd build/release && cpack -G DEB)
ls -1 "$PWD"/build/release/uflgen*.deb
