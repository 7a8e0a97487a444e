#!/usr/bin/env bash
# Sets up what is missing, builds the release configuration and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/uflgen "$@"
