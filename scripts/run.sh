#!/usr/bin/env bash
# Sets up what is missing, builds the programs (the packager's configuration: no tests or
# benchmarks, whose libraries only the test set-up installs) and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
exec build/package/app/uflgen "$@"
