#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test suite: the release build (with the
# install and package checks), the sanitizer build, the Windows build under Wine and the bounded
# fuzz runs. Set UFLGEN_TEST_ONLY to a space-separated subset of: release asan windows fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
only=" ${UFLGEN_TEST_ONLY:-release asan windows fuzz} "
want() { [[ "$only" == *" $1 "* ]]; }
failed=()
stage() {
    local name=$1
    shift
    echo "=== $name"
    if ! "$@"; then
        failed+=("$name")
    fi
}

release() {
    cmake --preset release >/dev/null &&
        cmake --build --preset release -j "$jobs" &&
        ctest --preset release -j "$jobs"
}
asan() {
    cmake --preset asan >/dev/null &&
        cmake --build --preset asan -j "$jobs" &&
        ctest --preset asan -j "$jobs"
}
windows() {
    cmake --preset mingw >/dev/null &&
        cmake --build --preset mingw -j "$jobs" &&
        ctest --preset mingw -j "$jobs"
}
fuzz() {
    cmake --preset fuzz >/dev/null &&
        cmake --build --preset fuzz -j "$jobs" &&
        ctest --preset fuzz
}
for name in release asan windows fuzz; do
    if want "$name"; then
        stage "$name" "$name"
    fi
done

if ((${#failed[@]} > 0)); then
    echo "FAILED stages: ${failed[*]}"
    exit 1
fi
echo "All test stages passed."
